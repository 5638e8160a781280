// Number helpers and the source of every random generator in the game.
//
// GetRandom() hands each caller a fresh generator. Normally its seed comes from a new
// unique id; once SetSeedSource() was called every seed is drawn from that one source,
// so a seeded run replays exactly.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "framework/generic/Random.h"

namespace Quillon {

class MathExtensions {
public:
    static Random GetRandom();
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
