// The lobby's daily button: today's deal of that card's mode, with no tutorial; the
// card itself starts a normal game again afterwards.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "framework/core/QuillonEngine.h"
#include "framework/serialization/GamePersisters.h"
#include "game/blocks/DailyPersister.h"
#include "game/blocks/flow/BlocksGameController.h"
#include "game/blocks/rules/Daily.h"
#include "scenes/LobbyScene.h"
#include "scenes/SceneRig.h"
#include "scenes/Scenes.h"

using namespace Fernwick::Blocks;
using SceneTest::SceneRig;

namespace {

// Looked up afresh on each call, so the checks after the second lobby entry don't rest on a
// pointer from before it.
DailyPersister* Daily() { return SceneTest::EnginePersister<DailyPersister>(); }

}  // namespace

TEST(LobbyDaily, TheDailyButtonPlaysTodaysDealAndTheCardANormalGame) {
    SceneRig rig;
    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    rig.Seconds(Scenes::kIntroSeconds + 0.6f);
    const DailyDate today = DailyDateOfUnixTime(int64_t(std::time(nullptr)));
    ASSERT_TRUE(rig.TapObject("GlitterDaily"));
    // The tap has to store the mode as well as the day, since the seed checked below is made from
    // both: today and index 2.
    EXPECT_EQ(rig.Persister()->GameIndex(), 2);
    ASSERT_NE(Daily(), nullptr);
    ASSERT_TRUE(Daily()->Playing().has_value());
    EXPECT_EQ(*Daily()->Playing(), today);
    rig.Seconds(2.0f);
    EXPECT_EQ(rig.World().ActiveSceneName(), "Glitter");
    Platform::SceneObject* obj = rig.World().Find("GameController");
    auto* game = obj ? obj->GetComponent<BlocksGameController>() : nullptr;
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->IsDaily());
    EXPECT_EQ(game->DailyDealSeed(), DailySeed(today, 2));
    EXPECT_EQ(game->TutorialPersister(), nullptr) << "no tutorial in a daily game";

    // Back to the lobby with the same rig, so whatever the daily tap stored is still there for the
    // plain card to deal with.
    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    rig.Seconds(Scenes::kIntroSeconds + 0.6f);
    ASSERT_TRUE(rig.TapObject("Glitter"));
    // Playing is an optional day, and empty means a normal game. A day left over here would turn
    // the card's game into a daily one.
    EXPECT_FALSE(Daily()->Playing().has_value());
}
