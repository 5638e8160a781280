/*
 * Time comes from the system clock or, once Simulated has set its flag, from a fixed start plus
 * the sum of the steps Advance accepted.
 */
#include "platform/Clock.h"

#include <chrono>
#include <cmath>

namespace Platform {

Clock Clock::Simulated(int64_t startSeconds) {
    Clock c;
    c.m_simulated = true;
    c.m_startSeconds = startSeconds;
    return c;
}

double Clock::Now() const {
    if (m_simulated) return static_cast<double>(m_startSeconds) + m_elapsed;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::NowSeconds() const {
    // Whole seconds drop the fraction that Now keeps: start 100 with 2.7 elapsed gives 102 here
    // and 102.7 there.
    if (m_simulated) return m_startSeconds + static_cast<int64_t>(std::floor(m_elapsed));
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::Advance(double dt) {
    // A negative or broken frame time must not move the date backwards.
    if (m_simulated && std::isfinite(dt) && dt > 0.0) m_elapsed += dt;
}

}  // namespace Platform
