// Sound effects (built here) and music loops (scored in assets/music/*.txt).
#include "sound.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "recipe.h"
#include "synth.h"

namespace Sound {

using Art::Recipe;

namespace {

// Pentatonic note names used by the effects: degree d of C major pentatonic from C5.
float Penta(int d, int baseMidi = 72) {
    static const int kSteps[5] = {0, 2, 4, 7, 9};
    // Integer division truncates towards zero, so negative degrees need this form to round down
    // and keep i in 0..4. Degree -1 gives o = -1 and i = 4, hence 72 - 12 + 9 = 69; degree 7 gives
    // o = 1 and i = 2, hence 88.
    const int o = d >= 0 ? d / 5 : -((-d + 4) / 5);
    const int i = d - o * 5;
    return static_cast<float>(baseMidi + o * 12 + kSteps[i]);
}

Tone Bell(float start, float midi, float amp, float decay = 0.6f) {
    Tone t;
    t.start = start;
    t.f0 = NoteHz(midi);
    t.amp = amp;
    t.length = decay * 4;
    t.release = 0.05f;
    t.attack = 0.002f;
    t.decay = decay;
    t.partials = {{1.0f, 1.0f}, {2.0f, 0.45f}, {2.76f, 0.25f}, {5.4f, 0.12f}, {8.93f, 0.05f}};
    t.partialDecayFall = 0.9f;
    return t;
}

// Gentle tone with a few whole-number partials. It leaves the decay at the Tone default, so
// callers that want a short blip, such as Button and Scoring, set t.decay afterwards.
Tone Soft(float start, float midi, float amp, float length, float attack, float release) {
    Tone t;
    t.start = start;
    t.f0 = NoteHz(midi);
    t.amp = amp;
    t.length = length;
    t.attack = attack;
    t.release = release;
    t.partials = {{1.0f, 1.0f}, {2.0f, 0.22f}, {3.0f, 0.08f}};
    return t;
}

Tone Brass(float start, float midi, float amp, float length) {
    Tone t;
    t.start = start;
    t.f0 = NoteHz(midi);
    t.amp = amp;
    t.length = length;
    t.attack = 0.03f;
    t.release = 0.18f;
    // The decay is two and a half times the note length, so a held note keeps most of its level:
    // BigWin's 1.2 second chord gets a decay of 3.0.
    t.decay = length * 2.5f;
    t.partials = {{1, 1.0f}, {2, 0.7f}, {3, 0.5f}, {4, 0.32f}, {5, 0.2f}, {6, 0.12f}, {7, 0.07f}};
    t.vibratoHz = 5.5f;
    t.vibratoDepth = 0.006f;
    return t;
}

// Plays one note of a score into b. start and len are in seconds, midi is a note number and vel
// the level. The kind picks the envelope and partials; bell, glass and marimba ignore len and ring
// for a fixed time, while the others derive their length from it. The seed matters to the pluck
// alone.
void Instrument(Buffer& b, const std::string& kind, float start, float midi, float len, float vel, bool wrap, int seed) {
    const float hz = NoteHz(midi);
    Tone t;
    t.start = start;
    t.f0 = hz;
    t.amp = vel;
    t.wrap = wrap;
    if (kind == "bell" || kind == "glass") {
        t = Bell(start, midi, vel, kind == "glass" ? 0.9f : 0.7f);
        // Bell returns a fresh Tone, which replaces the fields set above, so wrap has to be set
        // again.
        t.wrap = wrap;
        if (kind == "glass") t.partials = {{1.0f, 1.0f}, {3.0f, 0.3f}, {4.07f, 0.2f}, {6.8f, 0.08f}};
        AddTone(b, t);
        return;
    }
    if (kind == "pluck") {
        // Short notes still ring for at least 0.6 seconds: a len of 0.2 would give 0.3 and is
        // raised to 0.6, while a len of 1 gives 1.5.
        AddPluck(b, start, hz, vel * 1.4f, std::max(0.6f, len * 1.5f), 0.55f, wrap, seed);
        return;
    }
    if (kind == "marimba") {
        t.length = 1.2f;
        t.attack = 0.002f;
        t.decay = 0.28f;
        t.release = 0.05f;
        t.partials = {{1.0f, 1.0f}, {4.0f, 0.22f}, {9.8f, 0.05f}};
        t.partialDecayFall = 1.5f;
    } else if (kind == "piano") {
        // The extra 0.6 lets the note ring on past its written end; a len of 0.1 is first raised
        // to 0.3 and so lasts 0.9.
        t.length = std::max(len, 0.3f) + 0.6f;
        t.attack = 0.004f;
        t.decay = 0.9f;
        t.release = 0.25f;
        t.partials = {{1.0f, 1.0f}, {2.0f, 0.42f}, {3.0f, 0.16f}, {4.0f, 0.08f}, {5.0f, 0.03f}};
        t.partialDecayFall = 0.8f;
    } else if (kind == "flute") {
        t.length = len;
        t.attack = 0.07f;
        t.release = 0.18f;
        t.partials = {{1.0f, 1.0f}, {2.0f, 0.18f}, {3.0f, 0.06f}};
        t.vibratoHz = 5.0f;
        t.vibratoDepth = 0.004f;
    } else if (kind == "pad") {
        t.length = len;
        // The fade-in takes at most 40% of the note, so a short pad still reaches its level: a len
        // of 1 gives 0.4, and from 2.25 upwards the cap of 0.9 applies.
        t.attack = std::min(0.9f, len * 0.4f);
        t.release = 0.9f;
        t.partials = {{1.0f, 1.0f}, {2.0f, 0.12f}, {3.0f, 0.04f}};
        // The level is halved because two copies are added. They sit slightly above and below the
        // true pitch, and their slow beating gives the pad its width: at 440 Hz they are 441.32
        // and 438.68, about 2.6 beats a second. The early return keeps the centred tone itself out
        // of the mix.
        t.amp = vel * 0.5f;
        Tone d = t;
        d.f0 = hz * 1.003f;
        AddTone(b, d);
        d.f0 = hz * 0.997f;
        AddTone(b, d);
        return;
    } else {  // bass
        // Every kind not matched above lands here. Music limits the names with Choice, so from
        // there this branch sees "bass" alone; a new instrument needs both an entry in that list
        // and a branch here.
        t.length = len;
        t.attack = 0.01f;
        t.decay = 1.2f;
        t.release = 0.12f;
        t.partials = {{1.0f, 1.0f}, {2.0f, 0.3f}, {3.0f, 0.05f}};
    }
    AddTone(b, t);
}

// ---- Effects -------------------------------------------------------------

Buffer Button() {
    Buffer b = Silence(0.12f);
    Tone t = Soft(0, 84, 0.6f, 0.06f, 0.001f, 0.03f);
    t.f1 = NoteHz(91);
    t.decay = 0.025f;
    AddTone(b, t);
    AddNoise(b, {0, 0.015f, 0.25f, 0.0005f, 0.004f, 3500, 0, 1.0f, 2});
    return b;
}

Buffer Pop() {
    // The effect builders from Button to Clock share one pattern: they allocate a silent buffer of
    // fixed length in seconds, mix layers into it and return it. Levels are relative within an
    // effect, as MakeSounds applies the final peak through Finish.
    Buffer b = Silence(0.16f);
    Tone t = Soft(0, 62, 0.7f, 0.09f, 0.002f, 0.04f);
    t.f1 = NoteHz(81);
    t.decay = 0.05f;
    AddTone(b, t);
    return b;
}

Buffer Drop() {
    // Wooden "tock": a short body resonance and a knock.
    Buffer b = Silence(0.22f);
    Tone body;
    body.f0 = 560;
    body.f1 = 500;
    body.length = 0.2f;
    body.attack = 0.001f;
    body.decay = 0.035f;
    body.amp = 0.7f;
    body.partials = {{1.0f, 1.0f}, {2.76f, 0.35f}, {5.4f, 0.1f}};
    body.partialDecayFall = 6.0f;
    AddTone(b, body);
    Tone low = Soft(0, 53, 0.35f, 0.15f, 0.001f, 0.04f);
    low.decay = 0.05f;
    AddTone(b, low);
    AddNoise(b, {0, 0.02f, 0.35f, 0.0005f, 0.006f, 2500, 0, 0.8f, 3});
    return b;
}

Buffer SnapBack() {
    Buffer b = Silence(0.38f);
    Tone t;
    t.f0 = 150;
    t.f1 = 68;
    t.length = 0.3f;
    t.attack = 0.003f;
    t.decay = 0.09f;
    t.amp = 0.9f;
    t.partials = {{1.0f, 1.0f}, {2.0f, 0.25f}};
    AddTone(b, t);
    AddNoise(b, {0, 0.1f, 0.4f, 0.002f, 0.03f, 350, 200, 0.8f, 4});
    return b;
}

Buffer LineComplete() {
    // A rising chime.
    Buffer b = Silence(1.4f);
    // Degrees 2 to 5 are notes 76, 79, 81 and 84, started 0.055 seconds apart so that they overlap
    // into one chime.
    for (int i = 0; i < 4; ++i) AddTone(b, Bell(0.055f * static_cast<float>(i), Penta(2 + i), 0.5f, 0.45f));
    // Reverb runs after all the bells are mixed so that it covers the whole chime; the other
    // builders that use it follow the same order.
    Reverb(b, 0.5f, 0.35f);
    return b;
}

Buffer Sparkle() {
    Buffer b = Silence(0.9f);
    // Pentatonic degrees that zigzag upwards, from 10 (note 96) to 16 (note 110), so the twinkle
    // does not sound like a plain scale.
    const int notes[8] = {10, 12, 11, 14, 13, 15, 12, 16};
    for (int i = 0; i < 8; ++i) AddTone(b, Bell(0.04f * static_cast<float>(i), Penta(notes[i]), 0.25f, 0.12f));
    Echo(b, 0.11f, 0.35f, 0.5f);
    return b;
}

Buffer Victory() {
    Buffer b = Silence(1.5f);
    AddNoise(b, {0, 0.6f, 0.8f, 0.003f, 0.18f, 1400, 90, 0.7f, 7});
    Tone boom;
    boom.f0 = 95;
    boom.f1 = 38;
    boom.length = 0.5f;
    boom.attack = 0.003f;
    boom.decay = 0.18f;
    boom.amp = 0.8f;
    AddTone(b, boom);
    // Every second degree from 5 to 11 gives notes 84, 88, 93 and 98. The first bell waits 0.18
    // seconds, so the noise and boom are heard first.
    for (int i = 0; i < 4; ++i) AddTone(b, Bell(0.18f + 0.06f * static_cast<float>(i), Penta(5 + i * 2), 0.35f, 0.4f));
    Reverb(b, 0.6f, 0.3f);
    return b;
}

Buffer Scoring() {
    // Ticks of the end score counting up for about a second, rising.
    Buffer b = Silence(1.1f);
    for (int i = 0; i < 18; ++i) {
        // The last of the 18 ticks starts at 17 * 0.058 = 0.986 seconds, near note 91, and so fits
        // in the 1.1 second buffer. Raising the count or the spacing needs a longer buffer.
        Tone t = Soft(0.058f * static_cast<float>(i), 79 + static_cast<float>(i) * 0.7f, 0.35f, 0.02f, 0.001f, 0.02f);
        t.decay = 0.015f;
        AddTone(b, t);
    }
    return b;
}

Buffer EndScore() {
    Buffer b = Silence(1.4f);
    AddTone(b, Bell(0, Penta(8), 0.45f, 0.5f));
    AddTone(b, Bell(0.12f, Penta(10), 0.5f, 0.7f));
    // With a base of 60, degrees 0, 2 and 3 are notes 60, 64 and 67, a C major chord that enters
    // quietly together with the second bell.
    for (int d : {0, 2, 3}) AddTone(b, Soft(0.12f, Penta(d, 60), 0.12f, 0.6f, 0.05f, 0.5f));
    Reverb(b, 0.5f, 0.3f);
    return b;
}

Buffer BigWin() {
    // A short fanfare: pick-up triplet, then a held chord with a shimmer.
    Buffer b = Silence(2.6f);
    const float notes[4] = {67, 72, 76, 79};
    for (int i = 0; i < 3; ++i) AddTone(b, Brass(0.11f * static_cast<float>(i), notes[i], 0.3f, 0.1f));
    // The chord enters at 0.36, just after the third pick-up note, which starts at 0.22 and has a
    // length of 0.1. The noise shimmer shares this start, so the two must be moved together.
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) AddTone(b, Brass(0.36f, n, 0.22f, 1.2f));
    AddNoise(b, {0.36f, 1.6f, 0.06f, 0.05f, 0.6f, 7000, 6000, 1.5f, 9});
    for (int i = 0; i < 6; ++i) AddTone(b, Bell(0.4f + 0.08f * static_cast<float>(i), Penta(12 + i), 0.12f, 0.3f));
    Reverb(b, 0.7f, 0.35f);
    return b;
}

Buffer RotateUpgrade() {
    Buffer b = Silence(1.2f);
    // Six steps up from note 84 to 96, the last at 0.25 seconds; the bell added below tops the run
    // with note 98 and a longer decay.
    for (int i = 0; i < 6; ++i) AddTone(b, Bell(0.05f * static_cast<float>(i), Penta(5 + i), 0.42f, 0.35f));
    AddTone(b, Bell(0.32f, Penta(11), 0.3f, 0.6f));
    Reverb(b, 0.5f, 0.3f);
    return b;
}

Buffer GaugeFull() {
    Buffer b = Silence(1.1f);
    AddNoise(b, {0, 0.45f, 0.3f, 0.2f, 0.3f, 500, 4000, 2.0f, 10});
    // Both bells strike at 0.4, just before the 0.45 second noise ends, so the whoosh runs into
    // the chime without a gap.
    AddTone(b, Bell(0.4f, Penta(7), 0.4f, 0.5f));
    AddTone(b, Bell(0.4f, Penta(9), 0.3f, 0.5f));
    Reverb(b, 0.5f, 0.3f);
    return b;
}

Buffer ButtonRotate() {
    Buffer b = Silence(0.22f);
    Tone t = Soft(0, 67, 0.5f, 0.14f, 0.004f, 0.05f);
    t.f1 = NoteHz(79);
    AddTone(b, t);
    AddNoise(b, {0, 0.015f, 0.2f, 0.0005f, 0.004f, 3000, 0, 1.0f, 11});
    return b;
}

Buffer BlockRotate() {
    Buffer b = Silence(0.16f);
    AddNoise(b, {0, 0.12f, 0.35f, 0.03f, 0.05f, 1200, 3500, 2.5f, 12});
    Tone t = Soft(0.01f, 88, 0.22f, 0.03f, 0.001f, 0.02f);
    t.decay = 0.02f;
    AddTone(b, t);
    return b;
}

Buffer GameOver() {
    Buffer b = Silence(2.4f);
    const float notes[4] = {79, 76, 74, 72};
    for (int i = 0; i < 4; ++i) {
        // Taking 12 off plays the phrase an octave down, as notes 67, 64, 62 and 60. The last note
        // gets twice the decay so that the phrase comes to rest.
        Tone t = Bell(0.26f * static_cast<float>(i), notes[i] - 12, 0.45f, i == 3 ? 0.9f : 0.45f);
        // Whole-number partials replace the metallic ones of Bell for a rounder, calmer sound.
        t.partials = {{1.0f, 1.0f}, {2.0f, 0.3f}, {3.0f, 0.1f}};
        AddTone(b, t);
    }
    // The chord starts at 0.78 = 3 * 0.26, together with the last falling note, so a change to the
    // spacing above must be made here as well.
    for (float n : {48.0f, 55.0f, 60.0f}) AddTone(b, Soft(0.78f, n, 0.13f, 0.9f, 0.2f, 0.6f));
    Reverb(b, 0.6f, 0.3f);
    return b;
}

Buffer Clock() {
    // Ten seconds of a soft tick-tock: the continue countdown plays it once.
    Buffer b = Silence(10.0f);
    for (int i = 0; i < 20; ++i) {
        // Even steps are the louder, higher tick and odd steps the duller tock. At half a second
        // each, 20 steps fill the ten seconds, with the last one at 9.5.
        const bool tick = i % 2 == 0;
        const float at = 0.5f * static_cast<float>(i);
        AddNoise(b, {at, 0.03f, tick ? 0.4f : 0.3f, 0.0005f, 0.008f, tick ? 2600.0f : 1700.0f, 0, 3.0f, 13 + i});
        Tone t = Soft(at, tick ? 93 : 86, 0.18f, 0.03f, 0.001f, 0.02f);
        t.decay = 0.012f;
        AddTone(b, t);
    }
    return b;
}

// One spoken word or phrase. MakeSounds uses the name as the output name and also tests its prefix
// to choose the big variant.
struct Word {
    const char* name;
    std::vector<Syllable> syllables;
    std::vector<int> chime;  // pentatonic degrees of the stinger under the word
};

Buffer Voice(const Word& w, bool big) {
    // The buffer has to outlast the last syllable: new_highscore ends at 0.62 + 0.5 = 1.12
    // seconds, and the longest of the normal words, excellent, at 0.74. The rest is room for the
    // chime and reverb tail.
    Buffer b = Silence(big ? 1.9f : 1.3f);
    for (Syllable s : w.syllables) AddSyllable(b, s);
    for (size_t i = 0; i < w.chime.size(); ++i) AddTone(b, Bell(0.08f + 0.07f * static_cast<float>(i), Penta(w.chime[i]), big ? 0.16f : 0.12f, 0.35f));
    Reverb(b, 0.5f, 0.3f);
    return b;
}

std::vector<Word> Words() {
    // Vowel-formant "voices" singing each word's syllables in a bright register.
    auto S = [](float start, float len, float m0, float m1, const char* v0, const char* v1, const char* onset) {
        Syllable s;
        s.start = start;
        s.length = len;
        s.f0 = NoteHz(m0);
        s.f1 = NoteHz(m1);
        s.v0 = v0;
        s.v1 = v1;
        s.amp = 0.5f;
        s.onset = onset;
        return s;
    };
    return {
        {"cool", {S(0.1f, 0.42f, 67, 64, "u", "u", "k")}, {7, 9}},
        {"great", {S(0.1f, 0.4f, 69, 67, "e", "i", "g")}, {6, 8, 10}},
        {"super", {S(0.12f, 0.2f, 67, 69, "u", "u", "s"), S(0.34f, 0.3f, 72, 71, "er", "er", "")}, {7, 9, 11}},
        {"nice_work", {S(0.1f, 0.26f, 67, 69, "a", "i", "n"), S(0.38f, 0.32f, 72, 71, "er", "er", "w")}, {5, 7, 10}},
        {"good_job", {S(0.1f, 0.2f, 64, 66, "u", "u", "g"), S(0.34f, 0.34f, 71, 69, "o", "o", "j")}, {5, 8, 10}},
        {"well_done", {S(0.1f, 0.24f, 69, 67, "e", "e", "w"), S(0.36f, 0.36f, 72, 74, "uh", "uh", "d")}, {6, 9, 11}},
        {"excellent", {S(0.1f, 0.18f, 67, 67, "e", "e", ""), S(0.28f, 0.14f, 71, 71, "e", "e", "s"), S(0.44f, 0.3f, 74, 72, "uh", "uh", "")},
         {5, 7, 9, 12}},
        {"new_highscore", {S(0.1f, 0.2f, 67, 69, "u", "u", "n"), S(0.32f, 0.26f, 72, 74, "a", "i", ""), S(0.62f, 0.5f, 76, 79, "o", "er", "s")},
         {7, 9, 11, 12, 14}},
        {"new_highscore2", {S(0.1f, 0.22f, 69, 71, "u", "u", "n"), S(0.36f, 0.55f, 76, 79, "e", "e", "")}, {8, 10, 12, 15}},
    };
}

// ---- Music -----------------------------------------------------------------

struct Event {
    float beat = 0.0f;
    float beats = 0.0f;
    std::vector<int> degrees;
};

std::string Beats(float b) {
    char buf[32];
    // %g drops trailing zeros, so errors say "16" or "7.5" where std::to_string would print
    // "16.000000".
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(b));
    return buf;
}

// Reads a line of notes in which each token lasts one step: a degree or chord starts a note, '-'
// lengthens the last one and '.' is a rest. With step 0.5, "0 - . 2+4" gives degree 0 at beat 0
// for 1 beat and a chord at beat 1.5 for 0.5, 2 beats in all. Any error leaves through Fail with
// the key's line.
std::vector<Event> ParseTrack(Recipe& r, const std::string& key, float step, float loopBeats) {
    std::vector<std::string> tokens;
    for (const std::string& w : r.Words(key))
        if (w != "|") tokens.push_back(w);
    std::vector<Event> events;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        const float beat = static_cast<float>(i) * step;
        if (t == ".") continue;
        if (t == "-") {
            // A hold must touch the end of the last event. In "0 . -" with step 0.5 the note ends
            // at 0.5 but the hold is at beat 1, so it is refused. The small margin absorbs
            // rounding, because the duration is built by repeated addition and beat by
            // multiplication.
            if (events.empty() || events.back().beat + events.back().beats + 1e-4f < beat)
                r.Fail(key, "token " + std::to_string(i + 1) + ": '-' holds nothing");
            events.back().beats += step;
            continue;
        }
        Event e{beat, step, {}};
        std::stringstream ss(t);
        std::string part;
        while (std::getline(ss, part, '+')) {
            int d = 0;
            // A minus sign followed by digits is a negative degree, so "-3" is a note while a lone
            // "-" was taken as a hold above.
            auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), d);
            if (part.empty() || ec != std::errc() || p != part.data() + part.size() || d < -20 || d > 30)
                r.Fail(key, "token " + std::to_string(i + 1) + ": '" + t + "' is not a scale degree, '.', '-' or a chord like 0+2+4");
            e.degrees.push_back(d);
        }
        events.push_back(e);
    }
    const float length = static_cast<float>(tokens.size()) * step;
    // Each section starts at a multiple of the loop's beats, so a track of another length would
    // drift from the rest. The tolerance allows rounded steps: 48 tokens of 0.33333 make 15.99984
    // and pass for 16.
    if (std::fabs(length - loopBeats) > 1e-3f)
        r.Fail(key, "lasts " + Beats(length) + " beats but the loop has " + Beats(loopBeats));
    return events;
}

// A score is a form of sections (form = A B A C), each `beats` long. A track's plain
// keys set section A and every section that says nothing else; a key with a section
// suffix (notes.B, instrument.B, shift.B, voice.B, volume.B, octave.B) changes one
// section, so a loop can vary its tune, colour and voices without copying itself.
Buffer Music(const std::string& path) {
    Recipe r = Recipe::Load(path);
    const float tempo = r.Number("tempo", 40, 200);
    const int root = r.Int("root", 36, 84);
    std::vector<int> scale;
    for (const std::string& w : r.Words("scale")) {
        int v = 0;
        // Scale entries are semitones above the root, used in the order written, so degree 1 is
        // the second entry.
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (ec != std::errc() || p != w.data() + w.size() || v < 0 || v > 11) r.Fail("scale", "'" + w + "' is not a semitone 0..11");
        scale.push_back(v);
    }
    // The degree arithmetic below divides by the size of the scale, so it must not be empty.
    if (scale.empty()) r.Fail("scale", "needs at least one semitone");
    const float beats = r.Number("beats", 4, 64);
    const std::vector<std::string> form = r.Has("form") ? r.Words("form") : std::vector<std::string>{"A"};
    if (form.empty()) r.Fail("form", "needs at least one section");
    std::vector<std::string> sections;
    for (const std::string& s : form) {
        if (s.find_first_not_of("ABCDEFGH") != std::string::npos || s.size() != 1) r.Fail("form", "'" + s + "' is not a section letter A..H");
        // Keeps one copy of each letter in order of first use, so A B A C is prepared as A, B and
        // C and the repeat of A reuses its part.
        if (std::find(sections.begin(), sections.end(), s) == sections.end()) sections.push_back(s);
    }
    const float reverb = r.Number("reverb", 0, 1);
    const float peak = r.Number("peak", 0.05f, 0.9f);
    const float secPerBeat = 60.0f / tempo;
    // With 16 beats, four sections and tempo 120, this is 16 * 4 * 0.5 = 32 seconds.
    Buffer b = Silence(beats * static_cast<float>(form.size()) * secPerBeat);
    std::vector<std::string> tracks;
    for (const std::string& k : r.KeysWithPrefix("track.")) {
        // Takes the text between the first and second dots, so "track.lead.notes.B" gives "lead".
        // Keys come sorted, so tracks are mixed in name order whatever their order in the file.
        const std::string name = k.substr(6, k.find('.', 6) - 6);
        if (std::find(tracks.begin(), tracks.end(), name) == tracks.end()) tracks.push_back(name);
    }
    if (tracks.empty()) r.Fail("track", "a loop needs at least one track.<name>.notes");
    const std::vector<std::string> instruments = {"bell", "glass", "pluck", "marimba", "piano", "flute", "pad", "bass"};
    // Numbers the notes across all tracks. It varies their level and is handed to the pluck, and
    // since it starts at 1 each time, the same score gives the same values. Adding notes to one
    // track changes the numbers of the tracks after it.
    int seed = 1;
    for (const std::string& tn : tracks) {
        const std::string p = "track." + tn + ".";
        // Step and swing hold for the whole track. No section suffix is read for them, so a key
        // such as step.B ends up reported by Finish.
        const float step = r.Number(p + "step", 0.125f, 16);
        const float swing = r.Number(p + "swing", 0, 0.3f, 0.0f);
        struct Part {
            std::string instrument;
            int octave = 0;
            int shift = 0;
            int voice = 0;
            float volume = 0.0f;
            std::vector<Event> events;
        };
        // Section A is the track's plain keys; others fall back to them.
        Part base;
        // Instrument, volume and notes have no fallback here, so each track must give them even
        // when the form has no section A.
        base.instrument = r.Choice(p + "instrument", instruments);
        base.octave = r.Int(p + "octave", -3, 3, 0);
        base.shift = r.Int(p + "shift", -7, 7, 0);
        base.voice = r.Int(p + "voice", -7, 7, 0);
        base.volume = r.Number(p + "volume", 0, 2);
        base.events = ParseTrack(r, p + "notes", step, beats);
        std::map<std::string, Part> parts;
        for (const std::string& s : sections) {
            // Starting from a copy means a section needs to name just what it changes. Section A
            // skips the suffixed keys, so one such as notes.A is reported as unknown.
            Part part = base;
            if (s != "A") {
                const std::string sfx = "." + s;
                if (r.Has(p + "instrument" + sfx)) part.instrument = r.Choice(p + "instrument" + sfx, instruments);
                part.octave = r.Int(p + "octave" + sfx, -3, 3, base.octave);
                part.shift = r.Int(p + "shift" + sfx, -7, 7, base.shift);
                part.voice = r.Int(p + "voice" + sfx, -7, 7, base.voice);
                part.volume = r.Number(p + "volume" + sfx, 0, 2, base.volume);
                if (r.Has(p + "notes" + sfx)) part.events = ParseTrack(r, p + "notes" + sfx, step, beats);
            }
            parts[s] = std::move(part);
        }
        for (size_t si = 0; si < form.size(); ++si) {
            // Every letter of the form was prepared in the loop above, so the lookup finds it;
            // operator[] would silently add an empty part for a letter that was not.
            const Part& part = parts[form[si]];
            const float offset = static_cast<float>(si) * beats;
            for (const Event& e : part.events) {
                // The second voice follows the first a few degrees away, a little softer.
                std::vector<std::pair<int, float>> notes;
                for (int d : e.degrees) {
                    // Shift and voice are added as scale degrees, before the conversion to
                    // semitones, so the moved notes stay in the scale. In a seven-note major
                    // scale, degree 0 with voice 2 adds the third above.
                    notes.emplace_back(d + part.shift, 1.0f);
                    if (part.voice != 0) notes.emplace_back(d + part.shift + part.voice, 0.75f);
                }
                for (const auto& [d, gain] : notes) {
                    const int n = static_cast<int>(scale.size());
                    // Rounds down for negative degrees as Penta does, but for a scale of any size.
                    // With root 60 and scale 0 2 4 5 7 9 11, degree -1 gives o = -1 and idx = 6,
                    // so 60 - 12 + 11 = 59; degree 8 gives o = 1 and idx = 1, so 74.
                    const int o = d >= 0 ? d / n : -((-d + n - 1) / n);
                    const int idx = d - o * n;
                    const float midi = static_cast<float>(root + 12 * (part.octave + o) + scale[static_cast<size_t>(idx)]);
                    // Off-beat eighths lean late a little when the track swings.
                    const bool off = std::fmod(e.beat, 1.0f) > 0.25f;
                    // Swing is a fraction of a beat. With swing 0.1 at tempo 120, a note on beat
                    // 0.5 moves to 0.6 and sounds at 0.3 seconds. Beats ending in .5 or .75 are
                    // moved, but .25 is not above the limit and stays in place.
                    const float at = (offset + e.beat + (off ? swing : 0.0f)) * secPerBeat;
                    // The cosine varies the level from 0.7 to 1.0 of the nominal value, a
                    // repeatable unevenness in place of random numbers. For seed 1 the factor is
                    // about 0.83.
                    const float vel = part.volume * gain * (0.85f + 0.15f * std::cos(static_cast<float>(seed) * 1.7f));
                    if (vel > 0.0f) Instrument(b, part.instrument, at, midi, e.beats * secPerBeat, vel, true, seed);
                    // The count also advances for silent notes, so setting a section's volume to 0
                    // leaves the variation of the other notes unchanged.
                    ++seed;
                }
            }
        }
    }
    // A key for a section missing from the form is never read, so Finish reports it.
    Echo(b, secPerBeat * 0.75f, 0.25f, 0.3f, true);
    // The echo goes first so that its repeats also pass through the reverb. Its time is three
    // quarters of a beat, 0.375 seconds at tempo 120, so it keeps in step with the tempo.
    Reverb(b, 0.8f, reverb, true);
    // This checks the recipe for unread keys and must follow the last read. The call below is
    // another function, which works on the buffer and takes the score's peak.
    r.Finish();
    Finish(b, peak, true);
    return b;
}

}  // namespace

// Builds every sound and hands each to out as it is finished: the effects first, then the line
// chime, the voices and the music. An error in a score therefore surfaces after the earlier sounds
// have been handed over.
void MakeSounds(const std::string& srcDir, Art::Output& out) {
    struct Fx {
        const char* name;
        Buffer (*make)();
        float peak;
        const char* what;
    };
    const Fx effects[] = {
        {"button", Button, 0.55f, "button press: a soft click"},
        {"pop", Pop, 0.6f, "rate prompt buttons: a bubbly pop"},
        {"drop", Drop, 0.75f, "piece placed: a wooden tock"},
        {"snap_back", SnapBack, 0.6f, "drop refused: a low thud"},
        {"sparkle", Sparkle, 0.5f, "effect sound: high twinkles"},
        {"victory", Victory, 0.8f, "bomb placed: a soft boom and chimes"},
        {"scoring", Scoring, 0.5f, "end score counting up: rising ticks, about 1 s"},
        {"end_score", EndScore, 0.6f, "end score counted: a bright two-note bell"},
        {"big_win", BigWin, 0.75f, "new best score: a short fanfare"},
        {"rotate_upgrade", RotateUpgrade, 0.6f, "rotation earned: a bright arpeggio"},
        {"gauge_rotate", GaugeFull, 0.6f, "rotation gauge full: a rising whoosh and chime"},
        {"button_rotate", ButtonRotate, 0.4f, "rotation mode on: an upward whoop"},
        {"block_rotate", BlockRotate, 0.5f, "a tray piece turned: a quick swish"},
        {"game_over", GameOver, 0.6f, "game over: a gentle falling phrase"},
        {"clock", Clock, 0.5f, "continue countdown: 10 s of soft tick-tock, played once"},
    };
    // The level is set here and not in the builders, so the loudness of the effects can be
    // balanced in the table.
    for (const Fx& f : effects) {
        Buffer b = f.make();
        Finish(b, f.peak, false);
        out.Sound("sounds", f.name, f.what, b, kRate);
    }
    Buffer line = LineComplete();
    Finish(line, 0.6f, false);
    out.Sound("sounds", "line_complete", "lines cleared: a rising chime", line, kRate);
    for (const Word& w : Words()) {
        // Matches at position 0 only, so new_highscore and new_highscore2 get the longer buffer
        // and louder chime.
        const bool big = std::string(w.name).rfind("new_highscore", 0) == 0;
        Buffer b = Voice(w, big);
        Finish(b, 0.6f, false);
        out.Sound("sounds", w.name, std::string("voice stinger \"") + w.name + "\": sung vowels over a chime (synthetic, no voice actor)", b, kRate);
    }
    namespace fs = std::filesystem;
    std::vector<fs::path> scores;
    for (const auto& e : fs::directory_iterator(fs::path(srcDir) / "music"))
        if (e.path().extension() == ".txt") scores.push_back(e.path());
    // Directory order is unspecified, so sorting gives the same output order on each machine.
    std::sort(scores.begin(), scores.end());
    if (scores.empty()) throw Art::RecipeError(srcDir + "/music: no music scores (*.txt)");
    for (const fs::path& p : scores) {
        Buffer b = Music(p.string());
        // The file name without its extension becomes the name of the loop, so renaming a score
        // renames its output.
        out.Sound("music", p.stem().string(), "seamless music loop of the scene " + p.stem().string(), b, kRate);
    }
}

}  // namespace Sound
