// The timing of a tween: a duration range and a delay range.
#pragma once
#include "framework/generic/RangeData.h"

namespace Quillon {

struct TimeData {
    RangeData m_duration;
    RangeData m_delay;

    TimeData() = default;
    explicit TimeData(float duration) : m_duration(duration), m_delay(0.0f) {}
    TimeData(float duration, float delay) : m_duration(duration), m_delay(delay) {}
    explicit TimeData(const RangeData& duration) : m_duration(duration), m_delay(0.0f) {}
    TimeData(const RangeData& duration, const RangeData& delay) : m_duration(duration), m_delay(delay) {}
};

}  // namespace Quillon
