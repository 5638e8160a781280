// A small synthesiser: additive tones with envelopes and pitch sweeps, filtered
// noise, plucked strings, formant voices, echo and reverb. Mono, -1..1 floats.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Sound {

constexpr int kRate = 22050;

using Buffer = std::vector<float>;

Buffer Silence(float seconds);

struct Tone {
    float start = 0.0f;     // seconds
    float length = 0.3f;    // seconds until the note is released
    float release = 0.05f;  // fade after length
    float f0 = 440.0f;      // pitch at the start
    float f1 = 0.0f;        // pitch at the end of length (0: same as f0), exponential sweep
    float amp = 0.5f;
    float attack = 0.005f;
    float decay = 0.0f;  // exponential decay time constant, 0: sustain
    // (ratio, gain, decay scale) partials; empty means a single sine.
    std::vector<std::pair<float, float>> partials;
    float partialDecayFall = 0.0f;  // higher partials decay this much faster per ratio step
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // fraction of the pitch
    bool wrap = false;          // write past the end back to the start (loops)
};
void AddTone(Buffer& out, const Tone& t);

struct Noise {
    float start = 0.0f;
    float length = 0.1f;
    float amp = 0.3f;
    float attack = 0.002f;
    float decay = 0.03f;
    float low0 = 200.0f;  // band centre at the start and at the end, Hz
    float low1 = 0.0f;
    float q = 1.0f;
    int seed = 1;
};
void AddNoise(Buffer& out, const Noise& n);

// Karplus-Strong plucked string.
void AddPluck(Buffer& out, float start, float freq, float amp, float length, float brightness, bool wrap, int seed);

// A sung syllable: vowel formants glide from v0 to v1 while the pitch glides f0 to f1.
struct Syllable {
    float start = 0.0f;
    float length = 0.3f;
    float f0 = 220.0f;
    float f1 = 0.0f;
    std::string v0 = "a";
    std::string v1;
    float amp = 0.5f;
    std::string onset;  // "", "s", "k", "t", "g", "n", "w", "j", "d" : a short consonant hint
};
void AddSyllable(Buffer& out, const Syllable& s);

void Echo(Buffer& b, float delay, float feedback, float mix, bool wrap = false);
void Reverb(Buffer& b, float size, float mix, bool wrap = false);
// Scales to the given peak; fades the last few milliseconds unless it is a loop.
void Finish(Buffer& b, float peak, bool loop);

float NoteHz(float midi);

}  // namespace Sound
