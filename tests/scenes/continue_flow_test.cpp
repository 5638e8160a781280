// The real game's hand-over from the continue screen to the end screen, frame by
// frame: the dim never lifts between them, and the clear "No thanks" hit area stays
// clear while pressed and after.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/blocks/PlayerTexts.h"
#include "game/blocks/flow/BlocksGameController.h"
#include "game/blocks/hud/BlocksUIController.h"
#include "platform/Graphics.h"
#include "scenes/BlockScene.h"
#include "scenes/SceneRig.h"
#include "scenes/Scenes.h"
#include "scenes/ScreenDim.h"

using namespace Fernwick::Blocks;
using SceneTest::SceneRig;
using SceneTest::Vector2;

namespace {

float GroupAlpha(Platform::SceneObject* root) {
    const auto* group = root->GetComponent<Platform::UiAlphaGroup>();
    return root->ActiveSelf() && group ? group->alpha : 0.0f;
}

}  // namespace

TEST(ContinueFlow, TheDimStaysOnFromTheContinueScreenToTheEndScreen) {
    for (const bool decline : {true, false}) {
        SCOPED_TRACE(decline ? "No thanks" : "the countdown runs out");
        SceneRig rig(Vector2{540, 960}, SceneTest::kTutorialsDone);
        ASSERT_TRUE(EnterScene(rig.World(), "FlowerBlocks"));
        rig.Seconds(1.5f);
        Platform::SceneObject* obj = rig.World().Find("GameController");
        ASSERT_NE(obj, nullptr);
        obj->GetComponent<BlocksGameController>()->SetGameover();

        Platform::SceneObject* dimObj = rig.World().Find("ScreenDim");
        Platform::SceneObject* continueScreen = rig.World().Find("ContinueScreen");
        Platform::SceneObject* endScreen = rig.World().Find("EndScreen");
        ASSERT_TRUE(dimObj && continueScreen && endScreen);
        const auto* dim = dimObj->GetComponent<Scenes::ScreenDim>();
        const auto* dimImage = dimObj->GetComponent<Platform::UiImage>();
        for (int frame = 0; frame < 600 && GroupAlpha(continueScreen) < 1.0f; ++frame) rig.app->Step();
        ASSERT_FLOAT_EQ(GroupAlpha(continueScreen), 1.0f);
        ASSERT_FLOAT_EQ(dim->Level(), 1.0f);
        EXPECT_GT(dim->m_fullAlpha, 0.5f);
        EXPECT_FLOAT_EQ(dimImage->color.a, dim->m_fullAlpha);

        if (decline) {
            rig.Seconds(1.6f);  // "No thanks" has faded in
            Platform::SceneObject* noThanks = rig.World().Find(Scenes::kNoThanksButton);
            ASSERT_NE(noThanks, nullptr);
            const auto* hitArea = noThanks->GetComponent<Platform::UiImage>();
            rig.Down(noThanks->Rect().WorldPosition());
            EXPECT_FLOAT_EQ(hitArea->color.a, 0.0f) << "pressed";
            rig.Up();
            EXPECT_FLOAT_EQ(hitArea->color.a, 0.0f) << "released";
        }
        // Every frame until the end screen is fully shown.
        float lowest = 1.0f;
        int frame = 0;
        for (; frame < 20 * 60 && GroupAlpha(endScreen) < 1.0f; ++frame) {
            rig.app->Step();
            lowest = std::min(lowest, dim->Level());
        }
        EXPECT_FLOAT_EQ(GroupAlpha(endScreen), 1.0f);
        EXPECT_FALSE(continueScreen->ActiveSelf());
        EXPECT_FLOAT_EQ(lowest, 1.0f) << "over " << frame << " frames";
    }
}

// A pretend ad closed early: the panel says why, the ring runs on from where it
// stood, Continue shows the ad again and a watched ad continues the game.
TEST(ContinueFlow, AnAdClosedEarlySaysWhyAndTheOfferStaysOpen) {
    SceneRig rig(Vector2{540, 960}, SceneTest::kTutorialsDone);
    ASSERT_TRUE(EnterScene(rig.World(), "FlowerBlocks"));
    rig.Seconds(1.5f);
    auto* game = rig.World().Find("GameController")->GetComponent<BlocksGameController>();
    game->SetGameover();
    rig.Seconds(3.0f);
    BlocksUIController& hud = *game->m_UIController;
    ASSERT_TRUE(hud.IsCountdownRunning());
    Platform::SceneObject* note = rig.World().Find("AdNote");
    ASSERT_NE(note, nullptr);
    const auto* noteText = note->GetComponent<Platform::UiText>();
    EXPECT_EQ(noteText->text, "");

    ASSERT_TRUE(rig.TapObject(Scenes::kContinueButton));
    EXPECT_FALSE(hud.IsCountdownRunning()) << "the ring stops while the ad shows";
    rig.Seconds(1.0f);
    ASSERT_TRUE(rig.TapObject("Close"));
    rig.Seconds(0.2f);
    EXPECT_EQ(noteText->text, Texts::kRewardNeedsWholeVideo.english);
    ASSERT_TRUE(hud.IsCountdownRunning()) << "the ring runs on";
    const float resumed = hud.CountdownLeft();
    EXPECT_GT(resumed, 4.0f);
    EXPECT_LE(resumed, 10.0f - 3.0f + 0.1f);
    rig.Seconds(0.5f);
    EXPECT_LT(hud.CountdownLeft(), resumed);

    // Continue again, watched to the end this time: play goes on.
    ASSERT_TRUE(rig.TapObject(Scenes::kContinueButton));
    EXPECT_EQ(noteText->text, "");
    rig.Seconds(6.0f);
    EXPECT_FALSE(game->IsGameOver());
    EXPECT_FALSE(rig.World().Find("ContinueScreen")->ActiveSelf());
}
