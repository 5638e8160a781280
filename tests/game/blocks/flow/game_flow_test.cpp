// Whole games in a headless block scene, played through pointer events: scoring,
// line clears, the game over with its one continue for a rewarded ad, the end
// screen, the new-best celebration, the save file, and the ways out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/blocks/flow/FlowWorld.h"

using namespace FlowTest;

namespace {

// FlowerBlocks with its tutorial done and a given best score; three 3 x 3 pieces
// per deal.
struct SquareGame : ::testing::Test {
    void Begin(int best, float screenFade = 0.2f) {
        game.Start({540, 960}, screenFade);
        game.Persister()->SetGameIndex(0);
        game.Persister()->SetNeedTutorial(false);
        game.Persister()->SetHighScore(best);
        game.Enter(0);
        game.ScriptDeals({{8, 8, 8}, {8, 8, 8}, {8, 8, 8}});
        ASSERT_EQ(game.Dealt().size(), 3u);
    }

    // Fills the board so that the next 3 x 3 fits only in the bottom-right block,
    // places one there: no line, and the last 3 x 3 fits nowhere.
    void PlayToGameOver() {
        game.PaintDeadBoard();
        const std::vector<BlocksSelectItem*> dealt = game.Dealt();
        ASSERT_FALSE(dealt.empty());
        game.DragToCell(dealt.front(), 5, 5);
    }

    // The continue countdown as the player reads it, one entry per change, until it
    // shows `until` (or stops).
    std::vector<std::string> ReadCountdown(const std::string& until) {
        std::vector<std::string> seen;
        for (int i = 0; i < 700; ++i) {
            const std::string now = FlowWorld::Text(game.scene.ui->m_txtContinueCountdown);
            if (seen.empty() || seen.back() != now) seen.push_back(now);
            if (now == until || !game.scene.ui->IsCountdownRunning()) break;
            game.Frames(1);
        }
        return seen;
    }

    FlowWorld game;
};

}  // namespace

TEST_F(SquareGame, AWholeGameWithOneContinueAndANewBest) {
    Begin(20);
    BlocksUIController& ui = *game.scene.ui;
    EXPECT_EQ(FlowWorld::Text(ui.m_txtScore), "0");
    EXPECT_EQ(FlowWorld::Text(ui.m_txtHighScore), "20");
    EXPECT_FALSE(game.Visible(game.scene.continueScreen));
    EXPECT_FALSE(game.Visible(game.scene.endScreen));

    // A 3 x 3 on the top-left corner completes row 0: 9 for the piece, 10 for the row.
    game.Paint([](int r, int c) { return !(r == 0 && c >= 3); });
    game.DragToCell(game.Dealt().front(), 0, 0);
    EXPECT_EQ(game.scene.controller->Score(), 19);
    for (int c = 0; c < 8; ++c) EXPECT_FALSE(game.Filled(0, c)) << "row 0 is cleared, column " << c;
    EXPECT_TRUE(game.Filled(1, 0) && game.Filled(2, 2));
    EXPECT_EQ(FlowWorld::Text(ui.m_txtLineCompleteScore), "+10");
    // At the first cleared cell, moved in from the board's edge just enough to be read whole.
    const Vector2 points = ui.m_txtLineCompleteScore->Rect().anchoredPosition;
    const Vector2 first = game.Cell(0, 0)->ItemRect()->anchoredPosition;
    EXPECT_FLOAT_EQ(points.y, first.y);
    EXPECT_GE(points.x, first.x);
    EXPECT_LT(points.x, first.x + 62.0f);
    EXPECT_EQ(game.Dealt().size(), 2u);
    EXPECT_FALSE(game.scene.controller->IsNewBest());
    game.Seconds(0.6f);
    EXPECT_EQ(FlowWorld::Text(ui.m_txtScore), "19") << "the score has counted up";
    EXPECT_EQ(FlowWorld::Text(ui.m_txtHighScore), "20");

    // The next piece goes in the last free block: 28 beats the best of 20, and
    // the remaining 3 x 3 fits nowhere.
    PlayToGameOver();
    EXPECT_EQ(game.scene.controller->Score(), 28);
    EXPECT_TRUE(game.scene.controller->IsNewBest());
    EXPECT_EQ(game.Persister()->HighScore(), 28);
    game.Seconds(0.6f);  // the crown counts up with the score
    EXPECT_EQ(FlowWorld::Text(ui.m_txtHighScore), "28");
    EXPECT_TRUE(game.scene.controller->IsGameOver());
    ASSERT_EQ(game.Dealt().size(), 1u);
    EXPECT_FALSE(game.Dealt().front()->CanDrag()) << "pieces stop after game over";

    // The board's animation, 0.1 s, then the continue offer with its ten seconds.
    game.Seconds(0.2f);
    EXPECT_EQ(FlowWorld::Text(ui.m_txtContinueScore), "28");
    EXPECT_EQ(FlowWorld::Text(ui.m_txtHighEndScore), "28");
    EXPECT_TRUE(game.Visible(game.scene.continueScreen));
    EXPECT_TRUE(ui.IsCountdownRunning());
    EXPECT_TRUE(game.shell.Sfx()->IsSoundPlaying("clock"));
    const std::vector<std::string> counted = ReadCountdown("1");
    EXPECT_EQ(counted, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));

    // What a continue keeps besides the score: the gauge and the dealer's progress.
    const float gauge = game.scene.rotator->GaugeCount();
    const int placed = game.scene.tray->m_randomer->PlacedCount();
    const int window = game.scene.tray->m_randomer->CurrentMax();
    EXPECT_FLOAT_EQ(gauge, 0.14f + 0.04f);
    EXPECT_EQ(placed, 2);

    // Continue in the last second: the countdown freezes and the pretend ad plays.
    game.Tap(game.scene.continueButton);
    EXPECT_FALSE(ui.IsCountdownRunning());
    game.Seconds(0.5f);
    EXPECT_EQ(FlowWorld::Text(ui.m_txtContinueCountdown), "1");
    EXPECT_FALSE(game.shell.Sfx()->IsSoundPlaying("clock"));
    ASSERT_NE(game.AdNetwork(), nullptr);
    EXPECT_TRUE(game.AdNetwork()->IsShowing());
    EXPECT_TRUE(game.Visible(game.scene.continueScreen)) << "still there while the ad plays";

    // Watched to the end: an empty board, three new pieces, the score kept.
    game.Seconds(2.0f);
    EXPECT_FALSE(game.AdNetwork()->IsShowing());
    game.Seconds(0.5f);
    EXPECT_FALSE(game.scene.controller->IsGameOver());
    EXPECT_FALSE(game.Visible(game.scene.continueScreen));
    EXPECT_EQ(game.FilledCount(), 0);
    EXPECT_EQ(game.Dealt().size(), 3u);
    for (BlocksSelectItem* piece : game.Dealt()) EXPECT_TRUE(piece->CanDrag());
    EXPECT_EQ(game.scene.controller->Score(), 28);
    EXPECT_EQ(FlowWorld::Text(ui.m_txtScore), "28");
    EXPECT_FLOAT_EQ(game.scene.rotator->GaugeCount(), gauge);
    EXPECT_EQ(game.scene.tray->m_randomer->PlacedCount(), placed);
    EXPECT_EQ(game.scene.tray->m_randomer->CurrentMax(), window);

    // The second game over goes straight to the end screen and celebrates the best.
    PlayToGameOver();
    EXPECT_EQ(game.scene.controller->Score(), 37);
    EXPECT_TRUE(game.scene.controller->IsGameOver());
    game.Seconds(0.25f);
    EXPECT_FALSE(game.Visible(game.scene.continueScreen)) << "the continue is offered once";
    EXPECT_TRUE(game.Visible(game.scene.endScreen));
    EXPECT_TRUE(game.scene.controller->IsEnded());
    EXPECT_NE(game.SaveFile().find("\"high\":[37,"), std::string::npos) << game.SaveFile();

    // The celebration plays first; the end score counts only after "tw_highscore".
    SceneObject* celebration = ui.m_highScoreAnimation;
    EXPECT_TRUE(celebration->ActiveSelf());
    EXPECT_FALSE(ui.m_highscoreCup->ActiveSelf());
    EXPECT_TRUE(ui.Chainer()->IsTweenPlaying("tw_highscore"));
    EXPECT_FALSE(ui.IsEndScoreCounting());
    EXPECT_EQ(FlowWorld::Text(ui.m_txtEndScore), "0");
    for (int i = 0; i < 120 && ui.Chainer()->IsTweenPlaying("tw_highscore"); ++i) game.Frames(1);
    EXPECT_FALSE(ui.Chainer()->IsTweenPlaying("tw_highscore"));
    EXPECT_TRUE(ui.IsEndScoreCounting());
    EXPECT_TRUE(ui.Chainer()->IsTweenPlaying("tw_highscore_done"));
    game.Seconds(2.2f);
    EXPECT_FALSE(ui.IsEndScoreCounting());
    EXPECT_EQ(FlowWorld::Text(ui.m_txtEndScore), "37");
    EXPECT_EQ(FlowWorld::Text(ui.m_txtHighEndScore), "37");
}

TEST_F(SquareGame, ADeclineTappedAsTheContinueFadesAfterTheAdDoesNotEndTheGame) {
    Begin(20);
    PlayToGameOver();
    game.Seconds(0.5f);
    ASSERT_TRUE(game.Visible(game.scene.continueScreen));
    game.Tap(game.scene.continueButton);
    for (int i = 0; i < 600 && game.scene.controller->IsGameOver(); ++i) game.Frames(1);
    ASSERT_FALSE(game.scene.controller->IsGameOver()) << "the ad was watched";
    game.Tap(game.scene.declineButton);
    game.scene.ui->Decline();  // and straight through the action, whatever the fade lets through
    game.Seconds(1.0f);
    EXPECT_FALSE(game.scene.controller->IsEnded());
    EXPECT_FALSE(game.Visible(game.scene.endScreen));
    EXPECT_EQ(game.Dealt().size(), 3u);
}

TEST_F(SquareGame, TheCountdownRunningOutEndsTheGameAndTheCountStartsAtOnce) {
    Begin(1000);
    BlocksUIController& ui = *game.scene.ui;
    PlayToGameOver();
    game.Seconds(0.2f);
    ASSERT_TRUE(ui.IsCountdownRunning());

    game.Seconds(9.7f);
    EXPECT_TRUE(ui.IsCountdownRunning());
    EXPECT_FALSE(game.scene.controller->IsEnded());
    game.Seconds(0.4f);
    EXPECT_FALSE(ui.IsCountdownRunning());
    EXPECT_EQ(FlowWorld::Text(ui.m_txtContinueCountdown), "0");
    EXPECT_FLOAT_EQ(ui.m_loadingGauge->fillAmount, 0.0f);
    EXPECT_TRUE(game.scene.controller->IsEnded());
    EXPECT_FALSE(game.shell.Sfx()->IsSoundPlaying("clock"));
    game.Seconds(0.3f);
    EXPECT_TRUE(game.Visible(game.scene.endScreen));
    EXPECT_FALSE(game.Visible(game.scene.continueScreen));

    // No new best: no celebration, the count runs after its one-second delay.
    EXPECT_FALSE(ui.m_highScoreAnimation->ActiveSelf());
    EXPECT_FALSE(ui.Chainer()->IsTweenPlaying("tw_highscore"));
    game.Seconds(1.8f);
    EXPECT_EQ(FlowWorld::Text(ui.m_txtEndScore), "9");
    EXPECT_EQ(FlowWorld::Text(ui.m_txtHighEndScore), "1000");
    EXPECT_NE(game.SaveFile().find("\"high\":[1000,"), std::string::npos);
    EXPECT_EQ(game.Persister()->HighScore(), 1000);
}

TEST_F(SquareGame, WithoutAnAdTheCountdownRunsOnAndDeclineEndsTheGame) {
    Begin(1000);
    ASSERT_NE(game.AdNetwork(), nullptr);
    game.AdNetwork()->m_hasFill = false;
    BlocksUIController& ui = *game.scene.ui;
    PlayToGameOver();
    game.Seconds(0.2f);
    ASSERT_TRUE(game.Visible(game.scene.continueScreen));
    game.Seconds(2.0f);  // the decline group has faded in

    const float left = ui.CountdownLeft();
    game.Tap(game.scene.continueButton);
    EXPECT_FALSE(game.AdNetwork()->IsShowing());
    game.Frames(2);
    ASSERT_TRUE(ui.IsCountdownRunning()) << "no ad: the ring runs on instead of freezing";
    EXPECT_LE(ui.CountdownLeft(), left);
    EXPECT_GT(ui.CountdownLeft(), left - 0.5f);
    EXPECT_TRUE(game.Visible(game.scene.continueScreen)) << "the offer stays open";
    EXPECT_FALSE(game.scene.controller->IsEnded());
    EXPECT_TRUE(game.scene.controller->IsGameOver());

    game.Tap(game.scene.declineButton);
    EXPECT_TRUE(game.scene.controller->IsEnded());
    game.Seconds(0.5f);
    EXPECT_TRUE(game.Visible(game.scene.endScreen));
    EXPECT_FALSE(game.Visible(game.scene.continueScreen));

    // A reward that turns up after the end changes nothing under the end screen.
    const int filled = game.FilledCount();
    game.scene.controller->OnRewarded();
    game.Frames(2);
    EXPECT_EQ(game.FilledCount(), filled);
    EXPECT_TRUE(game.scene.controller->IsGameOver());
    EXPECT_TRUE(game.Visible(game.scene.endScreen));
}

TEST_F(SquareGame, ScreensWithoutFadesSwitchAtOnce) {
    Begin(1000, 0.0f);
    PlayToGameOver();
    game.Seconds(0.2f);
    EXPECT_TRUE(game.Visible(game.scene.continueScreen));
    game.Tap(game.scene.declineButton);
    EXPECT_FALSE(game.scene.controller->IsEnded()) << "the decline group takes presses once it has faded in";
    game.Seconds(1.5f);
    game.Tap(game.scene.declineButton);
    EXPECT_TRUE(game.Visible(game.scene.endScreen));
    EXPECT_FALSE(game.Visible(game.scene.continueScreen));
}

TEST_F(SquareGame, ADeclineDuringTheContinueFadeStillReachesTheEndScreen) {
    // The screens replace each other and refuse requests during a transition: the
    // end screen waits for the fade instead of being lost.
    Begin(1000, 0.5f);
    PlayToGameOver();
    game.Seconds(0.15f);
    ASSERT_TRUE(game.Visible(game.scene.continueScreen));
    ASSERT_TRUE(game.scene.screens->ViewManager()->IsTransitioning());
    game.scene.ui->Decline();
    game.Seconds(1.5f);
    EXPECT_TRUE(game.Visible(game.scene.endScreen));
    EXPECT_FALSE(game.Visible(game.scene.continueScreen));
}

TEST_F(SquareGame, RestartSavesAndStartsTheSameModeAfresh) {
    Begin(5);
    game.Paint([](int, int) { return true; });
    game.DragToCell(game.Dealt().front(), 0, 0);
    ASSERT_EQ(game.scene.controller->Score(), 9);
    PlayToGameOver();
    // Decline takes presses once its group has faded in.
    game.Seconds(0.2f);
    for (int i = 0; i < 300 && game.scene.ui->m_txtNoThanks->alpha < 1.0f; ++i) game.Frames(1);
    game.Tap(game.scene.declineButton);
    game.Seconds(1.0f);
    ASSERT_TRUE(game.Visible(game.scene.endScreen));
    const int builtBefore = game.builds;

    game.Tap(game.scene.restartButton);
    for (int i = 0; i < 300 && game.builds == builtBefore; ++i) game.Frames(1);
    game.WaitForScene("FlowerBlocks");
    EXPECT_EQ(game.builds, builtBefore + 1);
    EXPECT_EQ(game.scene.controller->Score(), 0);
    EXPECT_FALSE(game.scene.controller->IsGameOver());
    EXPECT_EQ(game.Dealt().size(), 3u);
    EXPECT_EQ(FlowWorld::Text(game.scene.ui->m_txtHighScore), "18");
    EXPECT_NE(game.SaveFile().find("\"high\":[18,"), std::string::npos);

    // Home leaves for the lobby (whose own controller would lift the cover).
    game.scene.ui->Home();
    for (int i = 0; i < 300 && game.shell.world.ActiveSceneName() != "Lobby"; ++i) game.Frames(1);
    EXPECT_EQ(game.shell.world.ActiveSceneName(), "Lobby");
}

TEST_F(SquareGame, RateOpensTheStoreLinkAndButtonsDarkenWhilePressed) {
    Begin(1000);
    PlayToGameOver();
    game.Seconds(0.2f);
    game.scene.ui->Decline();
    game.Seconds(1.0f);
    ASSERT_TRUE(game.Visible(game.scene.endScreen));

    SceneObject* rate = game.scene.rateButton;
    auto* image = rate->GetComponent<Platform::UiImage>();
    game.Down(rate->Rect().WorldPosition());
    EXPECT_EQ(image->color, BlocksButton::kPressedTint);
    game.Up(rate->Rect().WorldPosition());
    EXPECT_EQ(image->color, Platform::Color::White());
    EXPECT_EQ(game.shell.urls.opened, (std::vector<std::string>{kStoreLink}));
    EXPECT_EQ(game.shell.world.ActiveSceneName(), "FlowerBlocks") << "rating does not leave the game";
}

// The best score as the board reports points: reaching the old best counts.
TEST(GameFlowScoring, ReachingTheOldBestCountsAsANewBest) {
    struct Case {
        int best;
        bool newBest;
    };
    for (const Case c : {Case{0, true}, Case{9, true}, Case{10, false}}) {
        FlowWorld game;
        game.Start();
        game.Persister()->SetNeedTutorial(false);
        game.Persister()->SetHighScore(c.best);
        game.Enter(0);
        game.scene.controller->OnScored(9, {0.0f, 0.0f}, false);
        EXPECT_EQ(game.scene.controller->IsNewBest(), c.newBest) << "best " << c.best;
        EXPECT_EQ(game.Persister()->HighScore(), c.newBest ? 9 : c.best) << "best " << c.best;
        game.Seconds(0.6f);  // the crown counts up with the score
        EXPECT_EQ(FlowWorld::Text(game.scene.ui->m_txtHighScore), std::to_string(c.newBest ? 9 : c.best));
    }
}

TEST(GameFlowScoring, EachLineClearCountsFromTheScoreBeforeIt) {
    FlowWorld game;
    game.Start();
    game.Persister()->SetNeedTutorial(false);
    game.Persister()->SetHighScore(1000);
    game.Enter(0);
    BlocksGameController& controller = *game.scene.controller;
    BlocksUIController& ui = *game.scene.ui;

    controller.OnScored(20, {10.0f, 20.0f}, true);
    game.Seconds(0.2f);
    const int midway = std::stoi(ui.m_txtScore->text);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 20);
    controller.OnScored(30, {-40.0f, 60.0f}, true);
    EXPECT_EQ(FlowWorld::Text(ui.m_txtLineCompleteScore), "+30");
    EXPECT_EQ(ui.m_txtLineCompleteScore->Rect().anchoredPosition, (Vector2{-40.0f, 60.0f}));
    game.Frames(1);
    EXPECT_GE(std::stoi(ui.m_txtScore->text), 20) << "the new count starts at the score before it";
    game.Seconds(0.5f);
    EXPECT_EQ(FlowWorld::Text(ui.m_txtScore), "50");
    EXPECT_FALSE(ui.IsScoreCounting());
}
