// Statistics after scripted games in the real scenes: a game counts once at its
// end or when left with points, its continue and cleared lines included.
#include <gtest/gtest.h>

#include "game/blocks/StatisticsPersister.h"
#include "game/blocks/flow/BlocksGameController.h"
#include "game/bricks/BricksFallGameController.h"
#include "scenes/SceneRig.h"
#include "support/TempFolder.h"

using namespace Fernwick::Blocks;
using SceneTest::SceneRig;

namespace {

StatisticsPersister* Statistics() {
    auto* engine = Quillon::Core::QuillonEngine::Instance();
    auto* persisters = engine ? engine->GetSystem<Quillon::Serialization::GamePersisters>() : nullptr;
    return persisters ? persisters->GetPersister<StatisticsPersister>() : nullptr;
}

template <class C>
C* Controller(SceneRig& rig) {
    Platform::SceneObject* obj = rig.World().Find("GameController");
    return obj ? obj->GetComponent<C>() : nullptr;
}

}  // namespace

TEST(StatisticsScenes, ScriptedBlockGamesAreCountedAtTheirEndAndWhenLeft) {
    SceneRig rig({540, 960}, SceneTest::kTutorialsDone);
    ASSERT_TRUE(EnterScene(rig.World(), "Glitter"));
    rig.Seconds(2.0f);
    auto* game = Controller<BlocksGameController>(rig);
    ASSERT_NE(game, nullptr);
    IBlocksGameHost& host = *game;
    host.OnScored(40, {0, 0}, true);
    host.OnLinesCleared(2);
    game->SetGameover();
    rig.Seconds(0.5f);
    game->OnRewarded();  // the continue after a watched ad
    EXPECT_FALSE(game->IsGameOver());
    host.OnScored(20, {0, 0}, true);
    host.OnLinesCleared(1);
    game->SetGameover();
    game->OnEnded();
    game->OnEnded();  // a second call changes nothing
    ModeStatistics s = Statistics()->Of(2);
    EXPECT_EQ(s.games, 1);
    EXPECT_EQ(s.totalScore, 60);
    EXPECT_EQ(s.best, 60);
    EXPECT_EQ(s.lines, 3);
    EXPECT_EQ(s.continues, 1);
    EXPECT_GE(s.longestSeconds, 2);
    EXPECT_EQ(Statistics()->Of(0).games, 0) << "only the mode played";
    EXPECT_NE(TestSupport::ReadText(rig.data / StatisticsPersister::filename).find("\"games\":1"), std::string::npos)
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
    EXPECT_EQ(s.continues, 0);
    EXPECT_GE(s.longestSeconds, 2);
}
