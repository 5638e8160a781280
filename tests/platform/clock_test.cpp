// The wall clock: real, or simulated and moved only by frame time.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "platform/Clock.h"

using Platform::Clock;

TEST(Clock, SimulatedStartsAtTheFixedDateAndMovesWithFrames) {
    Clock clock = Clock::Simulated();
    EXPECT_TRUE(clock.IsSimulated());
    EXPECT_EQ(clock.NowSeconds(), Clock::kSimulatedStart);
    for (int i = 0; i < 59; ++i) clock.Advance(1.0 / 60.0);
    // 59 / 60 is about 0.983, and NowSeconds drops the fraction.
    EXPECT_EQ(clock.NowSeconds(), Clock::kSimulatedStart);  // not yet a whole second
    // The extra nanosecond makes up for rounding: sixty additions of 1/60 may stop just below 1.0,
    // which would still read as the old second.
    clock.Advance(1.0 / 60.0 + 1e-9);
    EXPECT_EQ(clock.NowSeconds(), Clock::kSimulatedStart + 1);
    EXPECT_NEAR(clock.Now(), double(Clock::kSimulatedStart) + 1.0, 1e-6);

    // Broken frame times never move the date back.
    clock.Advance(-5.0);
    // A single NaN added to the running time would turn it into NaN for good, so it has to be
    // dropped, not summed.
    clock.Advance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(clock.NowSeconds(), Clock::kSimulatedStart + 1);
}

TEST(Clock, SimulatedHoldsDatesPast2038) {
    Clock clock = Clock::Simulated(int64_t{4102444800});  // 2100-01-01
    clock.Advance(86400.0);
    EXPECT_EQ(clock.NowSeconds(), int64_t{4102444800} + 86400);
}

TEST(Clock, RealFollowsTheSystemAndIgnoresAdvance) {
    // Bracketed by the clock's own source: std::time may read a coarser clock that
    // still shows the previous second when this one has already turned.
    const auto systemSeconds = [] {
        using namespace std::chrono;
        return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    };
    Clock clock;
    EXPECT_FALSE(clock.IsSimulated());
    const int64_t before = systemSeconds();
    clock.Advance(3600.0);
    const int64_t now = clock.NowSeconds();
    const int64_t after = systemSeconds();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    // Now() is the same clock with its fraction.
    EXPECT_NEAR(clock.Now(), static_cast<double>(now), 2.0);
}
