// Statistics after scripted games in the real scenes (a game counts once at its
// end or when left with points, its continue and cleared lines included), and the
// lobby's statistics panel.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "game/blocks/StatisticsPersister.h"
#include "game/blocks/flow/BlocksGameController.h"
#include "game/bricks/BricksFallGameController.h"
#include "platform/Graphics.h"
#include "scenes/LobbyScene.h"
#include "scenes/SceneRig.h"
#include "scenes/Scenes.h"
#include "support/TempFolder.h"

using namespace Fernwick::Blocks;
using SceneTest::SceneRig;

namespace {

// Each check asks the engine again for the statistics held in memory; the file on disk is read
// separately, as the two can differ while a game is in play.
StatisticsPersister* Statistics() { return SceneTest::EnginePersister<StatisticsPersister>(); }

// Gives null when the scene has no GameController object or that object has no C, so callers
// assert on the result. Call it again after a scene is entered or restarted, because the
// controller belongs to the scene's object.
template <class C>
C* Controller(SceneRig& rig) {
    Platform::SceneObject* obj = rig.World().Find("GameController");
    return obj ? obj->GetComponent<C>() : nullptr;
}

}  // namespace

// Three visits to Glitter, game index 2: one game ended after a continue, one left without points,
// one left with 90. The count goes 1, still 1, then 2.
TEST(StatisticsScenes, ScriptedBlockGamesAreCountedAtTheirEndAndWhenLeft) {
    SceneRig rig({540, 960}, SceneTest::kTutorialsDone);
    ASSERT_TRUE(EnterScene(rig.World(), "Glitter"));
    rig.Seconds(2.0f);
    auto* game = Controller<BlocksGameController>(rig);
    ASSERT_NE(game, nullptr);
    // Points and lines are fed in directly rather than by dragging pieces, so the totals below are
    // exact.
    IBlocksGameHost& host = *game;
    host.OnScored(40, {0, 0}, true);
    game->AddLinesCleared(2);
    game->SetGameover();
    rig.Seconds(0.5f);
    // The same game goes on after this, so its 40 points and 2 lines are kept and the next 20 and
    // 1 add to them.
    game->OnRewarded();  // the continue after a watched ad
    EXPECT_FALSE(game->IsGameOver());
    host.OnScored(20, {0, 0}, true);
    game->AddLinesCleared(1);
    game->SetGameover();
    game->OnEnded();
    game->OnEnded();  // a second call changes nothing
    // One game of 40 + 20 = 60 points and 2 + 1 = 3 lines. With a single game the total and the
    // best are equal.
    ModeStatistics s = Statistics()->Of(2);
    EXPECT_EQ(s.games, 1);
    EXPECT_EQ(s.totalScore, 60);
    EXPECT_EQ(s.best, 60);
    EXPECT_EQ(s.lines, 3);
    EXPECT_EQ(s.continues, 1);
    // Two seconds ran before the first game over; a lower bound leaves the extra half second open.
    EXPECT_GE(s.longestSeconds, 2);
    EXPECT_EQ(Statistics()->Of(0).games, 0) << "only the mode played";
    // Read before OnHome, so the write can't have come from leaving the scene.
    EXPECT_NE(TestSupport::ReadText(rig.data / StatisticsPersister::kFileName).find("\"games\":1"), std::string::npos)
        << "written at the game end";

    game->OnHome();  // the ended game is not counted again
    rig.Seconds(2.0f);
    ASSERT_TRUE(EnterScene(rig.World(), "Glitter"));
    rig.Seconds(2.0f);
    game = Controller<BlocksGameController>(rig);
    ASSERT_NE(game, nullptr);
    game->OnHome();  // nothing scored: not a game
    rig.Seconds(2.0f);
    EXPECT_EQ(Statistics()->Of(2).games, 1);

    ASSERT_TRUE(EnterScene(rig.World(), "Glitter"));
    rig.Seconds(2.0f);
    game = Controller<BlocksGameController>(rig);
    ASSERT_NE(game, nullptr);
    static_cast<IBlocksGameHost&>(*game).OnScored(90, {0, 0}, false);
    game->OnHome();  // left with points: counted
    // A fresh copy, as s still holds the earlier numbers: 60 + 90 = 150 points over 2 games gives
    // a mean of 75, and 90 replaces 60 as the best.
    s = Statistics()->Of(2);
    EXPECT_EQ(s.games, 2);
    EXPECT_EQ(s.totalScore, 150);
    EXPECT_EQ(s.MeanScore(), 75);
    EXPECT_EQ(s.best, 90);
    EXPECT_EQ(s.continues, 1);
}

TEST(StatisticsScenes, ABricksGameCountsUnderItsOwnMode) {
    SceneRig rig({540, 960}, SceneTest::kTutorialsDone);
    ASSERT_TRUE(EnterScene(rig.World(), "BricksFall"));
    rig.Seconds(2.0f);
    auto* game = Controller<BricksFallGameController>(rig);
    ASSERT_NE(game, nullptr);
    game->OnScored(25, {0, 0}, false);
    game->AddLinesCleared(2);
    game->SetGameover();
    rig.Seconds(3.0f);
    game->OnEnded();
    const ModeStatistics s = Statistics()->Of(4);
    EXPECT_EQ(s.games, 1);
    EXPECT_EQ(s.totalScore, 25);
    EXPECT_EQ(s.lines, 2);
    // OnRewarded was not called in this game.
    EXPECT_EQ(s.continues, 0);
    EXPECT_GE(s.longestSeconds, 2);
}

namespace {

// A missing object also counts as inactive, so a false result alone doesn't prove that the panel
// exists.
bool Active(SceneRig& rig, const char* name) {
    Platform::SceneObject* obj = rig.World().Find(name);
    return obj && obj->ActiveSelf();
}

// A row's number sits on its own object, named after the row plus "_value". The "(none)" fallback
// makes a missing object or text fail the comparison readably instead of dereferencing null.
std::string ValueText(SceneRig& rig, const std::string& row) {
    Platform::SceneObject* obj = rig.World().Find(row + "_value");
    const auto* text = obj ? obj->GetComponent<Platform::UiText>() : nullptr;
    return text ? text->text : std::string("(none)");
}

// Looks for the child beneath the named parent, so the child's name need not be unique in the
// scene.
std::string Text(SceneRig& rig, const char* parent, const char* child) {
    Platform::SceneObject* obj = rig.World().Find(parent);
    obj = obj ? obj->FindChild(child) : nullptr;
    const auto* text = obj ? obj->GetComponent<Platform::UiText>() : nullptr;
    return text ? text->text : std::string("(none)");
}

}  // namespace

TEST(StatisticsPanel, OpensFromTheLobbyShowsEachModeAndClosesByButtonAndBackKey) {
    SceneRig rig({540, 960}, SceneTest::kTutorialsDone);
    const std::string none = R"({"games":0,"totalScore":0,"best":0,"lines":0,"continues":0,"longestSeconds":0})";
    // Written before the lobby is entered. The five entries stand in game index order: the first
    // and last have games, the three between are empty.
    TestSupport::WriteText(rig.data / StatisticsPersister::kFileName,
                           R"({"modes":[{"games":12,"totalScore":8640,"best":1520,"lines":143,"continues":3,)"
                           R"("longestSeconds":754},)" + none + "," + none + "," + none +
                               R"(,{"games":2,"totalScore":90,"best":60,"lines":9,"continues":0,"longestSeconds":3725}]})");
    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    // A tap during the intro would only skip it, so the button is tapped afterwards.
    rig.Seconds(Scenes::kIntroSeconds + 0.6f);
    EXPECT_FALSE(Active(rig, Scenes::kStatisticsPanel));
    ASSERT_TRUE(rig.TapObject(Scenes::kStatisticsButton));
    rig.Seconds(0.5f);
    ASSERT_TRUE(Active(rig, Scenes::kStatisticsPanel));
    EXPECT_EQ(Text(rig, Scenes::kStatisticsModeButton, "label"), "Flower Blocks");
    EXPECT_EQ(ValueText(rig, "stats_games"), "12");
    // 8640 points / 12 games = 720.
    EXPECT_EQ(ValueText(rig, "stats_mean"), "720");
    EXPECT_EQ(ValueText(rig, "stats_best"), "1520");
    EXPECT_EQ(ValueText(rig, "stats_lines"), "143");
    EXPECT_EQ(ValueText(rig, "stats_continues"), "3");
    // 754 seconds = 12 * 60 + 34.
    EXPECT_EQ(ValueText(rig, "stats_longest"), "12:34");

    // The pill walks the modes in the lobby's order; the bricks count rows.
    for (int i = 0; i < 4 && Text(rig, Scenes::kStatisticsModeButton, "label") != "Bricks Fall"; ++i) {
        // Four taps lead from the first of five modes to the last; the bound ends the loop even if
        // the label never appears.
        ASSERT_TRUE(rig.TapObject(Scenes::kStatisticsModeButton));
        rig.Seconds(0.2f);
    }
    EXPECT_EQ(Text(rig, Scenes::kStatisticsModeButton, "label"), "Bricks Fall");
    EXPECT_EQ(ValueText(rig, "stats_games"), "2");
    EXPECT_EQ(ValueText(rig, "stats_mean"), "45");
    // From an hour up the hours get their own field: 3725 = 3600 + 2 * 60 + 5.
    EXPECT_EQ(ValueText(rig, "stats_longest"), "1:02:05");
    const auto* linesLabel = rig.World().Find("stats_lines")->GetComponent<Platform::UiText>();
    EXPECT_EQ(linesLabel->text, "Rows cleared");

    ASSERT_TRUE(rig.TapObject(Scenes::kCloseStatisticsButton));
    rig.Seconds(0.5f);
    EXPECT_FALSE(Active(rig, Scenes::kStatisticsPanel));

    ASSERT_TRUE(rig.TapObject(Scenes::kStatisticsButton));
    rig.Seconds(0.5f);
    ASSERT_TRUE(Active(rig, Scenes::kStatisticsPanel));
    // The back key closes just the panel; the lobby stays the active scene.
    rig.app->Back();
    rig.Seconds(0.5f);
    EXPECT_FALSE(Active(rig, Scenes::kStatisticsPanel));
    EXPECT_EQ(rig.World().ActiveSceneName(), "Lobby");
}

TEST(StatisticsScenes, AGameInPlayIsWrittenOnPauseAndQuitAndCountedOnceWhenItEnds) {
    SceneRig rig({540, 960}, SceneTest::kTutorialsDone);
    ASSERT_TRUE(EnterScene(rig.World(), "Hexa"));
    rig.Seconds(1.0f);
    auto* game = Controller<BlocksGameController>(rig);
    ASSERT_NE(game, nullptr);
    const std::string path = rig.data / StatisticsPersister::kFileName;
    // Reads the game count of Hexa, index 1, from the file. Parsing is told not to throw, so
    // unreadable text gives -1, which can't be mistaken for a count of 0.
    auto savedGames = [&] {
        const auto doc = nlohmann::json::parse(TestSupport::ReadText(path), nullptr, false);
        return doc.is_object() ? doc["modes"][1]["games"].get<int64_t>() : -1;
    };
    rig.app->Core().SetPaused(true);
    EXPECT_EQ(savedGames(), 0) << "nothing played yet";
    rig.app->Core().SetPaused(false);

    static_cast<IBlocksGameHost&>(*game).OnScored(15, {0, 0}, false);
    rig.app->Core().SetPaused(true);  // focus lost mid-game
    EXPECT_EQ(savedGames(), 1);
    // The running game is counted in the file but not in memory; otherwise its real end would
    // count it twice.
    EXPECT_EQ(Statistics()->Of(1).games, 0) << "not added in memory";
    rig.app->Core().SetPaused(false);
    game->SetGameover();
    game->OnEnded();
    EXPECT_EQ(Statistics()->Of(1).games, 1);
    // The finished game takes the place of the one written at the pause, so the file stays at 1.
    EXPECT_EQ(savedGames(), 1);

    game->OnRestart();
    rig.Seconds(2.0f);
    game = Controller<BlocksGameController>(rig);
    ASSERT_NE(game, nullptr);
    static_cast<IBlocksGameHost&>(*game).OnScored(40, {0, 0}, false);
    rig.app->Core().Quit();  // the window closed mid-game
    // The finished game plus the one with 40 points still in play.
    EXPECT_EQ(savedGames(), 2);
}
