// The BricksFall scene through real pointer events: the tutorial's slide with its
// column light and ghost, a refused column and a refused brick, a cancelled touch,
// the blocker while a turn resolves, and a game over greyed out, continued (the
// flash, rows 5 to 8 broken) and played on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "drive/Finger.h"
#include "drive/ScreenReader.h"
#include "game/bricks/BricksFallAnimators.h"
#include "game/bricks/BricksFallBrick.h"
#include "game/bricks/BricksFallGameController.h"
#include "game/bricks/BricksFallGrid.h"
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
    explicit BricksRig(const char* save = nullptr) : SceneRig(Vector2{540, 960}, save) {
        EXPECT_TRUE(EnterScene(World(), "BricksFall"));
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

TEST(BricksScene, AGameOverWithNothingToGreyReportsDoneAtOnce) {
    BricksRig rig(SceneTest::kTutorialsDone);
    Platform::SceneObject* offer = rig.World().Find("ContinueScreen");
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->ActiveSelf());
    // The list a continue leaves behind is empty: the HUD's game over starts at once
    // (0.1 s, then the offer) instead of waiting for a grey-out that never ends.
    rig.Grid().m_gameoverAnimator->InitTween({});
    EXPECT_TRUE(rig.Grid().m_gameoverAnimator->IsGreying());
    rig.app->Step();
    EXPECT_FALSE(rig.Grid().m_gameoverAnimator->IsGreying());
    rig.Seconds(0.5f);
    EXPECT_TRUE(offer->ActiveSelf());
}
