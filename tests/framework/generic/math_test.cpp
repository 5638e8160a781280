// Number, list and string helpers, and seeded generators that replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "framework/generic/FloatExt.h"
#include "framework/generic/ListExt.h"
#include "framework/generic/MathExtensions.h"
#include "framework/generic/StringExt.h"
#include "platform/Log.h"

using Quillon::ComparisonType;
using Quillon::FloatExt;
using Quillon::ListExt;
using Quillon::MathExtensions;
using Quillon::StringExt;

namespace {

// Leaves no seed source behind for other tests.
struct SeedGuard {
    // Tying the seed to a scope means the destructor clears it even when a failed ASSERT leaves
    // the test early.
    explicit SeedGuard(uint64_t seed) { MathExtensions::SetSeedSource(seed); }
    ~SeedGuard() { MathExtensions::ClearSeedSource(); }
};

// Takes the generator by value, so drawing here does not advance a generator the caller keeps.
// Comparing four draws instead of one makes a chance match between different generators very
// unlikely.
std::vector<uint32_t> Draws(Quillon::Random r, int n = 4) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.NextU32());
    return out;
}

// Round works to two decimals and sends exact halves to the even hundredth. For example 0.125 *
// 100 is 12.5 and goes down to 12, while 0.375 * 100 is 37.5 and goes up to 38. Negative inputs
// mirror this.
TEST(MathExtensions, RoundSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float in, out;
    };
    // Binary-exact inputs where f * 100 is an exact half, and ordinary ones.
    const Case cases[] = {
        {2.345f, 2.34f}, {2.355f, 2.36f}, {0.125f, 0.12f}, {0.375f, 0.38f}, {-0.125f, -0.12f},
        {-0.375f, -0.38f}, {1.006f, 1.01f}, {1.004f, 1.0f}, {0.0f, 0.0f}, {123.456f, 123.46f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(MathExtensions::Round(c.in), c.out) << c.in;
}

// Only minutes and seconds are shown, with seconds padded to two digits. 3725 is one hour, two
// minutes and five seconds, and gives 2:05; a full 3600 falls back to 0:00. Negative input is
// shown as zero.
TEST(MathExtensions, SecToStringDropsWholeHours) {
    struct Case {
        int sec;
        const char* text;
    };
    const Case cases[] = {
        {0, "0:00"}, {9, "0:09"}, {59, "0:59"}, {60, "1:00"}, {125, "2:05"}, {600, "10:00"},
        {3599, "59:59"}, {3600, "0:00"}, {3725, "2:05"}, {-5, "0:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(MathExtensions::SecToString(c.sec), c.text) << c.sec;
}

TEST(MathExtensions, NearestPointPrefersTheEarliestOnTies) {
    // 3 and 7 both lie 2 away from 5, so position in the list decides. The next line swaps them to
    // prove that it is order and not size that wins.
    EXPECT_EQ(MathExtensions::GetNearestPointi(5, {3, 7}), 3);
    EXPECT_EQ(MathExtensions::GetNearestPointi(5, {7, 3}), 7);
    EXPECT_EQ(MathExtensions::GetNearestPointi(5, {10, 4, 6, 5}), 5);
    // The distances are 110, 96 and 106, so -4 wins although it is not the smallest in absolute
    // distance from zero by accident of order: it stands in the middle of the list.
    EXPECT_EQ(MathExtensions::GetNearestPointi(-100, {10, -4, 6}), -4);
    EXPECT_FLOAT_EQ(MathExtensions::GetNearestPointf(0.5f, {0.0f, 1.0f}), 0.0f);
    EXPECT_FLOAT_EQ(MathExtensions::GetNearestPointf(0.6f, {0.0f, 1.0f, 0.7f}), 0.7f);
    // With no candidates the input value itself comes back.
    EXPECT_FLOAT_EQ(MathExtensions::GetNearestPointf(2.0f, {}), 2.0f);
}

// The offset is added to the counter-clockwise angle from the x axis, and the sum is wrapped into
// 0 to 360. So 90 + 300 = 390 becomes 30, 0 - 90 becomes 270, and 270 + 90 = 360 becomes 0.
TEST(MathExtensions, Angles) {
    struct Case {
        float x, y, offset, degrees;
    };
    const Case cases[] = {
        {1, 0, 0, 0}, {0, 1, 0, 90}, {-1, 0, 0, 180}, {0, -1, 0, 270}, {1, 1, 0, 45},
        {1, 0, -90, 270}, {0, 1, 300, 30}, {0, -1, 90, 0},
    };
    // A tolerance is used because the conversion from radians to degrees is not exact in floating
    // point.
    for (const Case& c : cases)
        EXPECT_NEAR(MathExtensions::AngleBetween(c.x, c.y, c.offset), c.degrees, 1e-3f) << c.x << "," << c.y << "+" << c.offset;

    // The angle is wrapped first and clamped afterwards: -30 becomes 330 and fits, 400 becomes 40
    // and fits, while 200 and 5 are already within a turn and are cut to the nearer limit.
    EXPECT_FLOAT_EQ(MathExtensions::ClampAngle(-30, 0, 360), 330);
    EXPECT_FLOAT_EQ(MathExtensions::ClampAngle(400, 0, 90), 40);
    EXPECT_FLOAT_EQ(MathExtensions::ClampAngle(200, 0, 90), 90);
    EXPECT_FLOAT_EQ(MathExtensions::ClampAngle(5, 10, 90), 10);
}

TEST(MathExtensions, SmallHelpers) {
    EXPECT_EQ(MathExtensions::Clamp(5, 0, 3), 3);
    EXPECT_EQ(MathExtensions::Clamp(-1, 0, 3), 0);
    EXPECT_EQ(MathExtensions::Clamp(2, 0, 3), 2);
    // Clamp needs only an ordering, so it works on strings too: m sorts after the upper limit k
    // and is replaced by it.
    EXPECT_EQ(MathExtensions::Clamp(std::string("m"), std::string("a"), std::string("k")), "k");
    EXPECT_EQ(MathExtensions::Flip(4), -4);
    // Both ends belong to the range: 3 and 5 pass, 6 does not.
    EXPECT_TRUE(MathExtensions::IsWithin(3, 3, 5));
    EXPECT_TRUE(MathExtensions::IsWithin(5, 3, 5));
    EXPECT_FALSE(MathExtensions::IsWithin(6, 3, 5));
}

TEST(MathExtensions, RandomValuesStayInTheirHalfOpenRange) {
    const std::vector<int> v = MathExtensions::GetRandomValue(2, 5, 300);
    ASSERT_EQ(v.size(), 300u);
    // The upper bound 5 is excluded. With 300 draws over three values, the chance of one never
    // turning up is negligible, so the set comparison can demand all of them.
    EXPECT_EQ(std::set<int>(v.begin(), v.end()), (std::set<int>{2, 3, 4}));
    EXPECT_TRUE(MathExtensions::GetRandomValue(0, 5, 0).empty());
}

TEST(MathExtensions, UniqueRandomValues) {
    const std::vector<int> except = {1, 3};
    for (int round = 0; round < 20; ++round) {
        // Taking 1 and 3 out of 0 to 5 leaves exactly four values for a count of four, so the set
        // is known although the order is random. Repeating it 20 times gives an excluded or
        // repeated value more chances to show.
        const std::vector<int> v = MathExtensions::GetUniqueRandomValue(0, 6, 4, &except);
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ(std::set<int>(v.begin(), v.end()), (std::set<int>{0, 2, 4, 5}));
    }
    // count is clamped to max first: all of [0, 5).
    std::vector<int> all = MathExtensions::GetUniqueRandomValue(0, 5, 10);
    // The values come in random order, so they are sorted before the comparison.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3, 4}));
    // Asking for more than the exceptions leave gives what there is instead of hanging.
    const std::vector<int> most = {0, 1, 2};
    // Three values are asked for, but 0, 1 and 2 are excluded from 0 to 3, so only 3 is left. A
    // negative count gives an empty list.
    EXPECT_EQ(MathExtensions::GetUniqueRandomValue(0, 4, 3, &most), (std::vector<int>{3}));
    EXPECT_TRUE(MathExtensions::GetUniqueRandomValue(0, 4, -2).empty());

    // The array form keeps its length; entries past the values stay 0.
    const std::vector<int> arr = MathExtensions::GetUniqueRandomValueArr(7, 9, 4);
    ASSERT_EQ(arr.size(), 4u);
    // The range from 7 up to but not including 9 holds two values, which fill the first two of
    // four entries in either order.
    EXPECT_EQ(std::set<int>(arr.begin(), arr.begin() + 2), (std::set<int>{7, 8}));
    EXPECT_EQ(arr[2], 0);
    EXPECT_EQ(arr[3], 0);
}

TEST(MathExtensions, UnseededSeedsNeverRepeatTheSeededRun) {
    std::set<uint64_t> seeds;
    {
        // The guard ends with this inner block, so the second loop below runs without a seed
        // source.
        SeedGuard seed(99);
        for (int i = 0; i < 1000; ++i) seeds.insert(MathExtensions::NewSeed());
    }
    // After the seeded run the source goes on from the OS seed, not from 99 again.
    for (int i = 0; i < 1000; ++i) seeds.insert(MathExtensions::NewSeed());
    // A set drops repeats, so 2000 entries mean that none of the seeds occurred twice, within
    // either run or across them.
    EXPECT_EQ(seeds.size(), 2000u);
}

TEST(MathExtensions, SeededGeneratorsReplayAndDifferFromEachOther) {
    std::vector<uint32_t> first, second;
    std::vector<int> shuffled;
    {
        SeedGuard seed(1234);
        EXPECT_TRUE(MathExtensions::HasSeedSource());
        // The order of calls is part of the replay: each GetRandom takes its seed in turn from the
        // source, so the same calls must follow in the same order further down.
        first = Draws(MathExtensions::GetRandom());
        second = Draws(MathExtensions::GetRandom());
        shuffled = {1, 2, 3, 4, 5, 6, 7, 8};
        // Shuffle without a generator also depends on the seed source, which is why the same list
        // shuffled third under the same seed comes out alike below.
        ListExt::Shuffle(shuffled);
    }
    EXPECT_FALSE(MathExtensions::HasSeedSource());
    EXPECT_NE(first, second);  // each caller gets its own generator
    {
        SeedGuard seed(1234);
        EXPECT_EQ(Draws(MathExtensions::GetRandom()), first);
        EXPECT_EQ(Draws(MathExtensions::GetRandom()), second);
        std::vector<int> again = {1, 2, 3, 4, 5, 6, 7, 8};
        ListExt::Shuffle(again);
        EXPECT_EQ(again, shuffled);
    }
    {
        SeedGuard other(1235);
        EXPECT_NE(Draws(MathExtensions::GetRandom()), first);
    }
    // Unseeded generators are independent too.
    EXPECT_NE(Draws(MathExtensions::GetRandom()), Draws(MathExtensions::GetRandom()));
}

TEST(ListExt, ShuffleIsAPermutationThatReachesEveryOrder) {
    // A fixed seed makes the outcome the same on every run. One generator is kept for the whole
    // loop, because creating it anew with 99 each time would repeat a single order.
    Quillon::Random rand(99);
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 600; ++i) {
        std::vector<int> v = {1, 2, 3};
        ListExt::Shuffle(v, rand);
        std::vector<int> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        // The sorted copy proves that no element was lost or doubled, while the unsorted one is
        // what goes into seen.
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        seen.insert(v);
    }
    // Three elements have 3 * 2 * 1 = 6 orders, and 600 shuffles average about 100 for each.
    EXPECT_EQ(seen.size(), 6u);
    std::vector<int> one = {42};
    ListExt::Shuffle(one);
    EXPECT_EQ(one, (std::vector<int>{42}));
    std::vector<int> none;
    ListExt::Shuffle(none);
    EXPECT_TRUE(none.empty());
}

TEST(ListExt, ComparisonsAndLookups) {
    using V = std::vector<int>;
    // IsEqual is strict about order and length, unlike IsContain below.
    EXPECT_TRUE(ListExt::IsEqual(V{1, 2}, V{1, 2}));
    EXPECT_FALSE(ListExt::IsEqual(V{1, 2}, V{2, 1}));
    EXPECT_FALSE(ListExt::IsEqual(V{1, 2}, V{1, 2, 3}));

    struct Case {
        V a, b;
        bool sameSize, expected;
    };
    // The question is whether every element of b occurs in a. With sameSize the lengths must match
    // too, so {3, 1} within {1, 2, 3} passes without the flag and fails with it. An empty b is
    // contained in anything tested.
    const Case cases[] = {
        {{1, 2, 3}, {3, 1}, false, true},
        {{1, 2, 3}, {3, 1}, true, false},
        {{1, 2, 3}, {3, 2, 1}, true, true},
        {{1, 2, 3}, {4}, false, false},
        {{1, 2}, {}, false, true},
        {{1, 1, 2}, {2, 2, 2}, true, true},  // containment, not a multiset match
    };
    for (const Case& c : cases) EXPECT_EQ(ListExt::IsContain(c.a, c.b, c.sameSize), c.expected);

    V list = {1, 2, 3};
    ListExt::Swap(list, 0, 2);
    EXPECT_EQ(list, (V{3, 2, 1}));
    // The list has three elements, so index 3 is one past the end and is reported by an exception.
    EXPECT_THROW(ListExt::Swap(list, 0, 3), std::out_of_range);

    int a = 1, b = 2;
    // Returns the first entry that is not null, or null when there is none.
    EXPECT_EQ(ListExt::GetNullable(std::vector<int*>{nullptr, &a, &b}), &a);
    EXPECT_EQ(ListExt::GetNullable(std::vector<int*>{nullptr, nullptr}), nullptr);
}

TEST(StringExt, MatchesTable) {
    struct Case {
        const char* lhs;
        const char* rhs;
        ComparisonType type;
        bool expected;
    };
    // Match ignores case and NotEqual gives its opposite, so Hide and hide are not unequal.
    // Contain, StartsWith and EndsWith do respect case. A value outside the enum, made here by a
    // cast, yields false.
    const Case cases[] = {
        {"tw_Show", "TW_SHOW", ComparisonType::Match, true},
        {"", "", ComparisonType::Match, false},
        {"a", "", ComparisonType::Match, false},
        {"abc", "abcd", ComparisonType::Match, false},
        {"", "", ComparisonType::NotEqual, true},
        {"Hide", "hide", ComparisonType::NotEqual, false},
        {"tw_show_all", "show", ComparisonType::Contain, true},
        {"tw_show_all", "SHOW", ComparisonType::Contain, false},
        {"tw_show", "tw_", ComparisonType::StartsWith, true},
        {"tw_show", "TW_", ComparisonType::StartsWith, false},
        {"tw_show", "show", ComparisonType::EndsWith, true},
        {"tw_show", "Show", ComparisonType::EndsWith, false},
        {"x", "x", static_cast<ComparisonType>(9), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringExt::Matches(c.lhs, c.rhs, c.type), c.expected) << c.lhs << " ~ " << c.rhs << " " << int(c.type);
    EXPECT_TRUE(StringExt::IsEqual("End", "eND"));
    EXPECT_FALSE(StringExt::IsEqual("", ""));
}

TEST(FloatExt, ReadsStoredArraysAndLogsShortOnes) {
    const float v[] = {1.5f, -2.0f};
    EXPECT_EQ(FloatExt::ToVector2(v), (Platform::Vector2{1.5f, -2.0f}));
    const float c[] = {0.1f, 0.2f, 0.3f, 0.4f};
    EXPECT_EQ(FloatExt::ToColor(c), (Platform::Color{0.1f, 0.2f, 0.3f, 0.4f}));

    std::vector<std::string> errors;
    // The sink collects log lines in errors, which it captures by reference. It must therefore be
    // replaced before errors goes out of scope; SetSink hands back the previous sink for that
    // purpose.
    auto old = Platform::Log::SetSink([&](Platform::LogLevel, std::string_view line) { errors.emplace_back(line); });
    const float shortColor[] = {1, 1};
    // Only two of four values are present: they fill the first two channels, the others stay 0,
    // and one line is logged.
    const Platform::Color got = FloatExt::ToColor(shortColor);
    Platform::Log::SetSink(old);
    EXPECT_EQ(got, (Platform::Color{1, 1, 0, 0}));
    EXPECT_EQ(errors, (std::vector<std::string>{"float ext : colour needs 4 values, got 2"}));
}

}  // namespace
