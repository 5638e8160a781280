// Easing curves: sample values, exact ends, the dispatch table and the float-equality rule.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/tween/Easing.h"

using namespace Quillon::Tween;

namespace {

// One check of a curve: its input, the value expected there and how far the result may be off.
struct Sample {
    Easing easing;
    float t;
    float expected;
    // Zero suits curves whose sample comes out exactly in float arithmetic, such as OutQuad at
    // 0.25: 1 - 0.75 * 0.75 = 0.4375. Curves with roots or long constants need a margin.
    float tolerance;  // 0: exact
};

TEST(Easing, SampleValues) {
    // The numbers 25, -1 and 1000 name no curve and return the input unchanged, as Linear does.
    // OutBounce at 0.5 lies on the second arc: 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625.
    const Sample samples[] = {
        {Easing::Linear, 0.37f, 0.37f, 0},
        {static_cast<Easing>(25), 0.37f, 0.37f, 0},
        {static_cast<Easing>(-1), 0.37f, 0.37f, 0},
        {static_cast<Easing>(1000), 0.37f, 0.37f, 0},
        {Easing::OutQuad, 0.25f, 0.4375f, 0},
        {Easing::InOutQuad, 0.25f, 0.125f, 0},
        {Easing::InOutCubic, 0.75f, 0.9375f, 0},
        {Easing::InBack, 0.5f, -0.0877f, 1e-4f},
        {Easing::OutBack, 0.5f, 1.0877f, 1e-4f},
        {Easing::InOutBack, 0.25f, -0.0997f, 1e-4f},
        {Easing::OutBounce, 0.5f, 0.765625f, 0},
        {Easing::OutBounce, 1.0f, 1.0f, 0},
        {Easing::InBounce, 0.0f, 0.0f, 0},
        {Easing::InExpo, 0.0f, 0.0f, 0},
        {Easing::OutExpo, 1.0f, 1.0f, 0},
        {Easing::InOutExpo, 0.5f, 0.5f, 0},
        {Easing::InCirc, 0.5f, 0.1340f, 1e-4f},
        {Easing::OutCirc, 0.5f, 0.8660f, 1e-4f},
        {Easing::InQuad, 2.0f, 4.0f, 0},  // inputs outside [0, 1] are not clamped
        {Easing::OutQuad, -1.0f, -3.0f, 0},
    };
    for (const Sample& s : samples) {
        const float got = CEasings::GetEasing(s.t, s.easing);
        const std::string what = "easing " + std::to_string(static_cast<int>(s.easing)) + " at " + std::to_string(s.t);
        if (s.tolerance == 0) EXPECT_EQ(got, s.expected) << what;
        else EXPECT_NEAR(got, s.expected, s.tolerance) << what;
    }
}

// Back leaves the range from 0 to 1 on purpose, by about a tenth, so code that uses it must accept
// values such as -0.1 and 1.1. The extremes are found by scanning in steps of a thousandth.
TEST(Easing, BackOvershootsAndElasticEnds) {
    float minIn = 1.0f, minAt = 0.0f, maxOut = 0.0f, maxAt = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float k = i / 1000.0f;
        if (Back::In(k) < minIn) minIn = Back::In(k), minAt = k;
        if (Back::Out(k) > maxOut) maxOut = Back::Out(k), maxAt = k;
    }
    EXPECT_NEAR(minIn, -0.1000f, 2e-4f);
    EXPECT_NEAR(minAt, 0.42f, 0.01f);
    EXPECT_NEAR(maxOut, 1.1000f, 2e-4f);
    // Out mirrors In, so its peak lies at 1 - 0.42 = 0.58 and is as high above 1 as the other is
    // below 0.
    EXPECT_NEAR(maxAt, 0.58f, 0.01f);

    // Neighbouring floats in this range are about 2.4e-7 apart, so a float constant has to match
    // exactly to pass.
    EXPECT_NEAR(Back::s2, 2.5949094f, 1e-7f);
    // InOut has no end tests; In and Out are exact at both ends.
    EXPECT_NEAR(Elastic::InOut(0.0f), -0.000488f, 1e-6f);
    EXPECT_NEAR(Elastic::InOut(1.0f), 1.000488f, 1e-6f);
    EXPECT_EQ(Elastic::In(0.0f), 0.0f);
    EXPECT_EQ(Elastic::In(1.0f), 1.0f);
    EXPECT_EQ(Elastic::Out(0.0f), 0.0f);
    EXPECT_EQ(Elastic::Out(1.0f), 1.0f);
}

// The curves with special cases at their ends compare loosely near 1 but strictly near 0. The
// comparison matters because the plain formula misses the ends by about a thousandth.
TEST(Easing, EndTestsUseApproximateFloatEquality) {
    // Only 0 itself counts as 0: a tiny positive input takes the plain formula (~1/1024).
    EXPECT_EQ(Exponential::In(0.0f), 0.0f);
    // The formula is 2^(10 * (k - 1)), which for k close to 0 gives 2^-10. The curve therefore
    // jumps from 0 to about 0.00098 right after its start.
    EXPECT_NEAR(Exponential::In(1e-7f), 1.0f / 1024.0f, 1e-6f);
    EXPECT_NEAR(Exponential::In(1e-30f), 1.0f / 1024.0f, 1e-6f);
    // Within about 1e-6 of 1 counts as 1.
    EXPECT_EQ(Exponential::Out(0.9999995f), 1.0f);
    // An input of 0.999 is too far from 1 to be taken for it, so the plain formula answers and
    // stays just below 1.
    EXPECT_LT(Exponential::Out(0.999f), 1.0f);
    EXPECT_EQ(Exponential::InOut(0.0f), 0.0f);
    EXPECT_EQ(Exponential::InOut(1.0f), 1.0f);
    EXPECT_EQ(Elastic::Out(0.9999995f), 1.0f);
}

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int e = 0; e < kEasingCount; ++e) {
        const Easing easing = static_cast<Easing>(e);
        EXPECT_NEAR(CEasings::GetEasing(0.0f, easing), 0.0f, 1e-6f) << EasingName(easing);
        EXPECT_NEAR(CEasings::GetEasing(1.0f, easing), 1.0f, 1e-6f) << EasingName(easing);
    }
    // The Sinusoidal functions cannot be selected through an Easing value, so they are called
    // directly.
    for (auto fn : {&Sinusoidal::In, &Sinusoidal::Out, &Sinusoidal::InOut}) {
        EXPECT_NEAR(fn(0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(fn(1.0f), 1.0f, 1e-6f);
    }
    EXPECT_NEAR(Sinusoidal::InOut(0.5f), 0.5f, 1e-6f);
}

// The stored numbers select fixed curves: quintic after circular, Bounce before Back.
TEST(Easing, DispatchSelectsTheListedCurve) {
    using Fn = float (*)(float);
    // The position in this table is the number of the Easing value, so the order is part of the
    // check. The empty first slot stands for Linear, which has no function of its own here and
    // returns its input.
    const Fn table[kEasingCount] = {
        nullptr,           &Quadratic::In, &Quadratic::Out,   &Quadratic::InOut, &Cubic::In,       &Cubic::Out,
        &Cubic::InOut,     &Quartic::In,   &Quartic::Out,     &Quartic::InOut,   &Exponential::In, &Exponential::Out,
        &Exponential::InOut, &Circular::In, &Circular::Out,   &Circular::InOut,  &Quintic::In,     &Quintic::Out,
        &Quintic::InOut,   &Bounce::In,    &Bounce::Out,      &Bounce::InOut,    &Back::In,        &Back::Out,
        &Back::InOut,
    };
    const char* names[kEasingCount] = {"Linear",     "InQuad",     "OutQuad",   "InOutQuad",  "InCubic",
                                       "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",   "InOutQuart",
                                       "InExpo",     "OutExpo",    "InOutExpo", "InCirc",     "OutCirc",
                                       "InOutCirc",  "InQuint",    "OutQuint",  "InOutQuint", "InBounce",
                                       "OutBounce",  "InOutBounce", "InBack",   "OutBack",    "InOutBack"};
    for (int e = 0; e < kEasingCount; ++e) {
        const Easing easing = static_cast<Easing>(e);
        EXPECT_STREQ(EasingName(easing), names[e]);
        // Covers -0.1 to 1.1 in hundredths, since inputs a little outside the normal range must
        // also reach the same curve.
        for (int i = -10; i <= 110; ++i) {
            const float t = i / 100.0f;
            const float expected = table[e] ? table[e](t) : t;
            const float got = CEasings::GetEasing(t, easing);
            // Circular curves take the root of a negative number outside their range, for example
            // 1 - 1.1 * 1.1, and yield NaN. NaN is not equal to itself, so EXPECT_EQ would fail
            // even when both sides agree.
            if (std::isnan(expected)) EXPECT_TRUE(std::isnan(got)) << names[e] << " at " << t;
            else EXPECT_EQ(got, expected) << names[e] << " at " << t;
        }
    }
    EXPECT_EQ(EasingName(static_cast<Easing>(25)), nullptr);
}

// The two halves of an InOut curve have to meet at 0.5 without a jump. The input there is exactly
// the boundary, so the check shows that the half chosen for it gives the middle value.
TEST(Easing, InOutHalvesSplitAtTheMiddle) {
    // k2 = 1 takes the second half; Bounce tests k itself against 0.5.
    EXPECT_EQ(Quadratic::InOut(0.5f), 0.5f);
    EXPECT_EQ(Cubic::InOut(0.5f), 0.5f);
    EXPECT_EQ(Quartic::InOut(0.5f), 0.5f);
    EXPECT_EQ(Quintic::InOut(0.5f), 0.5f);
    EXPECT_EQ(Circular::InOut(0.5f), 0.5f);
    EXPECT_EQ(Bounce::InOut(0.5f), 0.5f);
    EXPECT_NEAR(Back::InOut(0.5f), 0.5f, 1e-6f);
    // The four bounce arcs meet their floors at the listed points.
    EXPECT_NEAR(Bounce::Out(1.5f / 2.75f), 0.75f, 1e-6f);
    // At these points the squared term of the arc is zero and only its offset is left: 1 - 1/4, 1
    // - 1/16 and 1 - 1/64. A wrong offset or centre in an arc would show up here.
    EXPECT_NEAR(Bounce::Out(2.25f / 2.75f), 0.9375f, 1e-6f);
    EXPECT_NEAR(Bounce::Out(2.625f / 2.75f), 0.984375f, 1e-6f);
}

}  // namespace
