// The BricksFall scene through real pointer events: the tutorial's slide with its
// column light and ghost, a refused column and a refused brick, a cancelled touch,
// a pushed brick's nudge, the blocker while a turn resolves, a turn's phases frame
// by frame (the falls, the break's delay, the bricks above waiting for the pop),
// and a game over greyed out, continued (the flash over rows 5 to 8, which break)
// and played on.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drive/Finger.h"
#include "drive/ScreenReader.h"
#include "game/blocks/rules/Daily.h"
#include "game/bricks/BricksFallAnimators.h"
#include "game/bricks/BricksFallBrick.h"
#include "game/bricks/BricksFallGameController.h"
#include "game/bricks/BricksFallGrid.h"
#include "game/bricks/BricksFallMovers.h"
#include "game/bricks/BricksFallTutorialController.h"
#include "game/bricks/rules/BricksSimulation.h"
#include "platform/Graphics.h"
#include "scenes/GameHud.h"
#include "scenes/SceneRig.h"
#include "scenes/Scenes.h"
#include "support/LogCapture.h"

using namespace Fernwick::Blocks;
using SceneTest::SceneRig;
using SceneTest::Vector2;

namespace {

struct BricksRig : SceneRig {
    // A game of the day's deal when `day` is given.
    explicit BricksRig(const char* save = nullptr, std::optional<DailyDate> day = std::nullopt)
        : SceneRig(Vector2{540, 960}, save) {
        EXPECT_TRUE(EnterScene(World(), "BricksFall", day));
        Seconds(1.0f);
    }
    BricksFallGameController& Game() {
        return *World().Find("GameController")->GetComponent<BricksFallGameController>();
    }
    const BricksFallGame& Model() { return Game().Game(); }
    BricksFallGrid& Grid() { return *Game().m_grid; }
    Vector2 Cell(int r, int c) { return Drive::SceneView::Of(World()).WellCellCentre(r, c); }
    int BrickAt(int y, int x) {
        for (int i = 0; i < kBrickPoolSize; ++i)
            if (Model().Brick(i).inGrid && Model().Brick(i).startY == y && Model().Brick(i).startX == x) return i;
        return -1;
    }
    // Presses the brick's first cell and moves `columns` cells sideways (still held).
    void Hold(int brick, int columns) {
        ASSERT_TRUE(Drive::SlideBrickToColumn(finger, Drive::SceneView::Of(World()), brick,
                                              Model().Brick(brick).startX + columns, {.moves = 4, .release = false}));
    }
    void Slide(int brick, int columns) {
        Hold(brick, columns);
        Up();
    }
    float IndicatorAlpha(int c) { return Grid().ColIndicators()[size_t(c)]->color.a; }
    // Waits for the player's turn (or the game over).
    void Settle() {
        for (int i = 0; i < 600 && Model().Phase() != BricksPhase::PlayerTurn && !Model().IsGameOver(); ++i) app->Step();
    }
};

}  // namespace

TEST(BricksScene, TheTutorialSlideWithItsLightGhostAndHand) {
    BricksRig rig;
    BricksFallTutorialController& tutorial = *rig.Game().m_tutorialController;
    ASSERT_EQ(rig.Model().TutorialStep(), 0);
    EXPECT_TRUE(tutorial.HandShown());
    const int pair = rig.BrickAt(8, 2);
    ASSERT_GE(pair, 0);

    // Another brick does not move.
    const int square = rig.BrickAt(10, 4);
    rig.Slide(square, -1);
    EXPECT_EQ(rig.Model().Brick(square).startX, 4);
    EXPECT_EQ(rig.Model().Phase(), BricksPhase::PlayerTurn);

    // Held one column right: its column lit, the ghost where it started.
    rig.Hold(pair, 1);
    EXPECT_EQ(rig.Model().HeldBrick(), pair);
    EXPECT_FLOAT_EQ(rig.IndicatorAlpha(3), 0.2f);
    EXPECT_FLOAT_EQ(rig.IndicatorAlpha(2), 0.0f);
    ASSERT_NE(rig.Grid().m_startPosIndicator, nullptr);
    EXPECT_TRUE(rig.Grid().m_startPosIndicator->Owner()->ActiveSelf());
    EXPECT_FLOAT_EQ(rig.Grid().m_startPosIndicator->anchoredPosition.x, rig.Grid().TopLeftOf(8, 2).x);
    // Back over column 1 and let go: not the step's column, back to column 2.
    rig.MoveTo(rig.Cell(9, 1), 3);
    rig.Up();
    EXPECT_EQ(rig.Model().Brick(pair).startX, 2);
    EXPECT_FALSE(rig.Grid().m_startPosIndicator->Owner()->ActiveSelf());
    EXPECT_FLOAT_EQ(rig.IndicatorAlpha(1), 0.0f);
    EXPECT_EQ(rig.Model().TutorialStep(), 0);
    EXPECT_TRUE(tutorial.HandShown()) << "the hand keeps looping";

    rig.Slide(pair, 1);
    EXPECT_TRUE(rig.Grid().InputBlocked()) << "the turn resolves";
    EXPECT_FALSE(tutorial.HandShown());
    EXPECT_EQ(rig.Model().TutorialStep(), 1);
    rig.Settle();
    EXPECT_EQ(rig.Game().Score(), 22);
    EXPECT_FALSE(rig.Grid().InputBlocked());
    EXPECT_TRUE(tutorial.HandShown()) << "step 1's hand";
}

TEST(BricksScene, ACancelledTouchPutsTheBrickBack) {
    BricksRig rig(SceneTest::kTutorialsDone);
    int brick = -1, column = -1;
    for (int i = 0; i < kBrickPoolSize && brick < 0; ++i) {
        if (!rig.Model().CanPress(i)) continue;
        const int x = rig.Model().Brick(i).startX;
        if (rig.Model().Well().ReachRight(i) > x) {
            brick = i;
            column = x;
        }
    }
    ASSERT_GE(brick, 0);
    rig.Hold(brick, 1);
    ASSERT_EQ(rig.Model().HeldBrick(), brick);
    rig.app->Pointer({Platform::PointerAction::Cancel, 0, rig.finger.Position()});
    rig.app->Step();
    rig.app->Step();
    EXPECT_EQ(rig.Model().HeldBrick(), -1);
    EXPECT_EQ(rig.Model().Brick(brick).startX, column);
    EXPECT_EQ(rig.Model().Phase(), BricksPhase::PlayerTurn);
    EXPECT_FLOAT_EQ(rig.Game().GetBrick(brick)->ItemRect()->anchoredPosition.x, rig.Grid().TopLeftOf(0, column).x);
}

TEST(BricksScene, AGameOverGreysTheBricksAndTheContinueBreaksRowsFiveToEight) {
    TestSupport::LogCapture log;
    BricksRig rig(SceneTest::kTutorialsDone);
    BricksSlideBot bot;
    bot.Reset(BotKind::Random, 3);
    for (int slide = 0; slide < 400 && !rig.Model().IsGameOver(); ++slide) {
        BricksSlideBot::Move m;
        ASSERT_TRUE(bot.Choose(rig.Model(), m));
        rig.Slide(m.brick, m.column - rig.Model().Brick(m.brick).startX);
        rig.Settle();
    }
    ASSERT_TRUE(rig.Game().IsGameOver());
    EXPECT_TRUE(rig.Grid().InputBlocked());
    // Greyed one after another, 0.02 s apart, each in 0.2 s.
    const auto listed = rig.Model().OnGridBricks();
    ASSERT_GE(listed.size(), 3u);
    rig.Seconds(0.2f + 0.02f * float(listed.size()));
    for (int8_t b : listed) EXPECT_NEAR(rig.Game().GetBrick(b)->Picture()->color.r, 0.5f, 0.02f) << int(b);
    rig.Seconds(1.5f);
    ASSERT_TRUE(rig.World().Find("ContinueScreen")->ActiveSelf());

    // Watch the ad to its reward: the bricks turn white while the flash blinks.
    const int before = rig.Game().Score();
    bool hit = false;
    for (int r = 5; r <= 8; ++r)
        for (int c = 0; c < kWellCols; ++c) hit |= rig.Model().Well().Cell(r, c) >= 0;
    ASSERT_TRUE(rig.TapObject(Scenes::kContinueButton));
    Platform::UiImage* flash = rig.Grid().m_gameoverAnimator->m_breakIndicator;
    // The flash lies over the rows the continue breaks, not the whole well.
    const Platform::UiRect& lit = flash->Rect();
    EXPECT_FLOAT_EQ(lit.anchoredPosition.y + lit.sizeDelta.y * 0.5f, rig.Grid().TopLeftOf(5, 0).y);
    EXPECT_FLOAT_EQ(lit.anchoredPosition.y - lit.sizeDelta.y * 0.5f, rig.Grid().TopLeftOf(8, 0).y - rig.Grid().GetBlockPieceSize().y);
    EXPECT_FLOAT_EQ(lit.sizeDelta.x, rig.Grid().GetBlockPieceSize().x * kWellCols);
    float brightest = 0.0f;
    for (int i = 0; i < 60 * 40 && rig.Model().Phase() != BricksPhase::PlayerTurn; ++i) {
        rig.app->Step();
        brightest = std::max(brightest, flash->color.a);
    }
    EXPECT_NEAR(brightest, 0.7f, 0.05f);
    EXPECT_FALSE(rig.Game().IsGameOver());
    EXPECT_EQ(rig.Model().Phase(), BricksPhase::PlayerTurn);
    EXPECT_FALSE(rig.Grid().InputBlocked());
    EXPECT_GE(rig.Game().Score(), before + (hit ? 32 : 0));
    for (int b = 0; b < kBrickPoolSize; ++b)
        if (rig.Model().Brick(b).inGrid) {
            EXPECT_FLOAT_EQ(rig.Game().GetBrick(b)->Picture()->color.r, 1.0f) << b;
        }
    EXPECT_EQ(log.Errors(), 0);
}

TEST(BricksScene, AGameOverWithNothingToGreyIsDoneAtOnce) {
    BricksRig rig(SceneTest::kTutorialsDone);
    // The list a continue leaves behind is empty: the grey-out is over in the next
    // frame instead of never.
    rig.Grid().m_gameoverAnimator->InitTween({});
    EXPECT_TRUE(rig.Grid().m_gameoverAnimator->IsGreying());
    rig.app->Step();
    EXPECT_FALSE(rig.Grid().m_gameoverAnimator->IsGreying());
}

TEST(BricksScene, ATurnFrameByFrameTheRowsPopBeforeTheBricksAboveFall) {
    BricksRig rig;
    const int pair = rig.BrickAt(8, 2);
    ASSERT_GE(pair, 0);
    rig.Hold(pair, 1);
    // Frames spent in each phase from the release on; the release's own frame starts the falls.
    std::vector<std::pair<BricksPhase, int>> phases;
    auto step = [&] {
        rig.app->Step();
        if (phases.empty() || phases.back().first != rig.Model().Phase()) phases.emplace_back(rig.Model().Phase(), 0);
        ++phases.back().second;
    };
    rig.app->Pointer({Platform::PointerAction::Up, 0, rig.finger.Position()});
    step();
    ASSERT_EQ(rig.Model().Phase(), BricksPhase::Falling) << "the slide's own frame starts the falls";
    while (rig.Model().Phase() == BricksPhase::Falling) step();
    ASSERT_EQ(rig.Model().Phase(), BricksPhase::Breaking);
    EXPECT_EQ(rig.Model().LastBreak().rows.count, 2);
    while (rig.Model().Phase() == BricksPhase::Breaking) step();
    ASSERT_EQ(rig.Model().Phase(), BricksPhase::Falling);
    ASSERT_FALSE(rig.Model().Moves().empty());

    // The bricks above the broken rows stay where they stood while a copy still pops.
    BricksFallGridBreakAnimator& pop = *rig.Grid().m_breakAnimator;
    EXPECT_GT(pop.TimeLeft(), 0.3f);
    std::vector<std::pair<int, float>> above;
    for (const GravityMove& m : rig.Model().Moves())
        above.emplace_back(m.brick, rig.Game().GetBrick(m.brick)->ItemRect()->anchoredPosition.y);
    int waited = 0;
    while (pop.TimeLeft() > 0.0f) {
        step();
        ++waited;
        for (const auto& [brick, y] : above) ASSERT_FLOAT_EQ(rig.Game().GetBrick(brick)->ItemRect()->anchoredPosition.y, y) << brick;
    }
    EXPECT_GE(waited, 30);
    while (rig.Model().Phase() != BricksPhase::PlayerTurn) step();
    for (const auto& [brick, y] : above) {
        const BrickRecord& b = rig.Model().Brick(brick);
        EXPECT_FLOAT_EQ(rig.Game().GetBrick(brick)->ItemRect()->anchoredPosition.y, rig.Grid().TopLeftOf(b.startY, b.startX).y);
    }

    // At 60 frames a second, counted from the frame after the one that starts them:
    // the 0.2 s falls reach their cells in 12 frames and report it in the 13th (after
    // the release's own frame), the 0.2 s break delay is 12 frames.
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(phases[0].first, BricksPhase::Falling);
    EXPECT_EQ(phases[0].second, 1 + 13);
    EXPECT_EQ(phases[1].first, BricksPhase::Breaking);
    EXPECT_EQ(phases[1].second, 12);
    EXPECT_EQ(rig.Game().Score(), 22);
}

TEST(BricksScene, TheEmptiedWellDropsItsNewBricksAfterHalfASecond) {
    // The day's deal of 2027-02-05: the greedy bot's first slide breaks every brick.
    BricksRig rig(nullptr, DailyDate{2027, 2, 5});
    ASSERT_TRUE(rig.Game().IsDaily());
    BricksSlideBot bot;
    bot.Reset(BotKind::Greedy, 1);
    BricksSlideBot::Move m;
    ASSERT_TRUE(bot.Choose(rig.Model(), m));
    rig.Slide(m.brick, m.column - rig.Model().Brick(m.brick).startX);
    int dropping = 0;
    for (int i = 0; i < 300 && rig.Model().Phase() != BricksPhase::PlayerTurn; ++i) {
        rig.app->Step();
        if (rig.Model().Phase() == BricksPhase::EmptyWellDrop) {
            EXPECT_TRUE(rig.Model().Well().IsEmpty());
            EXPECT_TRUE(rig.Grid().InputBlocked());
            ++dropping;
        }
    }
    // Counted from the frame after the one that empties the well: 30 frames at 60 a second.
    EXPECT_EQ(dropping, 30);
    EXPECT_EQ(rig.Model().Phase(), BricksPhase::PlayerTurn);
    EXPECT_FALSE(rig.Model().Well().IsEmpty());
}

TEST(BricksScene, EveryTapAreaNamesTheCellItCovers) {
    BricksRig rig(SceneTest::kTutorialsDone);
    int labelled = 0;
    for (int i = 0; i < kBrickPoolSize; ++i) {
        const BrickRecord& b = rig.Model().Brick(i);
        if (!b.inGrid) continue;
        for (const InGridData& cell : b.Mapping()) {
            const size_t k = size_t(&cell - b.Mapping().data());
            const Platform::UiText* label = rig.Game().GetBrick(i)->TapLabel(k);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text, std::to_string(cell.m_gridY) + ", " + std::to_string(cell.m_gridX)) << i;
            ++labelled;
        }
    }
    EXPECT_GT(labelled, 8);
}

TEST(BricksScene, ABrickPushedAgainstWhatStopsItNudgesAndStays) {
    BricksRig rig(SceneTest::kTutorialsDone);
    // A settled brick that cannot go right: pushed two cells that way.
    int brick = -1;
    for (int i = 0; i < kBrickPoolSize && brick < 0; ++i)
        if (rig.Model().CanPress(i) && rig.Model().Well().ReachRight(i) == rig.Model().Brick(i).startX) brick = i;
    ASSERT_GE(brick, 0);
    const int column = rig.Model().Brick(brick).startX;
    Platform::UiImage* picture = rig.Game().GetBrick(brick)->Picture();
    rig.Hold(brick, 2);
    EXPECT_TRUE(rig.Game().m_brickMoverSwipe->IsNudging());
    float furthest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        furthest = std::max(furthest, picture->Rect().anchoredPosition.x);
        rig.app->Step();
    }
    EXPECT_FALSE(rig.Game().m_brickMoverSwipe->IsNudging());
    EXPECT_GT(furthest, 4.0f) << "the picture moved toward the push";
    EXPECT_LE(furthest, kBrickNudge);
    EXPECT_FLOAT_EQ(picture->Rect().anchoredPosition.x, 0.0f) << "and came back";
    EXPECT_FLOAT_EQ(rig.Game().GetBrick(brick)->ItemRect()->anchoredPosition.x, rig.Grid().TopLeftOf(0, column).x);
    rig.Up();
    rig.app->Step();
    EXPECT_EQ(rig.Model().Brick(brick).startX, column);
    EXPECT_EQ(rig.Model().Phase(), BricksPhase::PlayerTurn);
}
