/*
 * Checks the mode tables and then plays whole batches of games in this process, through
 * SimulateMode for the block modes and SimulateBricks for the falling bricks. Most checks compare
 * two runs: the same options must give equal results on one thread or four, and a changed seed or
 * day must give different ones. The rest test the summary against its own per-game lists, the bots
 * against each other and the move cap. Catalogues must have InitData called before they are read
 * or played with.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/blocks/rules/Modes.h"
#include "game/blocks/rules/Simulation.h"
#include "game/bricks/rules/BricksSimulation.h"

using namespace Fernwick::Blocks;

TEST(Modes, BlockModesAndTheirRules) {
    ASSERT_EQ(kBlockModes.size(), static_cast<size_t>(std::count_if(kModes.begin(), kModes.end(), [](const ModeInfo& m) {
                                      return m.board != BoardKind::Bricks;
                                  })));
    // gameIndex doubles as the index into GameName, so the two tables have to keep the same order.
    for (const BlockModeRules& m : kBlockModes) EXPECT_EQ(m.name, GameName[size_t(m.gameIndex)]);
    EXPECT_EQ(FindBlockMode("FlowerBlocks")->board, BoardKind::Square);
    EXPECT_TRUE(FindBlockMode("FlowerBlocks")->haveRotateFeature);
    EXPECT_EQ(FindBlockMode("Hexa")->board, BoardKind::Hexagon);
    EXPECT_FALSE(FindBlockMode("Hexa")->haveRotateFeature);
    EXPECT_FALSE(FindBlockMode("Glitter")->haveRotateFeature);
    EXPECT_TRUE(FindBlockMode("FlowerHexa")->haveRotateFeature);
    EXPECT_EQ(FindBlockMode("BricksFall"), nullptr);
    // 4 is a valid game index, that of the bricks, so it is refused here for its board kind and
    // not for its range.
    EXPECT_EQ(FindBlockMode(4), nullptr);
    EXPECT_EQ(FindBlockMode(3)->name, "FlowerHexa");
    // The falling bricks are a mode of the table, not a block mode; the lobby shows
    // squares, then triangles, then the bricks.
    ASSERT_NE(FindMode("BricksFall"), nullptr);
    EXPECT_EQ(FindMode("BricksFall")->board, BoardKind::Bricks);
    EXPECT_EQ(FindMode(4), FindMode("BricksFall"));
    EXPECT_EQ(FindMode(static_cast<int>(kModeCount)), nullptr);
    EXPECT_EQ(FindMode(-1), nullptr);
    // Each mode once, by board kind (squares, triangles, bricks), then by game index.
    std::array<int, kModeCount> sorted = kLobbyOrder;
    std::sort(sorted.begin(), sorted.end());
    // After sorting, place i holding the value i proves that no mode is missing or listed twice.
    for (size_t i = 0; i < kModeCount; ++i) EXPECT_EQ(sorted[i], static_cast<int>(i));
    // Pairs compare the board first and the index second, so the order of the BoardKind values is
    // part of the lobby order. The indices 0, 2, 1, 3, 4 pass: two squares, two hexagon boards,
    // then the bricks.
    const auto before = [](int a, int b) {
        return std::pair(kModes[static_cast<size_t>(a)].board, a) < std::pair(kModes[static_cast<size_t>(b)].board, b);
    };
    EXPECT_TRUE(std::is_sorted(kLobbyOrder.begin(), kLobbyOrder.end(), before));
    EXPECT_EQ(kLobbyOrder[0], 0);  // FlowerBlocks, Glitter, Hexa, FlowerHexa, then the bricks
    EXPECT_EQ(kLobbyOrder[1], 2);
    EXPECT_EQ(kLobbyOrder.back(), 4);
    auto hex = MakeCatalogue(BoardKind::Hexagon);
    hex->InitData();
    EXPECT_EQ(hex->Items.size(), 20u);
}

TEST(Simulation, SameSeedSameResultsOnOneAndFourThreads) {
    for (const BlockModeRules& mode : kBlockModes) {
        for (BotKind bot : {BotKind::Random, BotKind::Greedy}) {
            SCOPED_TRACE(testing::Message() << mode.name << " " << kBotNames[size_t(bot)]);
            SimOptions o;
            o.bot = bot;
            o.games = bot == BotKind::Random ? 400 : 24;
            o.seed = 99;
            o.allowContinue = true;
            o.threads = 1;
            const ModeStats one = SimulateMode(mode, o);
            o.threads = 4;
            const ModeStats four = SimulateMode(mode, o);
            EXPECT_EQ(four.threads, 4);
            // SameResults has to ignore the thread count, which differs between these two, and
            // compare only what the games produced.
            EXPECT_TRUE(one.SameResults(four));
            EXPECT_EQ(one.placements, four.placements);
            EXPECT_EQ(one.scoreP50, four.scoreP50);
            EXPECT_EQ(one.linesByCount, four.linesByCount);
            EXPECT_EQ(one.stalls, 0);
            // The average game must get past five placements, so 400 random games need more than
            // 2000. This keeps two equally empty runs from passing as equal.
            EXPECT_GT(one.placements, o.games * 5);
            o.seed = 100;
            // Without a pair that must differ, a SameResults that answered true to everything
            // would pass.
            EXPECT_FALSE(SimulateMode(mode, o).SameResults(one));
        }
    }
}

TEST(Simulation, RotationsOnlyInModesWithTheGauge) {
    SimOptions o;
    o.games = 300;
    for (const BlockModeRules& mode : kBlockModes) {
        const ModeStats s = SimulateMode(mode, o);
        if (mode.haveRotateFeature) {
            EXPECT_GT(s.rotationsEarned, 0) << mode.name;
            EXPECT_GT(s.rotationsSpent, 0) << mode.name;
            // Rotations can only be spent after they were earned, so the totals over all games
            // keep that order too.
            EXPECT_LE(s.rotationsSpent, s.rotationsEarned) << mode.name;
        } else {
            EXPECT_EQ(s.rotationsEarned, 0) << mode.name;
            EXPECT_EQ(s.rotationsSpent, 0) << mode.name;
        }
    }
}

TEST(Simulation, StatisticsAddUp) {
    SimOptions o;
    o.games = 500;
    const ModeStats s = SimulateMode(*FindBlockMode("Glitter"), o);
    EXPECT_EQ(s.games, 500);
    EXPECT_DOUBLE_EQ(s.movesMean, double(s.placements) / 500.0);
    EXPECT_LE(s.scoreP10, s.scoreP50);
    EXPECT_LE(s.scoreP50, s.scoreP90);
    EXPECT_LE(s.scoreP90, s.scoreMax);
    // This holds for these scores, not for every list: with 5 games of 100 at 0 and the rest at 1,
    // the mean of 0.95 would lie below a p10 of 1.
    EXPECT_GE(s.scoreMean, double(s.scoreP10));
    // Every placement scores at least its cells, a single cell being the smallest piece.
    EXPECT_GE(s.scoreMean, s.movesMean);
    int64_t clears = 0;
    for (const auto& [lines, times] : s.linesByCount) {
        EXPECT_GE(lines, 1);
        clears += times;
    }
    EXPECT_GT(clears, 0);
    // Fewer clears than placements means that some placements cleared nothing, which is why the
    // table has no entry for zero lines.
    EXPECT_LT(clears, s.placements);
    EXPECT_NE(FormatStats(s).find("Glitter"), std::string::npos);
    // The per-game lists behind the plots agree with the summary.
    ASSERT_EQ(s.gameScores.size(), 500u);
    ASSERT_EQ(s.gameMoves.size(), 500u);
    int64_t moves = 0, scoreSum = 0;
    for (int64_t m : s.gameMoves) moves += m;
    for (int64_t v : s.gameScores) scoreSum += v;
    EXPECT_EQ(moves, s.placements);
    EXPECT_DOUBLE_EQ(s.scoreMean, double(scoreSum) / 500.0);
    EXPECT_EQ(*std::max_element(s.gameScores.begin(), s.gameScores.end()), s.scoreMax);
}

TEST(Simulation, GreedyOutplaysRandomAndTheCapStopsGames) {
    SimOptions o;
    o.games = 60;
    const BlockModeRules& mode = *FindBlockMode("FlowerBlocks");
    const ModeStats random = SimulateMode(mode, o);
    o.bot = BotKind::Greedy;
    const ModeStats greedy = SimulateMode(mode, o);
    EXPECT_GT(greedy.scoreMean, 3.0 * random.scoreMean);
    EXPECT_EQ(greedy.stalls, 0);

    o.maxMoves = 5;
    const ModeStats capped = SimulateMode(mode, o);
    // All 60 games must reach the cap, and 60 * 5 gives exactly 300 placements. A game that ended
    // sooner would break both numbers.
    EXPECT_EQ(capped.capped, 60);
    EXPECT_EQ(capped.placements, 300);
}

TEST(Simulation, OneGameIsReproducible) {
    auto items = MakeCatalogue(BoardKind::Hexagon);
    items->InitData();
    const BlockModeRules& mode = *FindBlockMode("FlowerHexa");
    // Both games use the same catalogue object, so a game that left changes behind in it would
    // show up as a difference in the second.
    const GameResult a = PlayGame(mode, *items, GameSeed(5, 3, 17), BotKind::Random, true, 100000);
    const GameResult b = PlayGame(mode, *items, GameSeed(5, 3, 17), BotKind::Random, true, 100000);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.moves, b.moves);
    EXPECT_EQ(a.linesByCount, b.linesByCount);
    // The game must really have used its continue, or the comparison above would say nothing about
    // that path.
    EXPECT_TRUE(a.continued);
    EXPECT_FALSE(a.stalled);
    // The seed has to change with the game number and with the mode, or games of one batch would
    // repeat each other.
    EXPECT_NE(GameSeed(5, 3, 17), GameSeed(5, 3, 18));
    EXPECT_NE(GameSeed(5, 3, 17), GameSeed(5, 1, 17));
}

TEST(Simulation, BricksSameSeedSameResultsOnOneAndFourThreadsAndContinues) {
    for (BotKind bot : {BotKind::Random, BotKind::Greedy}) {
        // New options for each bot keep the four threads set below from carrying over into the
        // next bot's first run.
        SimOptions o;
        o.bot = bot;
        o.games = bot == BotKind::Random ? 300 : 8;
        o.seed = 5;
        o.allowContinue = true;
        const ModeStats one = SimulateBricks(o);
        o.threads = 4;
        const ModeStats four = SimulateBricks(o);
        EXPECT_TRUE(one.SameResults(four)) << kBotNames[size_t(bot)];
        EXPECT_EQ(one.stalls, 0);
        EXPECT_EQ(one.rotationsEarned, 0);
    }
    const GameResult a = PlayBricksGame(GameSeed(5, 4, 3), BotKind::Random, true, 100000);
    const GameResult b = PlayBricksGame(GameSeed(5, 4, 3), BotKind::Random, true, 100000);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.moves, b.moves);
    EXPECT_TRUE(a.continued);
    // The same deal as above is cut off after three moves, and the result must say so in its flag
    // as well as in its count.
    const GameResult capped = PlayBricksGame(GameSeed(5, 4, 3), BotKind::Random, false, 3);
    EXPECT_TRUE(capped.capped);
    EXPECT_EQ(capped.moves, 3);
}

TEST(Simulation, DailyGamesAllPlayTheDaysDealAndTheDayChangesThem) {
    SimOptions o;
    o.games = 40;
    o.seed = 5;
    o.daily = DailyDate{2026, 12, 25};
    for (const ModeInfo& mode : kModes) {
        SCOPED_TRACE(std::string(mode.name));
        // The lambda holds o by reference, so each later call plays with the day that is set at
        // that moment.
        const auto run = [&] { return mode.IsBlockMode() ? SimulateMode(mode, o) : SimulateBricks(o); };
        // With a day set, the per-game seed passed in is ignored and all 40 games get the same
        // deal.
        EXPECT_EQ(DealSeed(o, mode.gameIndex, GameSeed(1, mode.gameIndex, 7)), DailySeed(*o.daily, mode.gameIndex));
        const ModeStats day = run();
        EXPECT_TRUE(day.SameResults(run()));
        EXPECT_GT(day.placements, o.games * 5);
        o.daily = DailyDate{2026, 12, 26};
        EXPECT_FALSE(run().SameResults(day));
        o.daily.reset();
        EXPECT_FALSE(run().SameResults(day));
        // The day is put back because the next mode in the loop starts from it.
        o.daily = DailyDate{2026, 12, 25};
    }
}
