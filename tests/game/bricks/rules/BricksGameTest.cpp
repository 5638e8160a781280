#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "game/bricks/rules/BricksGame.h"
#include "game/bricks/rules/BricksSimulation.h"
#include "game/bricks/rules/SpawnPatterns.h"

using namespace Fernwick::Blocks;

namespace {

// Index of the brick whose origin is (y, x), or -1.
int BrickAt(const BricksFallGame& g, int y, int x) {
    // Records that are not in the grid are skipped, since their origin could be left over from
    // earlier use.
    for (int i = 0; i < kBrickPoolSize; ++i) {
        const BrickRecord& b = g.Brick(i);
        if (b.inGrid && b.startY == y && b.startX == x) return i;
    }
    return -1;
}

// Reduces a game to one number for comparing two runs. The result depends on the order of the
// cells, and score and turns are mixed in so that equal wells reached in different ways still
// differ.
uint64_t Hash(const BricksFallGame& g) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    // An empty cell is -1, so adding 1 makes it 0 and brick 0 becomes 1.
    for (int r = 0; r < kWellRows; ++r)
        for (int c = 0; c < kWellCols; ++c) mix(uint64_t(g.Well().Cell(r, c) + 1));
    mix(uint64_t(g.Score()));
    mix(uint64_t(g.Turns()));
    return h;
}

// The first legal slide of the first brick that has one.
bool SlideAny(BricksFallGame& g, int& brick, int& column) {
    // On success the swipe has been carried out and `brick` and `column` are set; on false they
    // are unchanged if no brick could move.
    for (int i = 0; i < kBrickPoolSize; ++i) {
        if (!g.BeginSwipe(i)) continue;
        const int start = g.SwipeStartX();
        // Goes as far right as possible, otherwise as far left. A brick at 4 with a range of 2 to
        // 5 goes to 5; one already at 5 goes to 2.
        const int target = g.MaxMoveX() != start ? g.MaxMoveX() : g.MinMoveX();
        if (target == start) {
            // The held brick must be let go first, because BeginSwipe refuses another while one is
            // held.
            g.CancelSwipe();
            continue;
        }
        brick = i;
        column = target;
        return g.EndSwipe(target).moved;
    }
    return false;
}

// Form, row and column: a single brick at the top of column 7.
constexpr SpawnData kOneSingle[] = {{0, 0, 7}};

}  // namespace

// The points add up as 6 for the candidates plus 16 for the two rows, 22 in all.
TEST(BricksTutorial, StepZeroScoresSixCandidatesThenSixteenForTwoRows) {
    BricksFallGame g;
    g.Start(5, true);
    ASSERT_EQ(g.TutorialStep(), 0);
    EXPECT_EQ(g.Candidates().size(), 6u);
    const int pair = BrickAt(g, 8, 2);
    ASSERT_GE(pair, 0);
    EXPECT_EQ(g.Brick(pair).form, 6);
    // Any other brick, or the right brick in a wrong column, is refused.
    EXPECT_FALSE(g.CanPress(BrickAt(g, 10, 4)));
    // The right brick may be picked up even though the wrong column is refused, so the check on
    // the column comes at the end of the swipe.
    ASSERT_TRUE(g.BeginSwipe(pair));
    const SlideOutcome wrong = g.EndSwipe(4);
    EXPECT_FALSE(wrong.moved);
    EXPECT_EQ(g.Brick(pair).startX, 2);
    EXPECT_EQ(g.TutorialStep(), 0);
    EXPECT_EQ(g.Phase(), BricksPhase::PlayerTurn);

    const SlideOutcome right = g.Slide(pair, 3);
    EXPECT_TRUE(right.moved);
    EXPECT_EQ(g.LastPoints(), 6);
    EXPECT_EQ(g.TutorialStep(), 1);
    ASSERT_EQ(g.Phase(), BricksPhase::Falling);
    // The first Advance ends the fall and finds the full rows; the points for them come with the
    // next one.
    g.Advance();
    ASSERT_EQ(g.Phase(), BricksPhase::Breaking);
    EXPECT_EQ(g.LastBreak().rows.count, 2);
    g.Advance();
    EXPECT_EQ(g.LastPoints(), 16);
    EXPECT_TRUE(g.LastPointsSound());
    g.Resolve();
    EXPECT_EQ(g.Score(), 22);
    EXPECT_EQ(g.Phase(), BricksPhase::PlayerTurn);
    EXPECT_EQ(g.Candidates().size(), 8u) << "step 1's pattern";
}

TEST(BricksTutorial, ThreeGuidedStepsThenRandomPlayAtLevelZero) {
    BricksFallGame g;
    g.Start(9, true);
    for (int step = 0; step < 3; ++step) {
        // Brick and target are read from the game's own step, so the test follows the tutorial
        // table if it changes. The pointer is fetched anew each time because the step moves on.
        const BricksTutorialSpawnData* s = g.TutorialStepData();
        ASSERT_NE(s, nullptr) << step;
        const int b = BrickAt(g, s->MoveFromToGrid.From.y, s->MoveFromToGrid.From.x);
        ASSERT_GE(b, 0) << step;
        ASSERT_TRUE(g.Slide(b, s->MoveFromToGrid.To.x).moved) << step;
        g.Resolve();
        ASSERT_FALSE(g.IsGameOver());
    }
    EXPECT_FALSE(g.NeedTutorial());
    EXPECT_EQ(g.TutorialStep(), -1);
    EXPECT_EQ(g.Spawner().m_move, 1) << "only the turn after the last step is counted";
    EXPECT_EQ(g.Spawner().m_maxLevel, 0);
}

TEST(BricksSpawner, LevelsOpenByTurnAndAfterAContinue) {
    BricksFallSpawner s;
    s.InitBrickSpawner(1);
    // Spawn n + 1 follows n calls of AddMove.
    std::vector<int> levelAtSpawn = {0};
    for (int n = 1; n <= 100; ++n) {
        s.AddMove(false);
        levelAtSpawn.push_back(s.m_maxLevel);
    }
    EXPECT_EQ(levelAtSpawn[4], 0);  // the fifth spawn
    EXPECT_EQ(levelAtSpawn[5], 1);  // the sixth is the first that can draw level 1
    EXPECT_EQ(levelAtSpawn[15], 2);
    EXPECT_EQ(levelAtSpawn[30], 3);
    EXPECT_EQ(levelAtSpawn[70], 4);
    EXPECT_EQ(levelAtSpawn[89], 4);
    EXPECT_EQ(levelAtSpawn[90], 5);  // the 91st
    s.AddMove(true);
    EXPECT_EQ(s.m_move, 100) << "the tutorial counts no turn";

    // These are the values a continue leaves behind. Fourteen turns lead to 29, still level 2, and
    // the next makes 30, where level 3 opens.
    s.m_move = 15;
    s.m_maxLevel = 2;
    for (int n = 1; n <= 14; ++n) s.AddMove(false);
    EXPECT_EQ(s.m_maxLevel, 2);
    s.AddMove(false);
    EXPECT_EQ(s.m_maxLevel, 3) << "the 15th turn after a continue";
}

TEST(BricksSpawner, AFullTopRowPlacesNothingAndTheForcedEditStaysInItsGame) {
    // Row 0 taken by two lines of four: nothing can spawn.
    constexpr SpawnData kGround[] = {{8, 0, 0}, {8, 0, 4}, {7, 11, 0}};
    BricksFallGame g;
    g.StartFrom(3, kGround);
    EXPECT_TRUE(g.Candidates().empty());
    // The forced pattern was left as it was, and a new game starts from the table.
    BricksFallSpawner s;
    s.InitBrickSpawner(1);
    BricksWell w;
    w.Reset();
    // The spawner moves the forced item to column 0 while the table still says 3, so the change is
    // made to the spawner's own copy.
    EXPECT_EQ(s.GetForceSpawnItems(w)[0].startX, 0);
    EXPECT_EQ(SpawnPatterns(0)[0][0].startX, 3);
    BricksFallSpawner fresh;
    fresh.InitBrickSpawner(2);
    BricksWell full;
    full.Reset();
    // A second spawner gives the same answer, so nothing carried over from the first. Despite its
    // name, `full` is reset just like `w`.
    EXPECT_EQ(fresh.GetForceSpawnItems(full)[0].startX, 0);
}

TEST(BricksGame, SlidingBackToTheStartColumnDoesNotAdvance) {
    BricksFallGame g;
    g.Start(11, false);
    const int before = g.Score();
    const int turns = g.Turns();
    int b = -1;
    // The bricks depend on the seed, so the test looks for the first one that may be pressed.
    for (int i = 0; i < kBrickPoolSize && b < 0; ++i)
        if (g.CanPress(i)) b = i;
    ASSERT_GE(b, 0);
    const int start = g.Brick(b).startX;
    const SlideOutcome out = g.Slide(b, start);
    EXPECT_FALSE(out.moved);
    EXPECT_EQ(g.Phase(), BricksPhase::PlayerTurn);
    EXPECT_EQ(g.Score(), before);
    EXPECT_EQ(g.Turns(), turns);
    for (int8_t c : g.Candidates()) EXPECT_TRUE(g.Brick(c).candidate);
}

TEST(BricksGame, ADeadEndBrickCannotSlideAndColumnsAreClamped) {
    // Singles side by side at columns 2, 3 and 4 lock brick 0 in the middle. Brick 3 at column 0
    // has just column 1 free before the brick at 2.
    constexpr SpawnData kGround[] = {{0, 11, 3}, {0, 11, 2}, {0, 11, 4}, {0, 11, 0}};
    BricksFallGame g;
    g.StartFrom(2, kGround);
    ASSERT_TRUE(g.BeginSwipe(0));
    EXPECT_EQ(g.MinMoveX(), 3);
    EXPECT_EQ(g.MaxMoveX(), 3);
    EXPECT_FALSE(g.CanPress(1)) << "a second press while a brick is held is ignored";
    // Column 7 is clamped to the range 3 to 3, which is the start column and therefore no move.
    EXPECT_FALSE(g.EndSwipe(7).moved);
    EXPECT_EQ(g.Brick(0).startX, 3);
    // Brick 3 at column 0 reaches column 1 only: a far target is clamped, -1 is no move.
    ASSERT_TRUE(g.BeginSwipe(3));
    EXPECT_EQ(g.MaxMoveX(), 1);
    g.CancelSwipe();
    // Cancelling leaves the brick in its cell, so the slides below start from column 0 again.
    EXPECT_EQ(g.Well().Cell(11, 0), 3);
    EXPECT_FALSE(g.Slide(3, -1).moved);
    const SlideOutcome far = g.Slide(3, 6);
    EXPECT_TRUE(far.moved);
    EXPECT_EQ(far.column, 1);
}

TEST(BricksGame, CandidatesFallAfterASlideAndNextTurnSpawns) {
    constexpr SpawnData kGround[] = {{5, 11, 0}};
    BricksFallGame g;
    // The script has to be set before StartFrom, since that call already spawns the first
    // candidates.
    g.ScriptNextSpawn(kOneSingle);
    g.StartFrom(4, kGround);
    ASSERT_EQ(g.Candidates().size(), 1u);
    const int single = g.Candidates()[0];
    EXPECT_TRUE(g.Brick(single).candidate);
    EXPECT_TRUE(g.Slide(0, 2).moved);
    EXPECT_FALSE(g.Brick(single).candidate);
    // One point for the one candidate that drops. It has column 7 to itself and falls from row 0
    // to row 11.
    EXPECT_EQ(g.LastPoints(), 1);
    ASSERT_EQ(g.Moves().size(), 1u);
    EXPECT_EQ(g.Moves()[0].toY, 11);
    g.Resolve();
    EXPECT_EQ(g.Phase(), BricksPhase::PlayerTurn);
    EXPECT_EQ(g.Turns(), 1);
    EXPECT_FALSE(g.Candidates().empty());
    EXPECT_FALSE(g.InputBlocked());
}

TEST(BricksGame, AnEmptiedWellDropsTheNewCandidatesByItself) {
    // Row 11 open at column 6 only: the single slides left, the candidate lands on
    // column 7 and the full row leaves the well empty.
    constexpr SpawnData kGround[] = {{8, 11, 0}, {5, 11, 4}, {0, 11, 7}};
    BricksFallGame g;
    g.ScriptNextSpawn(kOneSingle);
    g.StartFrom(6, kGround);
    ASSERT_TRUE(g.Slide(2, 6).moved);
    g.Advance();
    ASSERT_EQ(g.Phase(), BricksPhase::Breaking);
    // The turn is stepped by hand here, since Resolve would run past the Settled and EmptyWellDrop
    // phases that the test wants to see.
    g.Advance();
    g.Advance();
    ASSERT_EQ(g.Phase(), BricksPhase::Settled);
    g.Advance();
    ASSERT_EQ(g.Phase(), BricksPhase::EmptyWellDrop);
    EXPECT_TRUE(g.Well().IsEmpty());
    EXPECT_TRUE(g.InputBlocked());
    // How many bricks drop depends on the spawn, so the number is noted here and compared with the
    // points afterwards.
    const size_t dropped = g.Candidates().size();
    ASSERT_GT(dropped, 0u);
    g.Advance();  // after 0.5 s: submitted without a swipe
    EXPECT_EQ(g.LastPoints(), int(dropped));
    EXPECT_EQ(g.Phase(), BricksPhase::Falling);
    g.Resolve();
    EXPECT_EQ(g.Phase(), BricksPhase::PlayerTurn);
    EXPECT_FALSE(g.Well().IsEmpty());
}

namespace {

// A column of bricks from row `top` down to row 11 at column x: vertical pairs
// from the top and a single at the bottom when the height is odd.
void Column(std::vector<SpawnData>& out, int x, int top) {
    // With top = 1 the pairs start at rows 1, 3, 5, 7 and 9 and the single fills row 11, six
    // bricks in all. With top = 3 there are four pairs and the single.
    int y = top;
    for (; y + 1 <= kWellRows - 1; y += 2) out.emplace_back(6, y, x);
    if (y == kWellRows - 1) out.emplace_back(0, y, x);
}

}  // namespace

// The columns at 0 and 4 reach up to row 1, so the two bricks of four can't fall and stay in row
// 0. Together they fill it, and the row breaks before it can count as a lost game. Score: 2 for
// the candidates and 8 for the row.
TEST(BricksGame, ACandidateBrokenAwayAtRowZeroDoesNotEndTheGame) {
    std::vector<SpawnData> ground;
    Column(ground, 0, 1);
    Column(ground, 4, 1);
    ground.emplace_back(0, 11, 7);
    const int mover = int(ground.size()) - 1;
    constexpr SpawnData kTopRow[] = {{8, 0, 0}, {8, 0, 4}};
    BricksFallGame g;
    g.ScriptNextSpawn(kTopRow);
    g.StartFrom(8, ground);
    ASSERT_EQ(g.Candidates().size(), 2u);
    ASSERT_TRUE(g.Slide(mover, 6).moved);
    g.Resolve();
    EXPECT_EQ(g.RowsBroken(), 1);
    EXPECT_FALSE(g.IsGameOver());
    EXPECT_EQ(g.Score(), 2 + 8);
}

// The candidate rests on a column that reaches row 1, so it stays in row 0, where no full row can
// clear it away.
TEST(BricksGame, AStuckCandidateEndsTheGameAndTheContinueBreaksRowsFiveToEight) {
    std::vector<SpawnData> ground;
    Column(ground, 3, 1);
    ground.emplace_back(0, 11, 6);
    const int mover = int(ground.size()) - 1;
    constexpr SpawnData kOnTop[] = {{0, 0, 3}};
    BricksFallGame g;
    g.ScriptNextSpawn(kOnTop);
    g.StartFrom(10, ground);
    ASSERT_TRUE(g.Slide(mover, 7).moved);
    g.Resolve();
    ASSERT_TRUE(g.IsGameOver());
    EXPECT_TRUE(g.InputBlocked());
    EXPECT_FALSE(g.CanPress(mover));
    // The score is taken before the continue, so that the 32 points for four rows, 8 a row, can be
    // checked by themselves.
    const int before = g.Score();
    ASSERT_TRUE(g.Continue());
    EXPECT_FALSE(g.Continue()) << "one continue";
    EXPECT_EQ(g.Spawner().m_move, 15);
    EXPECT_EQ(g.Spawner().m_maxLevel, 2);
    g.Advance();  // the flash is over
    ASSERT_EQ(g.Phase(), BricksPhase::Breaking);
    EXPECT_EQ(g.LastBreak().rows.count, 4);
    EXPECT_TRUE(g.OnGridBricks().empty()) << "the game-over list forgets the bricks left standing";
    g.Advance();
    EXPECT_EQ(g.LastPoints(), 32);
    g.Resolve();
    EXPECT_FALSE(g.IsGameOver());
    EXPECT_EQ(g.Score(), before + 32);
    // With four rows gone from beneath it, the stuck brick has dropped and the top cell is free.
    EXPECT_EQ(g.Well().Cell(0, 3), -1);
}

TEST(BricksGame, WithNoSlideTheNewBricksDropFirstAndTheGameIsJudgedAfter) {
    // D35: row 11 full and locked, nothing can slide. The seeded candidates drop by
    // themselves, row 11 breaks under them and the game goes on; before, it was over
    // at once and a continue left those candidates in the well for good.
    constexpr SpawnData kLocked[] = {{8, 11, 0}, {8, 11, 4}};
    BricksFallGame g;
    g.StartFrom(1, kLocked);
    EXPECT_FALSE(g.AnySlideLeft());
    EXPECT_FALSE(g.IsGameOver());
    ASSERT_EQ(g.Phase(), BricksPhase::EmptyWellDrop);
    EXPECT_TRUE(g.InputBlocked());
    const std::vector<int8_t> pending(g.Candidates().begin(), g.Candidates().end());
    ASSERT_FALSE(pending.empty());
    g.Resolve();
    EXPECT_FALSE(g.IsGameOver());
    EXPECT_GE(g.RowsBroken(), 1);
    EXPECT_GE(g.Score(), int(pending.size()) + 8);
    // The only candidates left are the next turn's.
    for (int b = 0; b < kBrickPoolSize; ++b) {
        if (g.Brick(b).inGrid && g.Brick(b).candidate) {
            EXPECT_EQ(std::ranges::count(g.Candidates(), int8_t(b)), 1) << b;
        }
    }
    EXPECT_EQ(g.Phase(), BricksPhase::PlayerTurn);
    EXPECT_TRUE(g.AnySlideLeft());
}

TEST(BricksGame, BricksThatDroppedForNoSlideEndTheGameOnlyIfStillNoneCanSlide) {
    // Rows 10 and 11 each hold one hole no brick can reach: a corner at the left,
    // two squares, a corner at the right.
    constexpr SpawnData kWedged[] = {{2, 10, 0}, {9, 10, 2}, {9, 10, 4}, {1, 10, 6}};
    constexpr SpawnData kFullRow11[] = {{8, 11, 0}, {8, 11, 4}};
    constexpr SpawnData kTopRow[] = {{8, 0, 0}, {8, 0, 4}};
    struct Case {
        const char* name;
        std::span<const SpawnData> ground;
        int score;
        int rows;
        bool over;
    } const cases[] = {
        // The two lines fill row 9 and break; the wedge is left as it was: over.
        {"wedged", kWedged, 2 + 8, 1, true},
        // Rows 10 and 11 break and the well is empty: the empty well's drop follows.
        {"emptied", kFullRow11, 2 + 16, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BricksFallGame g;
        g.ScriptNextSpawn(kTopRow);
        g.StartFrom(3, c.ground);
        ASSERT_EQ(g.Phase(), BricksPhase::EmptyWellDrop);
        ASSERT_EQ(g.Candidates().size(), 2u);
        g.Advance();
        EXPECT_EQ(g.LastPoints(), 2);
        while (g.Phase() != BricksPhase::Settled) ASSERT_TRUE(g.Advance());
        EXPECT_EQ(g.Score(), c.score);
        EXPECT_EQ(g.RowsBroken(), c.rows);
        g.Advance();
        EXPECT_EQ(g.IsGameOver(), c.over);
        if (c.over) {
            for (int b = 0; b < kBrickPoolSize; ++b) EXPECT_FALSE(g.Brick(b).inGrid && g.Brick(b).candidate) << b;
        } else {
            EXPECT_EQ(g.Phase(), BricksPhase::EmptyWellDrop);
        }
    }
}

TEST(BricksGame, NoGameEndsWithBricksStillPendingAndEveryTurnHasASlide) {
    // Seeded games of the greedy bot (it reaches locked wells) played with the continue: every player's turn
    // can slide, and no game over (the continued one included) leaves a candidate in
    // the well.
    int overs = 0;
    BricksSlideBot bot;
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        BricksFallGame g;
        g.Start(seed, false);
        bot.Reset(BotKind::Greedy, seed);
        for (int turn = 0; turn < 5000; ++turn) {
            g.Resolve();
            if (g.IsGameOver()) {
                ++overs;
                for (int b = 0; b < kBrickPoolSize; ++b)
                    ASSERT_FALSE(g.Brick(b).inGrid && g.Brick(b).candidate) << "seed " << seed << " brick " << b;
                if (!g.Continue()) break;
                continue;
            }
            ASSERT_TRUE(g.AnySlideLeft()) << "seed " << seed;
            BricksSlideBot::Move m;
            ASSERT_TRUE(bot.Choose(g, m));
            ASSERT_TRUE(g.Slide(m.brick, m.column).moved);
        }
    }
    EXPECT_EQ(overs, 300) << "each game ended twice";
}

// The column's top is at row 3, just below the warning zone. The candidate lands on it in row 2,
// which raises the warning but does not end the game.
TEST(BricksGame, WarningWhenASettledBrickStandsInTheTopThreeRows) {
    std::vector<SpawnData> ground;
    Column(ground, 3, 3);
    ground.emplace_back(0, 11, 6);
    const int mover = int(ground.size()) - 1;
    constexpr SpawnData kOnTop[] = {{0, 0, 3}};
    BricksFallGame g;
    g.ScriptNextSpawn(kOnTop);
    g.StartFrom(12, ground);
    EXPECT_FALSE(g.Warning());
    ASSERT_TRUE(g.Slide(mover, 5).moved);
    g.Resolve();
    ASSERT_EQ(g.Phase(), BricksPhase::PlayerTurn);
    EXPECT_TRUE(g.Warning());
}

// SlideAny makes no random choice, so two runs can differ only through the seed.
TEST(BricksGame, ASeededGameReplaysExactly) {
    auto play = [](uint64_t seed) {
        BricksFallGame g;
        g.Start(seed, false, 6);
        // The limit of 300 turns ends the test even if the game would go on longer.
        for (int turn = 0; turn < 300 && !g.IsGameOver(); ++turn) {
            int b = -1, c = -1;
            if (!SlideAny(g, b, c)) break;
            g.Resolve();
        }
        return Hash(g);
    };
    EXPECT_EQ(play(42), play(42));
    EXPECT_NE(play(42), play(43));
}

// Bricks whose form no game can show get no picture; every brick a game shows, after
// broken rows and a continue too, must have one.
TEST(BricksForms, EveryBrickAGameShowsIsOfAFormThatCanShow) {
    std::array<bool, kBrickFormCount> seen{};
    BricksSlideBot bot;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        BricksFallGame g;
        g.Start(seed, seed == 1, 6);  // the first game plays the tutorial's patterns
        bot.Reset(BotKind::Greedy, seed);
        for (int turn = 0; turn < 600; ++turn) {
            for (int i = 0; i < kBrickPoolSize; ++i) {
                const BrickRecord& b = g.Brick(i);
                if (!b.inGrid) continue;
                ASSERT_TRUE(FormCanShow(b.form)) << "form " << int(b.form) << ", seed " << seed;
                seen[size_t(b.form)] = true;
            }
            if (g.IsGameOver() && (g.Continued() || !g.Continue())) break;
            BricksSlideBot::Move m;
            if (!bot.Choose(g, m) || !g.Slide(m.brick, m.column).moved) break;
            g.Resolve();
        }
    }
    for (int f = 0; f < kBrickFormCount; ++f)
        EXPECT_EQ(seen[size_t(f)], FormCanShow(f)) << "form " << f << (seen[size_t(f)] ? " shown" : " never shown");
    EXPECT_FALSE(FormCanShow(8)) << "no pattern brings the line of four";
    EXPECT_FALSE(FormCanShow(-1));
    EXPECT_FALSE(FormCanShow(kBrickFormCount));
}
