/*
 * Clamps a range once, in place, then draws from it with a generator made for that draw.
 */
#include "framework/generic/RangeData.h"

#include "framework/generic/MathExtensions.h"

namespace Quillon {

void RangeData::Clamp() {
    if (m_hasClamped) return;
    m_min = MathExtensions::Clamp(m_min, 0.0f, 1000.0f);
    // Uses the new m_min, so (5, 2) becomes (5, 5).
    m_max = MathExtensions::Clamp(m_max, m_min, 1000.0f);
    m_hasClamped = true;
}

float RangeData::GetRand() {
    Clamp();
    if (MathExtensions::Approximately(m_min, m_max)) return m_max;
    Random rand = MathExtensions::GetRandom();
    return m_min + rand.Value() * (m_max - m_min);
}

}  // namespace Quillon
