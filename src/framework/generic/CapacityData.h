// A bounded counter in [0, Max] that remembers the value Reset() restores.
#pragma once

namespace Quillon {

class CapacityData {
public:
    int Max = 0;
    int Cur = 0;

    explicit CapacityData(int max) : Max(max) {}
    CapacityData(int max, int cur) : Max(max), Cur(cur), m_initCur(cur) {}
    // Takes the other's Max, and its Cur as both Cur and the reset value.
    CapacityData(const CapacityData& other) : Max(other.Max), Cur(other.Cur), m_initCur(other.Cur) {}
    CapacityData& operator=(const CapacityData& other) {
        Max = other.Max;
        Cur = other.Cur;
        m_initCur = other.Cur;
        return *this;
    }

    bool IsAny() const { return Cur > 0; }
    // At or over Max (a counter made over its bound is full, never grows further).
    bool IsFull() const { return Cur >= Max; }
    bool Add() {
        if (Cur >= Max) return false;
        ++Cur;
        return true;
    }
    // True when there was something to remove; never goes below 0.
    bool Remove() {
        const bool had = Cur >= 1;
        Cur = Cur - 1 > 0 ? Cur - 1 : 0;
        return had;
    }
    void Reset() { Cur = m_initCur; }
    int InitCur() const { return m_initCur; }

private:
    int m_initCur = 0;
};

}  // namespace Quillon
