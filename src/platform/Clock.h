// The wall clock, for the few places that read the date.
//
// Real by default. A simulated clock (seeded runs, tests) starts at a fixed date and
// moves only when the app advances it with each frame's dt, so a run replays exactly.
#pragma once
#include <cstdint>

namespace Platform {

class Clock {
public:
    // 2024-01-01 00:00:00 UTC.
    static constexpr int64_t kSimulatedStart = 1704067200;

    Clock() = default;  // real
    static Clock Simulated(int64_t startSeconds = kSimulatedStart);

    bool IsSimulated() const { return m_simulated; }
    // Seconds since 1970-01-01 UTC.
    int64_t NowSeconds() const;
    // The same with the fraction of a second.
    double Now() const;
    // Moves a simulated clock on by dt seconds; the real clock ignores it.
    void Advance(double dt);

private:
    bool m_simulated = false;
    int64_t m_startSeconds = kSimulatedStart;
    double m_elapsed = 0.0;  // seconds advanced since the start
};

}  // namespace Platform
