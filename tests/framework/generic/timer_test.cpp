// Timers at their limits, tween ranges, bounded counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/generic/CapacityData.h"
#include "framework/generic/MathExtensions.h"
#include "framework/generic/RangeData.h"
#include "framework/generic/TimeData.h"
#include "framework/generic/Timer.h"

using Quillon::CapacityData;
using Quillon::RangeData;
using Quillon::TimeData;
using Quillon::Chrono::Timer;
using Quillon::Chrono::TimerData;

namespace {

// Runs timers, random ranges and bounded counters up to and past their limits. Most tests are
// tables of small cases with the numbers worked out beforehand, each case building a fresh object
// so that elapsed time or clamping cannot carry over. Timer and range state changes with use:
// UpdateTimer accumulates time, and the first draw from a range clamps its ends for good. The
// order of calls inside a test is therefore part of what it checks.
struct TimerCase {
    const char* name;
    TimerData data;
    float step;
    std::vector<bool> running;  // UpdateTimer results, one per step
};

TEST(Timer, StepsTable) {
    // A timer runs until elapsed time is greater than max, not equal to it. Steps of 0.5 against
    // 1.0 give 0.5, 1.0, 1.5, so the third is the first to fail. With multiplier 2, steps of 0.25
    // count as 0.5 and expire at the same third step.
    const TimerCase cases[] = {
        {"elapsed exactly max is still running", TimerData(1.0f), 0.5f, {true, true, false, false}},
        {"multiplier 2 expires in half the time", TimerData(1.0f, 2.0f), 0.25f, {true, true, false}},
        {"zero length runs while no time passes", TimerData(0.0f), 0.0f, {true, true}},
        {"zero length expires on the first real step", TimerData(0.0f), 0.1f, {false, false}},
        {"multiplier 0 never expires", TimerData(1.0f, 0.0f), 10.0f, {true, true, true}},
        {"one big step past max", TimerData(2.0f), 5.0f, {false}},
    };
    for (const TimerCase& c : cases) {
        Timer t(c.data);
        std::vector<bool> got;
        for (size_t i = 0; i < c.running.size(); ++i) got.push_back(t.UpdateTimer(c.step));
        EXPECT_EQ(got, c.running) << c.name;
    }
}

TEST(Timer, ExpiredTimerKeepsCountingAndResetStartsOver) {
    Timer t(3);  // integer seconds
    EXPECT_FLOAT_EQ(t.Data().Max, 3.0f);
    EXPECT_TRUE(t.UpdateTimer(2.0f));
    EXPECT_FLOAT_EQ(t.GetPercentage(), 2.0f / 3.0f);
    // Elapsed time is not capped at max: 2 + 2 = 4 against a max of 3, which leaves 3 - 4 = -1 as
    // the remaining time.
    EXPECT_FALSE(t.UpdateTimer(2.0f));
    EXPECT_FLOAT_EQ(t.GetCurrentTime(), 4.0f);
    EXPECT_FLOAT_EQ(t.GetDeltaTime(), -1.0f);  // negative after expiry
    t.Reset();
    EXPECT_FLOAT_EQ(t.GetCurrentTime(), 0.0f);
    EXPECT_TRUE(t.UpdateTimer(1.0f));
}

// Add gives time back and so lowers the elapsed value; Substract raises it. The result is held
// between 0 and max: 3 - 5 would be -2 and becomes 0, and 3 + 5 = 8 against a max of 4 becomes 4.
TEST(Timer, AddAndSubstractStayWithinZeroAndMax) {
    struct Case {
        float max, cur;
        bool add;  // Add or Substract
        float amount, expected;
    };
    const Case cases[] = {
        {10, 3, true, 5, 0},     // gives back more than elapsed
        {4, 3, false, 5, 4},     // takes more than is left
        {10, 3, true, 1, 2},
        {10, 3, false, 1, 4},
        {10, 3, true, -2, 5},    // a negative Add is a Substract
        {2, 5, true, 1, 2},      // an expired timer is brought back within max
    };
    for (const Case& c : cases) {
        TimerData d(c.max);
        // Elapsed time is set on the record before the timer is built, because the timer works on
        // its own copy.
        d.Cur = c.cur;
        Timer t(d);
        if (c.add) t.Add(c.amount);
        else t.Substract(c.amount);
        EXPECT_FLOAT_EQ(t.GetCurrentTime(), c.expected) << "max " << c.max << " cur " << c.cur << (c.add ? " add " : " sub ") << c.amount;
    }
}

TEST(Timer, CopiesTheCallersRecord) {
    TimerData d(1.0f);
    Timer t(d);
    t.UpdateTimer(0.5f);
    EXPECT_FLOAT_EQ(d.Cur, 0.0f);
    EXPECT_FLOAT_EQ(Timer(TimerData(0.0f)).GetPercentage(), 1.0f);  // no division by zero
}

// Both ends are held to 0 to 1000, and max is never left below min. So 1200 to 1500 collapses to
// 1000, and 5 to 2 becomes 5 to 5.
TEST(RangeData, ClampsOnceOnFirstUse) {
    struct Case {
        float min, max, clampedMin, clampedMax;
    };
    const Case cases[] = {
        {1200, 1500, 1000, 1000},
        {5, 2, 5, 5},
        {-3, 2, 0, 2},
        {-3, -1, 0, 0},
        {0.5f, 0.5f, 0.5f, 0.5f},
        {10, 2000, 10, 1000},
    };
    for (const Case& c : cases) {
        RangeData r(c.min, c.max);
        EXPECT_FALSE(r.m_hasClamped);
        // The constructor stores the ends unchanged; it is the first GetRand that clamps them and
        // sets the flag.
        const float v = r.GetRand();
        EXPECT_TRUE(r.m_hasClamped);
        EXPECT_FLOAT_EQ(r.m_min, c.clampedMin) << c.min << ".." << c.max;
        EXPECT_FLOAT_EQ(r.m_max, c.clampedMax) << c.min << ".." << c.max;
        // Equal ends give that one value. Otherwise the upper end is excluded, so the two
        // situations need different checks.
        if (c.clampedMin == c.clampedMax) {
            EXPECT_FLOAT_EQ(v, c.clampedMax);
        } else {
            EXPECT_GE(v, c.clampedMin);
            EXPECT_LT(v, c.clampedMax);
        }
    }
    // Later clamps change nothing, even after the ends were moved out of bounds.
    RangeData r(1200, 1500);
    r.Clamp();
    // Clamping again would pull both ends down to 1000. The flag set by the first Clamp prevents
    // it, and the draw returns 2000.
    r.m_min = r.m_max = 2000;
    r.Clamp();
    EXPECT_FLOAT_EQ(r.GetRand(), 2000);
}

TEST(RangeData, DrawsSpreadOverTheRange) {
    // With a fixed seed the 200 draws are the same on every run, so the spread checks below cannot
    // fail now and then by chance.
    Quillon::MathExtensions::SetSeedSource(7);
    RangeData r(1, 3);
    // Each starts at the opposite end of the range, so the first draw already replaces them.
    float lo = 3, hi = 1;
    for (int i = 0; i < 200; ++i) {
        const float v = r.GetRand();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    Quillon::MathExtensions::ClearSeedSource();
    EXPECT_GE(lo, 1.0f);
    EXPECT_LT(hi, 3.0f);
    // Each margin of 0.2 is a tenth of the range, where about 20 of 200 even draws would land.
    EXPECT_LT(lo, 1.2f);
    EXPECT_GT(hi, 2.8f);
}

// A plain number becomes a range with equal ends, and a delay that is not given becomes 0 to 0.
TEST(TimeData, ConstructorsMakeTheRanges) {
    const TimeData a(0.4f);
    EXPECT_EQ(a.m_duration.m_min, 0.4f);
    EXPECT_EQ(a.m_duration.m_max, 0.4f);
    EXPECT_EQ(a.m_delay.m_min, 0.0f);
    EXPECT_EQ(a.m_delay.m_max, 0.0f);
    const TimeData b(0.4f, 0.1f);
    EXPECT_EQ(b.m_delay.m_min, 0.1f);
    EXPECT_EQ(b.m_delay.m_max, 0.1f);
    const TimeData c(RangeData(1, 2), RangeData(3, 4));
    EXPECT_EQ(c.m_duration.m_max, 2.0f);
    EXPECT_EQ(c.m_delay.m_min, 3.0f);
    EXPECT_EQ(TimeData(RangeData(1, 2)).m_delay.m_max, 0.0f);
}

// Add and Remove return whether the counter moved. At a bound they return false and leave Cur as
// it was.
TEST(CapacityData, BoundedAddAndRemove) {
    CapacityData c(2);
    EXPECT_FALSE(c.IsAny());
    EXPECT_FALSE(c.Remove());  // on 0
    EXPECT_EQ(c.Cur, 0);
    EXPECT_TRUE(c.Add());
    EXPECT_TRUE(c.IsAny());
    EXPECT_TRUE(c.Add());
    EXPECT_TRUE(c.IsFull());
    EXPECT_FALSE(c.Add());
    EXPECT_EQ(c.Cur, 2);
    EXPECT_TRUE(c.Remove());
    EXPECT_TRUE(c.Remove());
    EXPECT_FALSE(c.Remove());
    EXPECT_EQ(c.Cur, 0);

    // A counter made over its bound does not grow further.
    CapacityData over(2, 5);
    EXPECT_FALSE(over.Add());
    // The starting value 5 is above the max of 2, and it is neither raised nor pulled down to the
    // bound.
    EXPECT_EQ(over.Cur, 5);
}

TEST(CapacityData, ResetRestoresTheStartingValue) {
    CapacityData c(5, 3);
    c.Add();
    // c went from 3 to 4, and the copy takes 4 as its own starting value. After two removals it
    // resets from 2 to 4, while c still resets to 3.
    CapacityData copy(c);  // starts from c's current value
    EXPECT_EQ(copy.Max, 5);
    EXPECT_EQ(copy.Cur, 4);
    copy.Remove();
    copy.Remove();
    copy.Reset();
    EXPECT_EQ(copy.Cur, 4);
    c.Reset();
    EXPECT_EQ(c.Cur, 3);
    // Without a second argument the counter starts at 0, and Reset returns there.
    CapacityData zero(3);
    zero.Add();
    zero.Reset();
    EXPECT_EQ(zero.Cur, 0);
}

}  // namespace
