// A small, fast pseudo-random generator (PCG32) with the draws the game needs.
// Header-only so the rules models and the simulator can use it without the framework.
#pragma once
#include <cstdint>

namespace Quillon {

class Random {
public:
    Random() = default;
    explicit Random(uint64_t seed) { Seed(seed); }

    void Seed(uint64_t seed) {
        m_state = 0;
        m_inc = (seed << 1u) | 1u;
        NextU32();
        m_state += seed ^ 0x9E3779B97F4A7C15ull;
        NextU32();
    }

    uint32_t NextU32() {
        const uint64_t old = m_state;
        m_state = old * 6364136223846793005ull + m_inc;
        const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const uint32_t rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

    // Uniform in [min, max); min when the range is empty.
    int Range(int min, int max) {
        if (max <= min) return min;
        const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
        // Lemire's multiply-shift with rejection: unbiased.
        uint64_t m = static_cast<uint64_t>(NextU32()) * span;
        uint32_t low = static_cast<uint32_t>(m);
        if (low < span) {
            const uint32_t threshold = (0u - span) % span;
            while (low < threshold) {
                m = static_cast<uint64_t>(NextU32()) * span;
                low = static_cast<uint32_t>(m);
            }
        }
        return min + static_cast<int>(m >> 32u);
    }

    // Uniform in [0, 1).
    float Value() { return static_cast<float>(NextU32() >> 8u) * (1.0f / 16777216.0f); }

    // Seed for a sub-generator derived from several numbers (e.g. seed, mode, game).
    static uint64_t Mix(uint64_t a, uint64_t b = 0, uint64_t c = 0) {
        uint64_t h = a * 0x9E3779B97F4A7C15ull;
        h ^= (b + 0x632BE59BD9B4E019ull) + (h << 6u) + (h >> 2u);
        h ^= (c + 0x8CB92BA72F3D8DD7ull) + (h << 6u) + (h >> 2u);
        h ^= h >> 31u;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 27u;
        return h;
    }

private:
    uint64_t m_state = 0x853C49E6748FEA9Bull;
    uint64_t m_inc = 0xDA3E39CB94B95BDBull;
};

}  // namespace Quillon
