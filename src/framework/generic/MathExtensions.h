// Number helpers and the source of every random generator in the game.
//
// GetRandom() hands each caller a fresh generator whose seed comes from one
// process-wide source: seeded once from the OS on first use, or from SetSeedSource()
// in a seeded run, which then replays exactly. Handing out a seed is one atomic add and
// a mixing step, so building thousands of generators at a scene's start costs nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/generic/Random.h"

namespace Quillon {

class MathExtensions {
public:
    static Random GetRandom();
    // The next seed of the process-wide source, for a generator made elsewhere.
    static uint64_t NewSeed();
    static void SetSeedSource(uint64_t seed);
    static void ClearSeedSource();
    static bool HasSeedSource();

    // lower if val is below lower, val if not above upper, else upper.
    template <class T>
    static T Clamp(const T& val, const T& lower, const T& upper) {
        if (val < lower) return lower;
        if (!(upper < val)) return val;
        return upper;
    }

    // Two decimals; exact halves of the hundredths go to the even neighbour.
    static float Round(float f);
    // "m:ss" of the seconds within the hour; negative counts show 0:00.
    static std::string SecToString(int sec);
    // The element nearest to candidate, the earliest on ties; candidate itself when empty.
    static float GetNearestPointf(float candidate, const std::vector<float>& points);
    static int GetNearestPointi(int candidate, const std::vector<int>& points);
    // Direction of (x, y) in degrees plus offset, in [0, 360) for offsets above -360.
    static float AngleBetween(float x, float y, float angleOffset);
    static float ClampAngle(float angle, float min, float max);
    static int Flip(int i) { return -i; }
    static bool IsWithin(int val, int lower, int upper) { return lower <= val && val <= upper; }
    // Within the platform's float tolerance.
    static bool Approximately(float a, float b);

    // count values uniform in [min, max), repeats allowed.
    static std::vector<int> GetRandomValue(int min, int max, int count);
    // Distinct values uniform in [min, max), none in exception, in draw order. count is
    // clamped to [0, max] and then to the number of admissible values.
    static std::vector<int> GetUniqueRandomValue(int min, int max, int count,
                                                 const std::vector<int>* exception = nullptr);
    // An array of length count holding GetUniqueRandomValue's values; the rest stay 0.
    static std::vector<int> GetUniqueRandomValueArr(int min, int max, int count,
                                                    const std::vector<int>* exception = nullptr);
};

}  // namespace Quillon
