// The daily deal: dates, the day's seed and the fixed first deals of a known day.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Catalogues.h"
#include "game/blocks/rules/BlocksGame.h"
#include "game/blocks/rules/Daily.h"
#include "game/blocks/rules/Modes.h"
#include "game/bricks/rules/BricksGame.h"

using namespace Fernwick::Blocks;

namespace {

// The expected deals and the Unix times below are worked out for this date, day number 20812, so
// moving it means computing both again.
constexpr DailyDate kKnownDay{2026, 12, 25};

// Shapes of the first three deals (a deal, then a continue's redeal, twice).
template <class Board>
std::vector<int> FirstDeals(const BlocksItemData& items, const ModeInfo& mode, const DailyDate& date) {
    BlocksGameModel<Board> g;
    // The seed depends on the mode's index as well as the date, so two modes that share a board
    // and a catalogue still get different seeds.
    g.Start(items, mode.haveRotateFeature, DailySeed(date, mode.gameIndex));
    std::vector<int> shapes;
    for (int deal = 0; deal < 3; ++deal) {
        // Start has already dealt, so the pieces are read before Reset deals the next three; the
        // redeal after the last pass is not looked at.
        for (int id : g.tray.Actives()) shapes.push_back(g.tray.PieceAt(id).shape);
        g.tray.Reset();
    }
    return shapes;
}

std::vector<int> FirstDeals(const ModeInfo& mode, const DailyDate& date) {
    if (mode.board == BoardKind::Hexagon) return FirstDeals<HexBoard>(RulesTest::Triangles(), mode, date);
    return FirstDeals<SquareBoard>(RulesTest::Squares(), mode, date);
}

// Form, row and column of the first spawns the day's bricks game draws.
std::vector<int> FirstSpawns(const DailyDate& date) {
    BricksFallGame g;
    g.Start(DailySeed(date, kBricksGameIndex), false, 1);
    // The draws below advance this copy, which begins in the state Start left the game's spawner
    // in.
    BricksFallSpawner spawner = g.Spawner();
    std::vector<int> out;
    for (int i = 0; i < 6; ++i) {
        for (const SpawnData& s : spawner.GetSpawnItems()) out.insert(out.end(), {s.indexForm, s.startY, s.startX});
        // The -1 keeps a spawn of two items from reading like two spawns of one: {0, 0, 4, -1} is
        // one item of form 0 at row 0, column 4.
        out.push_back(-1);
    }
    return out;
}

}  // namespace

TEST(DailyDate, ParsesOnlyRealDaysInTheExactForm) {
    EXPECT_EQ(ParseDailyDate("2026-12-25"), (DailyDate{2026, 12, 25}));
    EXPECT_EQ(ParseDailyDate("2024-02-29"), (DailyDate{2024, 2, 29}));
    EXPECT_EQ(ParseDailyDate("2000-02-29"), (DailyDate{2000, 2, 29}));
    // 1900 divides by 100 but not by 400, so it has no 29 February, while 2000 above has one.
    // 1969-12-31 lies before day 0, and 20a6 and +026 have the right length but hold a character
    // that is no digit.
    for (const char* bad : {"", "2026-1-25", "2026-12-25 ", "2026/12/25", "2026-13-01", "2026-00-10", "2026-04-31",
                            "2023-02-29", "1900-02-29", "1969-12-31", "20a6-12-25", "+026-12-25", "2026-12-00"})
        EXPECT_FALSE(ParseDailyDate(bad)) << bad;
    EXPECT_EQ(FormatDailyDate({2026, 1, 5}), "2026-01-05");
}

TEST(DailyDate, DayNumbersRunOnAcrossMonthsYearsAndLeapDays) {
    EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
    // 29 February 2000 lies between these two dates; 2100 is no leap year, so the same pair is one
    // day apart there.
    EXPECT_EQ(DayNumber({2000, 3, 1}) - DayNumber({2000, 2, 28}), 2);
    EXPECT_EQ(DayNumber({2100, 3, 1}) - DayNumber({2100, 2, 28}), 1);
    EXPECT_EQ(DayNumber({2027, 1, 1}) - DayNumber({2026, 12, 31}), 1);
    EXPECT_EQ(DayNumber({2026, 12, 25}), 20812);
    // The UTC day of a Unix time, and back.
    EXPECT_EQ(DailyDateOfUnixTime(0), (DailyDate{1970, 1, 1}));
    // 86399 is the last second of the day; one second more is day 20813.
    EXPECT_EQ(DailyDateOfUnixTime(20812LL * 86400 + 86399), kKnownDay);
    EXPECT_EQ(DailyDateOfUnixTime(20813LL * 86400), (DailyDate{2026, 12, 26}));
    // The days sit on edges: 59 is 1 March 1970, 10956 the last day of 1999, 11016 is 29 February
    // 2000 and 47541 is 1 March 2100.
    for (int64_t day : {0LL, 59LL, 10956LL, 11016LL, 20812LL, 47541LL})
        EXPECT_EQ(DayNumber(DailyDateOfUnixTime(day * 86400)), day);
}

TEST(DailyDeal, AKnownDayDealsTheseFirstPiecesInEveryMode) {
    // Computed once; a change here changes every player's deal of that day.
    const std::array<std::vector<int>, kModeCount> expected = {{
        {2, 0, 1, 0, 1, 3, 3, 3, 1},                // FlowerBlocks: shape ids
        {10, 9, 1, 4, 13, 9, 11, 9, 12},            // Hexa
        {2, 0, 3, 0, 0, 3, 0, 0, 0},                // Glitter
        {15, 5, 7, 14, 19, 10, 3, 15, 13},          // FlowerHexa
        {0, 0, 4, -1, 0, 0, 3, -1, 6, 0, 0, -1,     // BricksFall: form, row, column; -1 ends a spawn
         6, 0, 2, -1, 6, 0, 7, -1, 0, 0, 3, -1},
    }};
    for (const ModeInfo& m : kModes) {
        SCOPED_TRACE(std::string(m.name));
        const std::vector<int> got = m.IsBlockMode() ? FirstDeals(m, kKnownDay) : FirstSpawns(kKnownDay);
        // Rows are found by gameIndex, so the order of kModes does not matter, but a mode's index
        // must keep matching its row.
        EXPECT_EQ(got, expected[size_t(m.gameIndex)]);
    }
}

TEST(DailyDeal, SameDaySameDealOtherDayOrModeAnother) {
    for (const ModeInfo& m : kModes) {
        SCOPED_TRACE(std::string(m.name));
        const auto deal = [&](const DailyDate& d) { return m.IsBlockMode() ? FirstDeals(m, d) : FirstSpawns(d); };
        EXPECT_EQ(deal(kKnownDay), deal(kKnownDay));
        EXPECT_NE(deal(kKnownDay), deal({2026, 12, 26}));
        EXPECT_NE(DailySeed(kKnownDay, m.gameIndex), DailySeed({2026, 12, 26}, m.gameIndex));
        for (const ModeInfo& other : kModes) {
            if (other.gameIndex == m.gameIndex) continue;
            // Modes are compared by seed because deals from different catalogues could differ even
            // under one seed.
            EXPECT_NE(DailySeed(kKnownDay, m.gameIndex), DailySeed(kKnownDay, other.gameIndex));
        }
    }
}
