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

DailyPersister* Daily() { return SceneTest::EnginePersister<DailyPersister>(); }

}  // namespace

TEST(LobbyDaily, TheDailyButtonPlaysTodaysDealAndTheCardANormalGame) {
    SceneRig rig;
    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    rig.Seconds(Scenes::kIntroSeconds + 0.6f);
    const DailyDate today = DailyDateOfUnixTime(int64_t(std::time(nullptr)));
    ASSERT_TRUE(rig.TapObject("GlitterDaily"));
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

    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    rig.Seconds(Scenes::kIntroSeconds + 0.6f);
    ASSERT_TRUE(rig.TapObject("Glitter"));
    EXPECT_FALSE(Daily()->Playing().has_value());
}

// On a small phone (pixels as CSS pixels) the pill is drawn small on its card, but a
// finger's 44 x 44 around its centre reaches it: a tap just above or below the picture
// still plays the daily deal, not the card's normal game.
TEST(LobbyDaily, TheDailyPillTakesAFingerSizedTap) {
    for (const SceneTest::Vector2 phone : {SceneTest::Vector2{360, 640}, SceneTest::Vector2{390, 844}}) {
        SCOPED_TRACE(std::to_string(int(phone.x)) + "x" + std::to_string(int(phone.y)));
        SceneRig rig(phone);
        ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
        rig.Seconds(Scenes::kIntroSeconds + 0.6f);
        Platform::SceneObject* pill = rig.World().Find("HexaDaily");
        ASSERT_NE(pill, nullptr);
        Platform::Vector2 c[4];
        pill->Rect().WorldCorners(c);
        const float drawn = std::abs(c[1].y - c[0].y) + std::abs(c[2].y - c[1].y);  // one of them is the height
        ASSERT_LT(drawn, 44.0f) << "the picture alone is smaller than a finger";
        const Platform::Vector2 centre = pill->Rect().WorldPosition();
        rig.Tap({centre.x, centre.y - 20.0f});
        EXPECT_TRUE(Daily()->Playing().has_value());
        EXPECT_EQ(rig.Persister()->GameIndex(), 1);
    }
}
