// What a submission's fields must be before anything is decoded: names, player ids,
// nesting; and the rate limiter's buckets.
#include <gtest/gtest.h>

#include "Checks.h"
#include "RateLimiter.h"
#include "ScoreServer.h"
#include "platform/JsonRecord.h"

namespace {

TEST(ScoreChecks, NamesArePrintableUtf8OfBoundedLength) {
    struct Case {
        std::string name;
        bool ok;
    };
    const Case cases[] = {
        {"Ana", true},
        {"Zoë Ångström", true},
        {"\xd8\xb3\xd8\xa7\xd8\xb1\xd8\xa9", true},           // Arabic
        {"\xe6\x98\x8e\xe6\x97\xa5", true},                   // CJK
        {std::string(24, 'x'), true},
        {std::string(25, 'x'), false},                         // too many characters
        {"", false},
        {"   ", false},                                        // nothing visible
        {"tab\there", false},                                  // C0 control
        {"new\nline", false},
        {std::string("nul\0x", 5), false},
        {"bell\x07", false},
        {"del\x7f", false},
        {"c1\xc2\x85", false},                                 // NEL
        {"bidi\xe2\x80\xae", false},                           // right-to-left override
        {"zero\xe2\x80\x8bwidth", false},
        {"bad\xff", false},                                    // not UTF-8
        {"over\xc0\xaf", false},                               // overlong
        {"sur\xed\xa0\x80", false},                            // a surrogate
        {"cut\xe6\x98", false},                                // cut short
    };
    for (const Case& c : cases) EXPECT_EQ(Scores::IsPrintableName(c.name), c.ok) << c.name;
}

TEST(ScoreChecks, PlayerIdsAndNesting) {
    EXPECT_TRUE(Scores::IsPlayerId("0123456789abcdef0123456789abcdef"));
    EXPECT_TRUE(Scores::IsPlayerId("player-a"));
    for (const char* bad : {"short", "has space in it", "semi;colon-id", "quote'quote", "../../etc/pw"})
        EXPECT_FALSE(Scores::IsPlayerId(bad)) << bad;
    EXPECT_FALSE(Scores::IsPlayerId(std::string(65, 'a')));

    // The body's nesting is the records' scan, at the server's bound.
    using Platform::JsonRecord::NestingDepth;
    EXPECT_EQ(NestingDepth(R"({"v":1,"moves":[[0,1],[2]]})", Scores::kMaxJsonDepth), 3);
    EXPECT_EQ(NestingDepth(R"({"name":"[[[[{{{{"})", Scores::kMaxJsonDepth), 1);  // brackets inside a string
    EXPECT_EQ(NestingDepth(R"({"name":"a\"[[[["})", Scores::kMaxJsonDepth), 1);   // an escaped quote does not end it
    EXPECT_GT(NestingDepth(std::string(100000, '['), Scores::kMaxJsonDepth), Scores::kMaxJsonDepth);
}

TEST(ScoreChecks, RateLimiterSpendsTheBurstThenRefillsOverTime) {
    Scores::RateLimiter limiter(60.0, 3.0);  // one a second, three saved
    const auto t0 = Scores::RateLimiter::Clock::now();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", t0)) << i;
    EXPECT_FALSE(limiter.Allow("a", t0));
    EXPECT_TRUE(limiter.Allow("b", t0));  // keys are apart
    EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::milliseconds(500)));
    EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::milliseconds(1600)));
    EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::milliseconds(1700)));

    Scores::RateLimiter off(0.0, 1.0);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(off.Allow("a", t0));

    // A flood of new keys cannot grow the table past its bound: newcomers wait while
    // every kept key is still spending, then old full buckets are forgotten.
    Scores::RateLimiter small(60.0, 2.0, 32);
    int admitted = 0;
    for (int i = 0; i < 200; ++i) {
        std::string key = std::to_string(i);
        key.insert(0, 1, 'k');  // gcc 12 misjudges "k" + to_string(i) (-Wrestrict)
        admitted += small.Allow(key, t0) ? 1 : 0;
    }
    EXPECT_LE(admitted, 64);
    EXPECT_TRUE(small.Allow("late", t0 + std::chrono::seconds(10)));
}

}  // namespace
