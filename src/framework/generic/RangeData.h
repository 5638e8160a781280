// A float range [min, max] that tween timings draw from.
#pragma once

namespace Quillon {

struct RangeData {
    float m_min = 0.0f;
    float m_max = 0.0f;
    bool m_hasClamped = false;

    RangeData() = default;
    explicit RangeData(float def) : m_min(def), m_max(def) {}
    RangeData(float min, float max) : m_min(min), m_max(max) {}

    // Only the first call has an effect: min into [0, 1000], then max into [min, 1000].
    void Clamp();
    // Clamps, then max when the ends are (nearly) equal, else a uniform draw in
    // [min, max) from a fresh generator.
    float GetRand();
};

}  // namespace Quillon
