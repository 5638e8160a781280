// A frame-stepped timer: advanced by the dt of the owner's update, never by a clock.
#pragma once

namespace Quillon::Chrono {

struct TimerData {
    float Max = 0.0f;         // seconds
    float Cur = 0.0f;         // elapsed seconds
    float Multiplier = 1.0f;  // factor applied to every step

    TimerData() = default;
    explicit TimerData(float max) : Max(max) {}
    TimerData(float max, float multiplier) : Max(max), Multiplier(multiplier) {}
};

class Timer {
public:
    explicit Timer(float max) : m_data(max) {}
    explicit Timer(int max) : m_data(static_cast<float>(max)) {}
    // Copies the record; the caller's record is not shared.
    explicit Timer(const TimerData& data) : m_data(data) {}

    // True while running; false from the step that takes Cur past Max, and on every
    // later step (Cur keeps growing), so callers act on the first false.
    bool UpdateTimer(float dT) {
        m_data.Cur += m_data.Multiplier * dT;
        return m_data.Cur <= m_data.Max;
    }
    void Reset() { m_data.Cur = 0.0f; }
    // Gives time back: Cur shrinks by time, kept within [0, Max].
    void Add(float time) {
        float cur = m_data.Cur - time;
        if (cur < 0.0f) cur = 0.0f;
        if (cur > m_data.Max) cur = m_data.Max;
        m_data.Cur = cur;
    }
    // Takes time away: Cur grows by time, kept within [0, Max].
    void Substract(float time) { Add(-time); }

    float GetCurrentTime() const { return m_data.Cur; }
    // Time left; negative after expiry.
    float GetDeltaTime() const { return m_data.Max - m_data.Cur; }
    // Cur / Max; a zero-length timer counts as complete rather than dividing by zero.
    float GetPercentage() const { return m_data.Max > 0.0f ? m_data.Cur / m_data.Max : 1.0f; }

    const TimerData& Data() const { return m_data; }
    TimerData& Data() { return m_data; }

private:
    TimerData m_data;
};

}  // namespace Quillon::Chrono
