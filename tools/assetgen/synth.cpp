/*
 * Builds sounds by adding voices into a mono float buffer that the caller sizes beforehand. The
 * generators turn seconds into sample positions and sum through one bounded write, so voices mix
 * in any order and the buffer never grows. Echo and reverb then rework the whole buffer in place.
 * Peak scaling and the end fade belong last, because later additions would undo both.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace Sound {

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kNyquist = kRate * 0.5f;

// Sine by table: the synthesiser calls it for every partial of every sample.
float FastSin(float x) {
    // The table has 4097 points so that interpolation can read entry i + 1 when i is 4095. It is
    // built once, on the first call.
    constexpr int N = 4096;
    static const std::vector<float> table = [] {
        std::vector<float> t(N + 1);
        for (int i = 0; i <= N; ++i) t[static_cast<size_t>(i)] = std::sin(kTwoPi * static_cast<float>(i) / N);
        return t;
    }();
    float u = x / kTwoPi;
    u -= std::floor(u);
    const float f = u * N;
    const int i = static_cast<int>(f);
    const float fr = f - static_cast<float>(i);
    return table[static_cast<size_t>(i)] + (table[static_cast<size_t>(i) + 1] - table[static_cast<size_t>(i)]) * fr;
}

struct Lcg {
    uint32_t s = 1;
    float Next() {
        // Unsigned overflow serves as the generator's modulus. Dropping the low 8 bits leaves 24,
        // which a float holds exactly, scaled to -1 up to just below 1.
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 8388608.0f - 1.0f;
    }
};

// RBJ band-pass with 0 dB peak.
struct BandPass {
    float b0 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Replaces the coefficients but keeps the sample history, so a filter can be retuned mid-sound
    // without restarting. The centre is held between 20 Hz and about 10474 Hz; q must not be zero.
    void Set(float freq, float q) {
        freq = std::clamp(freq, 20.0f, kNyquist * 0.95f);
        const float w = kTwoPi * freq / kRate;
        const float alpha = std::sin(w) / (2.0f * q);
        const float a0 = 1.0f + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2.0f * std::cos(w) / a0;
        a2 = (1.0f - alpha) / a0;
    }
    float Run(float x) {
        const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// With wrap, the added n corrects C++ remainders that come out negative: for n = 1000, -3 becomes
// 997 and 1002 becomes 2. Without wrap, samples outside the buffer are dropped, which lets a sound
// begin before time zero. The empty check must precede the modulo.
void Write(Buffer& out, long idx, float v, bool wrap) {
    const long n = static_cast<long>(out.size());
    if (n == 0) return;
    if (wrap) idx = ((idx % n) + n) % n;
    if (idx < 0 || idx >= n) return;
    out[static_cast<size_t>(idx)] += v;
}

struct Formants {
    float f[3];
};
Formants Vowel(const std::string& v) {
    static const std::map<std::string, Formants> table = {
        {"a", {{760, 1150, 2500}}}, {"e", {{530, 1850, 2500}}}, {"i", {{300, 2250, 3000}}}, {"o", {{560, 880, 2450}}},
        {"u", {{320, 860, 2250}}},  {"er", {{500, 1350, 1700}}}, {"uh", {{640, 1200, 2400}}},
    };
    auto it = table.find(v);
    // An unknown vowel name falls back to "a", so that entry has to stay in the table.
    return it == table.end() ? table.at("a") : it->second;
}

}  // namespace

Buffer Silence(float seconds) { return Buffer(static_cast<size_t>(std::max(0.0f, seconds) * kRate), 0.0f); }
float NoteHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

void AddTone(Buffer& out, const Tone& t) {
    std::vector<std::pair<float, float>> partials = t.partials;
    if (partials.empty()) partials.push_back({1.0f, 1.0f});
    std::vector<float> phase(partials.size(), 0.0f);
    const long n0 = std::lround(t.start * kRate);
    const long total = std::lround((t.length + t.release) * kRate);
    const float f1 = t.f1 > 0 ? t.f1 : t.f0;
    for (long i = 0; i < total; ++i) {
        const float s = static_cast<float>(i) / kRate;
        // Equal times give equal musical intervals: a sweep from 200 to 800 Hz passes 400 Hz
        // halfway. It stops at length, so the release holds the final pitch. f0 must not be zero.
        float f = t.f0 * std::pow(f1 / t.f0, std::min(1.0f, s / std::max(1e-4f, t.length)));
        if (t.vibratoHz > 0) f *= 1.0f + t.vibratoDepth * std::sin(kTwoPi * t.vibratoHz * s) * std::min(1.0f, s * 4.0f);
        float env = s < t.attack ? s / t.attack : 1.0f;
        if (t.decay > 0 && s > t.attack) env *= std::exp(-(s - t.attack) / t.decay);
        if (s > t.length) env *= std::max(0.0f, 1.0f - (s - t.length) / std::max(1e-4f, t.release));
        // Stops early once the tone has died away, about 11.5 decay constants after the attack.
        // The attack test keeps the silent first sample from ending the loop.
        if (env < 1e-5f && s > t.attack) {
            if (t.decay > 0 || s > t.length) break;
        }
        float v = 0.0f;
        for (size_t k = 0; k < partials.size(); ++k) {
            const float fr = f * partials[k].first;
            if (fr >= kNyquist * 0.92f) continue;
            // Phase is summed step by step because the frequency moves during sweeps and vibrato;
            // multiplying the current frequency by time would bend the pitch.
            phase[k] += kTwoPi * fr / kRate;
            if (phase[k] > kTwoPi) phase[k] -= kTwoPi;
            float g = partials[k].second;
            if (t.partialDecayFall > 0) g *= std::exp(-s * t.partialDecayFall * (partials[k].first - 1.0f));
            v += g * FastSin(phase[k]);
        }
        Write(out, n0 + i, v * env * t.amp, t.wrap);
    }
}

void AddNoise(Buffer& out, const Noise& n) {
    Lcg rng{static_cast<uint32_t>(n.seed) * 2654435761u + 1u};
    BandPass bp;
    const long n0 = std::lround(n.start * kRate);
    const long total = std::lround(n.length * kRate);
    const float l1 = n.low1 > 0 ? n.low1 : n.low0;
    for (long i = 0; i < total; ++i) {
        const float s = static_cast<float>(i) / kRate;
        // Retuning every 32 samples, about 1.5 ms, saves trigonometry while the glide still moves
        // in small steps.
        if (i % 32 == 0) bp.Set(n.low0 * std::pow(l1 / n.low0, s / std::max(1e-4f, n.length)), n.q);
        float env = s < n.attack ? s / n.attack : std::exp(-(s - n.attack) / std::max(1e-4f, n.decay));
        const float tail = n.length - s;
        if (tail < 0.005f) env *= std::max(0.0f, tail / 0.005f);
        Write(out, n0 + i, bp.Run(rng.Next()) * env * n.amp * 2.0f, false);
    }
}

void AddPluck(Buffer& out, float start, float freq, float amp, float length, float brightness, bool wrap, int seed) {
    // Delay line with a one-pole all-pass for the fractional part, so high notes stay in tune.
    const float period = kRate / freq - 0.5f;
    // The averaging in the loop delays by half a sample, already taken off the period. At 440 Hz
    // the period is 49.61, so N is 49 and the all-pass supplies the other 0.61 with c about 0.24.
    const int N = std::max(2, static_cast<int>(std::floor(period)));
    const float frac = period - static_cast<float>(N);
    const float c = (1.0f - frac) / (1.0f + frac);
    std::vector<float> line(static_cast<size_t>(N));
    Lcg rng{static_cast<uint32_t>(seed) * 747796405u + 3u};
    float lp = 0.0f;
    for (float& v : line) {
        lp += brightness * (rng.Next() - lp);
        v = lp;
    }
    // Loss per trip round the line, chosen so the string falls to a thousandth after length
    // seconds. At 440 Hz for one second that means 440 trips at about 0.984 each.
    const float g = std::pow(0.001f, 1.0f / (length * freq));
    const long n0 = std::lround(start * kRate);
    const long total = std::lround(length * kRate);
    float apX = 0.0f;
    float apY = 0.0f;
    size_t idx = 0;
    for (long i = 0; i < total; ++i) {
        const float y = line[idx];
        const float next = line[(idx + 1) % line.size()];
        const float avg = 0.5f * (y + next) * g;
        const float ap = c * avg + apX - c * apY;
        apX = avg;
        apY = ap;
        line[idx] = ap;
        idx = (idx + 1) % line.size();
        const float s = static_cast<float>(i) / kRate;
        const float fadeIn = std::min(1.0f, s / 0.002f);
        const float fadeOut = std::min(1.0f, (length - s) / 0.02f);
        Write(out, n0 + i, y * amp * fadeIn * fadeOut, wrap);
    }
}

void AddSyllable(Buffer& out, const Syllable& sy) {
    const Formants a = Vowel(sy.v0);
    const Formants b = Vowel(sy.v1.empty() ? sy.v0 : sy.v1);
    BandPass f[3];
    const float gains[3] = {1.0f, 0.55f, 0.25f};
    const long n0 = std::lround(sy.start * kRate);
    const long total = std::lround(sy.length * kRate);
    const float f1 = sy.f1 > 0 ? sy.f1 : sy.f0;
    float phase = 0.0f;
    for (long i = 0; i < total; ++i) {
        const float s = static_cast<float>(i) / kRate;
        const float u = s / sy.length;
        if (i % 32 == 0) {
            // The first vowel holds for a quarter of the syllable, then the formants glide and
            // arrive at 85 percent. Dividing each centre by 70, 95 or 120 Hz gives a q that keeps
            // the bandwidth fixed while the centre moves.
            const float m = std::clamp((u - 0.25f) / 0.6f, 0.0f, 1.0f);
            for (int k = 0; k < 3; ++k) f[k].Set(a.f[k] + (b.f[k] - a.f[k]) * m, (a.f[k] + (b.f[k] - a.f[k]) * m) / (70.0f + 25.0f * k));
        }
        float freq = sy.f0 * std::pow(f1 / sy.f0, u);
        freq *= 1.0f + 0.012f * std::sin(kTwoPi * 5.5f * s) * std::min(1.0f, s * 5.0f);
        phase += freq / kRate;
        phase -= std::floor(phase);
        // A soft glottal pulse: a few harmonics falling off steeply.
        float src = 0.0f;
        // Harmonics stop near 5 kHz: 22 of them at 220 Hz, 11 at 440 Hz, and at most 24 for low
        // voices.
        const int harmonics = std::min(24, static_cast<int>(5000.0f / freq));
        for (int h = 1; h <= harmonics; ++h) src += FastSin(kTwoPi * phase * static_cast<float>(h)) / static_cast<float>(h);
        float v = 0.0f;
        for (int k = 0; k < 3; ++k) v += f[k].Run(src) * gains[k];
        const float env = std::min(1.0f, s / 0.03f) * std::min(1.0f, (sy.length - s) / 0.07f);
        Write(out, n0 + i, (v * 1.6f + src * 0.02f) * env * sy.amp, false);
    }
    // Consonant noise starts ahead of the vowel and overlaps it: "s" begins 70 ms early and lasts
    // 90 ms. The values are positional, so they depend on the field order of Noise. Onsets not
    // listed here add no noise.
    if (sy.onset == "s") AddNoise(out, {sy.start - 0.07f, 0.09f, sy.amp * 0.22f, 0.02f, 0.05f, 6500, 7000, 1.5f, 5});
    else if (sy.onset == "k" || sy.onset == "t" || sy.onset == "d" || sy.onset == "g")
        AddNoise(out, {sy.start - 0.02f, 0.03f, sy.amp * 0.25f, 0.001f, 0.012f, sy.onset == "k" ? 2200.0f : 3200.0f, 0, 1.2f, 6});
    else if (sy.onset == "j") AddNoise(out, {sy.start - 0.04f, 0.06f, sy.amp * 0.15f, 0.005f, 0.03f, 3800, 3000, 1.5f, 8});
}

void Echo(Buffer& b, float delay, float feedback, float mix, bool wrap) {
    const long n = static_cast<long>(b.size());
    const long d = std::max(1L, std::lround(delay * kRate));
    const Buffer in = b;
    Buffer y = in;
    if (wrap) {
        // Repeated passes carry the echo tail from the end of the loop back into its start.
        // Ascending order lets y[i - d] already hold its own echoes, so feedback builds a series
        // of repeats.
        for (int pass = 0; pass < 4; ++pass)
            for (long i = 0; i < n; ++i) y[static_cast<size_t>(i)] = in[static_cast<size_t>(i)] + feedback * y[static_cast<size_t>(((i - d) % n + n) % n)];
    } else {
        for (long i = d; i < n; ++i) y[static_cast<size_t>(i)] = in[static_cast<size_t>(i)] + feedback * y[static_cast<size_t>(i - d)];
    }
    // y - in is the echoes alone, so mix sets their level and the dry sound stays at full
    // strength.
    for (long i = 0; i < n; ++i) b[static_cast<size_t>(i)] = in[static_cast<size_t>(i)] + mix * (y[static_cast<size_t>(i)] - in[static_cast<size_t>(i)]);
}

void Reverb(Buffer& b, float size, float mix, bool wrap) {
    const int combLen[4] = {1116, 1188, 1277, 1356};
    const int apLen[2] = {556, 441};
    const float scale = static_cast<float>(kRate) / 44100.0f * (0.6f + 0.6f * size);
    std::vector<std::vector<float>> comb(4), ap(2);
    for (int k = 0; k < 4; ++k) comb[static_cast<size_t>(k)].assign(static_cast<size_t>(std::max(8, static_cast<int>(combLen[k] * scale))), 0.0f);
    for (int k = 0; k < 2; ++k) ap[static_cast<size_t>(k)].assign(static_cast<size_t>(std::max(8, static_cast<int>(apLen[k] * scale))), 0.0f);
    size_t ci[4] = {0, 0, 0, 0};
    size_t ai[2] = {0, 0};
    float damp[4] = {0, 0, 0, 0};
    // Larger sizes lengthen the lines and raise the feedback: size 0.5 gives 0.77, size 1 gives
    // 0.84. It has to stay below 1 or the tail would not die out.
    const float fb = 0.70f + 0.14f * size;
    const Buffer in = b;
    const size_t n = in.size();
    // For a loop the network runs twice, so its tail wraps into the start.
    const int passes = wrap ? 2 : 1;
    // The first pass over a loop only charges the delay lines; the output is taken from the last
    // pass.
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < n; ++i) {
            const float x = in[i] * 0.25f;
            float acc = 0.0f;
            for (int k = 0; k < 4; ++k) {
                auto& line = comb[static_cast<size_t>(k)];
                const float y = line[ci[k]];
                // A low-pass inside the feedback path makes high frequencies die sooner than low
                // ones.
                damp[k] = y * 0.6f + damp[k] * 0.4f;
                line[ci[k]] = x + damp[k] * fb;
                ci[k] = (ci[k] + 1) % line.size();
                acc += y;
            }
            for (int k = 0; k < 2; ++k) {
                auto& line = ap[static_cast<size_t>(k)];
                const float buf = line[ai[k]];
                const float y = -acc + buf;
                line[ai[k]] = acc + buf * 0.5f;
                ai[k] = (ai[k] + 1) % line.size();
                acc = y;
            }
            if (pass == passes - 1) b[i] = in[i] + mix * acc;
        }
}

void Finish(Buffer& b, float peak, bool loop) {
    float m = 0.0f;
    for (float v : b) m = std::max(m, std::fabs(v));
    if (m > 1e-6f)
        for (float& v : b) v *= peak / m;
    // A loop is left unfaded because a dip would be heard at the seam. Otherwise about 132 samples
    // ramp down to exactly zero on the last one, which prevents a click.
    if (!loop) {
        const size_t fade = std::min(b.size(), static_cast<size_t>(kRate * 0.006f));
        for (size_t i = 0; i < fade; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
}

}  // namespace Sound
