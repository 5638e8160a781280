// Wall-clock time since Start (diagnostics only: play time is stepped, never read).
#pragma once
#include <chrono>

namespace Quillon::Generic {

class CStopWatch {
public:
    using Clock = std::chrono::system_clock;

    void Start() { m_now = Clock::now(); }
    Clock::duration ElapsedTime() const { return Clock::now() - m_now; }

private:
    Clock::time_point m_now = Clock::now();
};

}  // namespace Quillon::Generic
