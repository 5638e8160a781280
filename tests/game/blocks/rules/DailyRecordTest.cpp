// The daily record: the streak across days and the best of the day.
#include <gtest/gtest.h>

#include "game/blocks/rules/Daily.h"
#include "game/blocks/rules/DailyRecord.h"

using namespace Fernwick::Blocks;

TEST(DailyRecord, YesterdayContinuesTheStreakAGapRestartsIt) {
    DailyData d;
    const int64_t day = DayNumber({2026, 12, 30});
    struct Step {
        int64_t day;
        int32_t streak;
    };
    const Step steps[] = {
        {day, 1},      // the first day
        {day, 1},      // again the same day
        {day + 1, 2},  // the next day, across the year's end
        {day + 2, 3},
        {day + 1, 3},  // an older deal changes nothing
        {day + 5, 1},  // a gap
        {day + 6, 2},
    };
    for (const Step& s : steps) {
        RecordDailyGame(d, s.day, 0, 10);
        EXPECT_EQ(d.streak, s.streak) << s.day - day;
    }
    EXPECT_EQ(d.lastDay, day + 6);
}

TEST(DailyRecord, BestOfTheDayPerModeStartsAgainEachDay) {
    DailyData d;
    const int64_t day = DayNumber({2026, 12, 25});
    EXPECT_TRUE(RecordDailyGame(d, day, 4, 50));
    EXPECT_FALSE(RecordDailyGame(d, day, 4, 30));
    EXPECT_TRUE(RecordDailyGame(d, day, 4, 70));
    EXPECT_TRUE(RecordDailyGame(d, day, 1, 5));
    EXPECT_EQ(DailyBest(d, day, 4), 70);
    EXPECT_EQ(DailyBest(d, day, 1), 5);
    EXPECT_EQ(DailyBest(d, day, 0), 0);
    EXPECT_EQ(d.streak, 1) << "two modes on one day are one day";

    EXPECT_TRUE(RecordDailyGame(d, day + 1, 4, 20));
    EXPECT_EQ(DailyBest(d, day + 1, 4), 20);
    EXPECT_EQ(DailyBest(d, day, 4), 0) << "only the latest day's best is kept";
    EXPECT_FALSE(RecordDailyGame(d, day, 4, 999)) << "an older deal sets no best";
    EXPECT_EQ(DailyBest(d, day + 1, 4), 20);
    EXPECT_FALSE(RecordDailyGame(d, day + 1, -1, 5));
}
