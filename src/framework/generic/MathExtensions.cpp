#include "framework/generic/MathExtensions.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>


namespace Quillon {

namespace {
constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;

// splitmix64's output step: consecutive states give well-spread seeds.
uint64_t MixSeed(uint64_t z) {
    z = (z ^ (z >> 30u)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27u)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31u);
}

// The one read of the OS's entropy in the process, on the first generator asked for.
uint64_t OsSeed() {
    static const uint64_t kSeed = [] {
        std::random_device device;
        const uint64_t hi = device();
        const uint64_t lo = device();
        return (hi << 32u) | lo;
    }();
    return kSeed;
}

// The process-wide seed source: seeded from the OS, or from the seed of a seeded run
// (tests, --seed). Lock-free, so every thread may draw.
struct SeedSource {
    std::atomic<uint64_t> state{OsSeed()};
    std::atomic<bool> seeded{false};
};
SeedSource& Seeds() {
    static SeedSource seeds;
    return seeds;
}

bool Contains(const std::vector<int>* values, int v) {
    return values && std::find(values->begin(), values->end(), v) != values->end();
}
}  // namespace

uint64_t MathExtensions::NewSeed() {
    return MixSeed(Seeds().state.fetch_add(kGolden, std::memory_order_relaxed) + kGolden);
}

Random MathExtensions::GetRandom() { return Random(NewSeed()); }

void MathExtensions::SetSeedSource(uint64_t seed) {
    SeedSource& seeds = Seeds();
    seeds.state.store(seed, std::memory_order_relaxed);
    seeds.seeded.store(true, std::memory_order_relaxed);
}

void MathExtensions::ClearSeedSource() {
    // Back to unpredictable seeds without asking the OS again: the OS seed mixed with
    // where the seeded run left the source, so no two unseeded stretches repeat.
    SeedSource& seeds = Seeds();
    const uint64_t left = seeds.state.load(std::memory_order_relaxed);
    seeds.state.store(Random::Mix(OsSeed(), left), std::memory_order_relaxed);
    seeds.seeded.store(false, std::memory_order_relaxed);
}

bool MathExtensions::HasSeedSource() { return Seeds().seeded.load(std::memory_order_relaxed); }

float MathExtensions::Round(float f) {
    const float scaled = f * 100.0f;
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<float>(std::nearbyint(static_cast<double>(scaled)) / 100.0);
}

std::string MathExtensions::SecToString(int sec) {
    if (sec < 0) sec = 0;
    char buf[16] = {};
    std::snprintf(buf, sizeof buf, "%d:%02d", (sec % 3600) / 60, sec % 60);
    return buf;
}

float MathExtensions::GetNearestPointf(float candidate, const std::vector<float>& points) {
    if (points.empty()) return candidate;
    float best = points[0];
    float bestDist = std::fabs(candidate - best);
    for (size_t i = 1; i < points.size(); ++i) {
        const float d = std::fabs(candidate - points[i]);
        if (d < bestDist) {
            bestDist = d;
            best = points[i];
        }
    }
    return best;
}

int MathExtensions::GetNearestPointi(int candidate, const std::vector<int>& points) {
    if (points.empty()) return candidate;
    int best = points[0];
    int64_t bestDist = std::llabs(static_cast<int64_t>(candidate) - best);
    for (size_t i = 1; i < points.size(); ++i) {
        const int64_t d = std::llabs(static_cast<int64_t>(candidate) - points[i]);
        if (d < bestDist) {
            bestDist = d;
            best = points[i];
        }
    }
    return best;
}

float MathExtensions::AngleBetween(float x, float y, float angleOffset) {
    float a = std::atan2(y, x) * 57.29578f + angleOffset;
    if (a < 0.0f) a += 360.0f;
    return std::fmod(a, 360.0f);
}

float MathExtensions::ClampAngle(float angle, float min, float max) {
    if (angle < 0.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return Clamp(angle, min, max);
}

bool MathExtensions::Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

std::vector<int> MathExtensions::GetRandomValue(int min, int max, int count) {
    std::vector<int> values;
    if (count <= 0) return values;
    values.reserve(static_cast<size_t>(count));
    Random rand = GetRandom();
    for (int i = 0; i < count; ++i) values.push_back(rand.Range(min, max));
    return values;
}

std::vector<int> MathExtensions::GetUniqueRandomValue(int min, int max, int count, const std::vector<int>* exception) {
    count = Clamp(count, 0, std::max(max, 0));
    // Never ask for more than the range can give: that would draw for ever.
    int64_t admissible = 0;
    for (int64_t v = min; v < max && admissible < count; ++v)
        if (!Contains(exception, static_cast<int>(v))) ++admissible;
    if (count > admissible) count = static_cast<int>(admissible);

    std::vector<int> values;
    values.reserve(static_cast<size_t>(count));
    Random rand = GetRandom();
    while (static_cast<int>(values.size()) < count) {
        const int v = rand.Range(min, max);
        if (Contains(exception, v) || std::find(values.begin(), values.end(), v) != values.end()) continue;
        values.push_back(v);
    }
    return values;
}

std::vector<int> MathExtensions::GetUniqueRandomValueArr(int min, int max, int count, const std::vector<int>* exception) {
    std::vector<int> arr(static_cast<size_t>(std::max(count, 0)), 0);
    const std::vector<int> values = GetUniqueRandomValue(min, max, count, exception);
    for (size_t i = 0; i < values.size() && i < arr.size(); ++i) arr[i] = values[i];
    return arr;
}

}  // namespace Quillon
