// Easing curves: map a segment's elapsed fraction (0..1) to how far its value has come.
// All arithmetic in 32-bit floats; curves are not clamped (the Back curves leave [0, 1]).
// Everything is inline: the tween update calls GetEasing once per segment and frame.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

// The tween update inlines its hot steps and keeps the rare ones (a segment or a pass
// ending) out of line, so the common path stays short.
#if defined(__GNUC__)
#define TL_ALWAYS_INLINE [[gnu::always_inline]] inline
// SlowUpdate in CTweenBase carries this mark. Besides staying out of line, the function is treated
// as unlikely to be reached, so its callers are laid out for the case that skips it.
#define TL_COLD [[gnu::noinline, gnu::cold]]
#define TL_NOINLINE [[gnu::noinline]]
#else
// With other compilers only speed may differ. Plain inline must stay in the fallback, because it
// lets a function defined in this header be included from several sources.
#define TL_ALWAYS_INLINE inline
#define TL_COLD
#define TL_NOINLINE
#endif

namespace Quillon::Tween {

// Stored by number in scene data: the numbers must never change.
enum class Easing : int32_t {
    // The numbers also index the table in EasingName, so they must run from 0 without gaps.
    Linear = 0,
    InQuad = 1,
    OutQuad = 2,
    InOutQuad = 3,
    InCubic = 4,
    OutCubic = 5,
    InOutCubic = 6,
    InQuart = 7,
    OutQuart = 8,
    InOutQuart = 9,
    InExpo = 10,
    OutExpo = 11,
    InOutExpo = 12,
    InCirc = 13,
    OutCirc = 14,
    InOutCirc = 15,
    InQuint = 16,
    OutQuint = 17,
    InOutQuint = 18,
    InBounce = 19,
    OutBounce = 20,
    InOutBounce = 21,
    InBack = 22,
    OutBack = 23,
    InOutBack = 24,
};

// One more than the highest number above. A new curve needs this raised, a name at the end of the
// table and a case in GetEasing; without the case it would play as Linear.
inline constexpr int kEasingCount = 25;

// "Linear", "InQuad", ... for 0..24; nullptr for any other number.
inline const char* EasingName(Easing e) {
    // Must stay in the order of the enum's numbers. A surplus name fails to compile, but a
    // forgotten one leaves a null pointer in the last slot.
    static const char* const kNames[kEasingCount] = {
        "Linear",    "InQuad",    "OutQuad",    "InOutQuad",  "InCubic",     "OutCubic",  "InOutCubic",
        "InQuart",   "OutQuart",  "InOutQuart", "InExpo",     "OutExpo",     "InOutExpo", "InCirc",
        "OutCirc",   "InOutCirc", "InQuint",    "OutQuint",   "InOutQuint",  "InBounce",  "OutBounce",
        "InOutBounce", "InBack",  "OutBack",    "InOutBack"};
    // A negative number wraps to a large one, so -1 becomes 4294967295 and the single test below
    // rejects it.
    const uint32_t i = static_cast<uint32_t>(e);
    return i < static_cast<uint32_t>(kEasingCount) ? kNames[i] : nullptr;
}

namespace Detail {
inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;

// Approximate float equality: within a relative 1e-6, or a few subnormals apart.
inline bool Approximately(float a, float b) {
    // The tolerance shrinks with the operands. Near 1 it is about 1e-6, but against 0 it is nearly
    // nothing: 0.00001 does not count as 0. The subnormal term is there for 0 against 0, where the
    // relative part is 0 and the strict comparison would fail.
    const float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}
}  // namespace Detail

// Like the other InOut curves, this one doubles k and joins a half-size In to a half-size Out at
// 0.5. For k = 0.75, k2 is 1.5 and the result is -0.5 * (0.5 * -1.5 - 1) = 0.875.
struct Quadratic {
    static float In(float k) { return k * k; }
    static float Out(float k) { return k * (2.0f - k); }
    static float InOut(float k) {
        const float k2 = k * 2.0f;
        if (k2 < 1.0f) return 0.5f * k2 * k2;
        return -0.5f * ((k2 - 1.0f) * (k2 - 3.0f) - 1.0f);
    }
};

// Out shifts k to j in -1..0. An odd power keeps the minus sign, so adding 1 gives a rise from 0
// to 1. InOut at 0.75 has j = -0.5 and gives 0.5 * (-0.125 + 2) = 0.9375.
struct Cubic {
    static float In(float k) { return k * k * k; }
    static float Out(float k) {
        const float j = k - 1.0f;
        return j * j * j + 1.0f;
    }
    static float InOut(float k) {
        const float k2 = k * 2.0f;
        if (k2 < 1.0f) return 0.5f * k2 * k2 * k2;
        const float j = k2 - 2.0f;
        return 0.5f * (j * j * j + 2.0f);
    }
};

// An even power loses the sign of j, so Out subtracts it from 1 where Cubic and Quintic add, and
// InOut needs the factor -0.5. Out at 0.5 is 1 - 0.0625 = 0.9375.
struct Quartic {
    static float In(float k) { return k * k * k * k; }
    static float Out(float k) {
        const float j = k - 1.0f;
        return 1.0f - j * j * j * j;
    }
    static float InOut(float k) {
        const float k2 = k * 2.0f;
        if (k2 < 1.0f) return 0.5f * k2 * k2 * k2 * k2;
        const float j = k2 - 2.0f;
        return -0.5f * (j * j * j * j - 2.0f);
    }
};

// The power is odd again, so the signs follow Cubic. Out at 0.5 is -0.03125 + 1 = 0.96875.
struct Quintic {
    static float In(float k) { return k * k * k * k * k; }
    static float Out(float k) {
        const float j = k - 1.0f;
        return j * j * j * j * j + 1.0f;
    }
    static float InOut(float k) {
        const float k2 = k * 2.0f;
        if (k2 < 1.0f) return 0.5f * k2 * k2 * k2 * k2 * k2;
        const float j = k2 - 2.0f;
        return 0.5f * (j * j * j * j * j + 2.0f);
    }
};

// In and Out each follow a quarter of a wave, InOut half of one. In at 0.5 is 1 - cos(pi / 4),
// about 0.293.
struct Sinusoidal {
    static float In(float k) { return 1.0f - std::cos(k * Detail::kPi / 2.0f); }
    static float Out(float k) { return std::sin(k * Detail::kPi / 2.0f); }
    static float InOut(float k) { return 0.5f * (1.0f - std::cos(Detail::kPi * k)); }
};

// The powers never reach 0: In would start at 1/1024 and Out would stop at 1023/1024. The end
// tests return the exact value there, so that a finished segment lands on its target. In needs no
// test at 1, since 1024 to the power 0 is already 1.
struct Exponential {
    static float In(float k) { return Detail::Approximately(k, 0.0f) ? 0.0f : std::pow(1024.0f, k - 1.0f); }
    static float Out(float k) { return Detail::Approximately(k, 1.0f) ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * k); }
    static float InOut(float k) {
        if (Detail::Approximately(k, 0.0f)) return 0.0f;
        if (Detail::Approximately(k, 1.0f)) return 1.0f;
        const float k2 = k * 2.0f;
        // For k = 0.25, k2 is 0.5 and the result is 0.5 * 1024^-0.5 = 0.5 / 32 = 0.015625. Both
        // halves give 0.5 at the middle.
        if (k2 < 1.0f) return 0.5f * std::pow(1024.0f, k2 - 1.0f);
        return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (k2 - 1.0f)));
    }
};

// Arcs of a circle: In at 0.6 is 1 - sqrt(0.64) = 0.2. Callers must keep k within 0..1, because In
// beyond 1 and Out below 0 take the root of a negative number and return NaN.
struct Circular {
    static float In(float k) { return 1.0f - std::sqrt(1.0f - k * k); }
    static float Out(float k) {
        const float j = k - 1.0f;
        return std::sqrt(1.0f - j * j);
    }
    static float InOut(float k) {
        const float k2 = k * 2.0f;
        if (k2 < 1.0f) return -0.5f * (std::sqrt(1.0f - k2 * k2) - 1.0f);
        const float j = k2 - 2.0f;
        return 0.5f * (std::sqrt(1.0f - j * j) + 1.0f);
    }
};

struct Elastic {
    static float In(float k) {
        if (Detail::Approximately(k, 0.0f)) return 0.0f;
        if (Detail::Approximately(k, 1.0f)) return 1.0f;
        return -std::pow(2.0f, 10.0f * (k - 1.0f)) * std::sin((k - 1.1f) * Detail::kTwoPi / 0.4f);
    }
    static float Out(float k) {
        if (Detail::Approximately(k, 0.0f)) return 0.0f;
        if (Detail::Approximately(k, 1.0f)) return 1.0f;
        return std::pow(2.0f, -10.0f * k) * std::sin((k - 0.1f) * Detail::kTwoPi / 0.4f) + 1.0f;
    }
    // No end tests: the ends are about 0.000488 off.
    static float InOut(float k) {
        const float k2 = k * 2.0f;
        if (k2 < 1.0f)
            return -0.5f * std::pow(2.0f, 10.0f * (k2 - 1.0f)) * std::sin((k2 - 1.1f) * Detail::kTwoPi / 0.4f);
        return 0.5f * std::pow(2.0f, -10.0f * (k2 - 1.0f)) * std::sin((k2 - 1.1f) * Detail::kTwoPi / 0.4f) + 1.0f;
    }
};

struct Back {
    // Overshoot of In and Out, and of InOut.
    static constexpr float s = 1.70158f;
    // InOut halves each side, which would halve the overshoot too. The larger constant makes up
    // for it: In and InOut both dip to about -0.1.
    static constexpr float s2 = s * 1.525f;

    // Negative until k passes s / (s + 1), about 0.63; at 0.5 it is about -0.088. Out mirrors this
    // and rises above 1 before it settles.
    static float In(float k) { return k * k * ((s + 1.0f) * k - s); }
    static float Out(float k) {
        const float j = k - 1.0f;
        return j * j * ((s + 1.0f) * j + s) + 1.0f;
    }
    static float InOut(float k) {
        const float k2 = k * 2.0f;
        if (k2 < 1.0f) return 0.5f * (k2 * k2 * ((s2 + 1.0f) * k2 - s2));
        const float j = k2 - 2.0f;
        return 0.5f * (j * j * ((s2 + 1.0f) * j + s2) + 2.0f);
    }
};

// Out is made of four parabolas. As 7.5625 is 2.75 squared, each meets its neighbour at exactly 1
// in theory, and the added constants are the low points between the bounces. The tests must stay
// in rising order. For k = 0.5 the second applies: j = -0.125 / 2.75, giving 0.015625 + 0.75 =
// 0.765625.
struct Bounce {
    static float Out(float k) {
        if (k < 1.0f / 2.75f) return 7.5625f * k * k;
        if (k < 2.0f / 2.75f) {
            const float j = k - 1.5f / 2.75f;
            return 7.5625f * j * j + 0.75f;
        }
        if (k < 2.5f / 2.75f) {
            const float j = k - 2.25f / 2.75f;
            return 7.5625f * j * j + 0.9375f;
        }
        const float j = k - 2.625f / 2.75f;
        return 7.5625f * j * j + 0.984375f;
    }
    // Out reversed in both time and value: In at 0.5 is 1 - 0.765625 = 0.234375.
    static float In(float k) { return 1.0f - Out(1.0f - k); }
    // Tests the input itself against 0.5, not the doubled input.
    static float InOut(float k) {
        // In at double speed fills 0..0.5, then Out fills 0.5..1. For k = 0.25 this gives 0.5 * (1
        // - 0.765625), about 0.117; for k = 0.75 the next line gives about 0.883.
        if (k < 0.5f) return 0.5f * (1.0f - Out(1.0f - 2.0f * k));
        return 0.5f * Out(2.0f * k - 1.0f) + 0.5f;
    }
};

class CEasings {
public:
    // Linear, and any number outside 1..24, return t unchanged. Not clamped.
    // Inlined into the tween update: the call would cost as much as a polynomial curve.
    TL_ALWAYS_INLINE static float GetEasing(float t, Easing easeType) {
        // As unsigned, negative numbers are large: one range test sends every number
        // outside 1..24 to the Linear path.
        switch (static_cast<uint32_t>(easeType)) {
            case 0: return t;
            // The labels are cast because the switch runs on the unsigned number, to which a
            // scoped enum does not convert by itself.
            case static_cast<uint32_t>(Easing::InQuad): return Quadratic::In(t);
            case static_cast<uint32_t>(Easing::OutQuad): return Quadratic::Out(t);
            case static_cast<uint32_t>(Easing::InOutQuad): return Quadratic::InOut(t);
            case static_cast<uint32_t>(Easing::InCubic): return Cubic::In(t);
            case static_cast<uint32_t>(Easing::OutCubic): return Cubic::Out(t);
            case static_cast<uint32_t>(Easing::InOutCubic): return Cubic::InOut(t);
            case static_cast<uint32_t>(Easing::InQuart): return Quartic::In(t);
            case static_cast<uint32_t>(Easing::OutQuart): return Quartic::Out(t);
            case static_cast<uint32_t>(Easing::InOutQuart): return Quartic::InOut(t);
            case static_cast<uint32_t>(Easing::InExpo): return Exponential::In(t);
            case static_cast<uint32_t>(Easing::OutExpo): return Exponential::Out(t);
            case static_cast<uint32_t>(Easing::InOutExpo): return Exponential::InOut(t);
            case static_cast<uint32_t>(Easing::InCirc): return Circular::In(t);
            case static_cast<uint32_t>(Easing::OutCirc): return Circular::Out(t);
            case static_cast<uint32_t>(Easing::InOutCirc): return Circular::InOut(t);
            case static_cast<uint32_t>(Easing::InQuint): return Quintic::In(t);
            case static_cast<uint32_t>(Easing::OutQuint): return Quintic::Out(t);
            case static_cast<uint32_t>(Easing::InOutQuint): return Quintic::InOut(t);
            case static_cast<uint32_t>(Easing::InBounce): return Bounce::In(t);
            case static_cast<uint32_t>(Easing::OutBounce): return Bounce::Out(t);
            case static_cast<uint32_t>(Easing::InOutBounce): return Bounce::InOut(t);
            case static_cast<uint32_t>(Easing::InBack): return Back::In(t);
            case static_cast<uint32_t>(Easing::OutBack): return Back::Out(t);
            case static_cast<uint32_t>(Easing::InOutBack): return Back::InOut(t);
            default: return t;
        }
    }
};

}  // namespace Quillon::Tween
