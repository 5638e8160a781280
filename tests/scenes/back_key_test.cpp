// The back key (Esc, a phone's back) in each screen of the real game: it closes the
// open panel or screen, and from a game it goes home after saving.
#include <gtest/gtest.h>

#include <string>

#include "game/blocks/PlayerTexts.h"
#include "game/blocks/flow/BlocksGameController.h"
#include "scenes/BlockScene.h"
#include "scenes/LobbyScene.h"
#include "scenes/SceneRig.h"
#include "scenes/Scenes.h"
#include "support/TempFolder.h"

using namespace Fernwick::Blocks;
using SceneTest::SceneRig;
using SceneTest::Vector2;

namespace {

// The save marks every tutorial as done, so the games open in normal play.
struct BackRig : SceneRig {
    BackRig() : SceneRig(Vector2{540, 960}, SceneTest::kTutorialsDone) {}
    // The extra frame lets the key press take effect before the test looks at the result.
    void Back() {
        app->Back();
        app->Step();
    }
    // Reads the object's own flag, not its parents'. A missing object counts as inactive, so a
    // false result does not prove that the object exists.
    bool Active(const char* name) {
        Platform::SceneObject* obj = World().Find(name);
        return obj && obj->ActiveSelf();
    }
    // Looked up afresh on each call, because a scene change replaces the controller. It is null
    // where the scene has none.
    BlocksGameController* Game() {
        Platform::SceneObject* obj = World().Find("GameController");
        return obj ? obj->GetComponent<BlocksGameController>() : nullptr;
    }
    // A block game with the continue offer on screen.
    void ToContinueOffer() {
        ASSERT_TRUE(EnterScene(World(), "FlowerBlocks"));
        Seconds(1.5f);
        // Ends the game directly instead of playing it out, then allows 3 s for the offer to
        // appear.
        Game()->SetGameover();
        Seconds(3.0f);
        ASSERT_TRUE(Active("ContinueScreen"));
    }
};

}  // namespace

TEST(BackKey, LobbyClosesTheSettingsPanelAndOtherwiseStays) {
    BackRig rig;
    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    rig.Seconds(Scenes::kIntroSeconds + 0.6f);
    ASSERT_TRUE(rig.TapObject(Scenes::kSettingsButton));
    rig.Seconds(0.5f);
    ASSERT_TRUE(rig.Active(Scenes::kSettingsPanel));
    rig.Back();
    rig.Seconds(0.5f);
    EXPECT_FALSE(rig.Active(Scenes::kSettingsPanel));
    // With the panel closed there is nothing left to close, and the key must not leave the lobby.
    rig.Back();
    rig.Seconds(1.0f);
    EXPECT_EQ(rig.World().ActiveSceneName(), "Lobby");
    // The panel opens again as usual.
    ASSERT_TRUE(rig.TapObject(Scenes::kSettingsButton));
    rig.Seconds(0.5f);
    EXPECT_TRUE(rig.Active(Scenes::kSettingsPanel));
}

TEST(BackKey, AGameInPlaySavesAndGoesHome) {
    BackRig rig;
    ASSERT_TRUE(EnterScene(rig.World(), "Hexa"));
    rig.Seconds(1.5f);
    rig.Game()->OnScored(7, {}, false);  // a new best, not saved yet
    rig.Back();
    // Only one frame has passed since the key, so the save comes with the press and not with the
    // later scene change. Hexa's best is the second entry of "high", hence 0 and then 7.
    EXPECT_NE(TestSupport::ReadText(rig.data / "blocksdata.txt").find("\"high\":[0,7,"), std::string::npos)
        << TestSupport::ReadText(rig.data / "blocksdata.txt");
    rig.Back();  // a second press on the way changes nothing
    rig.Seconds(2.5f);
    EXPECT_EQ(rig.World().ActiveSceneName(), "Lobby");
}

// Each press goes one step back: the first declines the offer and brings up the end screen, the
// second leaves for the lobby.
TEST(BackKey, TheContinueOfferIsDeclinedAndTheEndScreenGoesHome) {
    BackRig rig;
    rig.ToContinueOffer();
    rig.Back();
    rig.Seconds(1.0f);
    EXPECT_TRUE(rig.Game()->IsEnded());
    EXPECT_TRUE(rig.Active("EndScreen"));
    EXPECT_FALSE(rig.Active("ContinueScreen"));
    rig.Back();
    rig.Seconds(2.5f);
    EXPECT_EQ(rig.World().ActiveSceneName(), "Lobby");
}

TEST(BackKey, AnAdOnScreenIsClosedAndTheOfferStays) {
    BackRig rig;
    rig.ToContinueOffer();
    ASSERT_TRUE(rig.TapObject(Scenes::kContinueButton));
    // Half a second leaves the ad unfinished, so closing it earns no reward. The offer stays open
    // with a note saying that the whole video is needed.
    rig.Seconds(0.5f);
    rig.Back();
    rig.Seconds(0.3f);
    EXPECT_FALSE(rig.Game()->IsEnded()) << "the back key went to the ad, not the offer";
    EXPECT_TRUE(rig.Active("ContinueScreen"));
    EXPECT_EQ(rig.World().Find("AdNote")->GetComponent<Platform::UiText>()->text, Texts::kRewardNeedsWholeVideo.english);
    EXPECT_EQ(rig.World().ActiveSceneName(), "FlowerBlocks");
}
