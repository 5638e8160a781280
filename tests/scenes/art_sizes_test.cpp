// Pictures stored at the size they are drawn at (scenes/ArtSizes.h) are drawn at exactly
// their own pixels on the largest canvas the art is made for: neither blurred up nor
// carrying pixels nobody sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/Graphics.h"
#include "scenes/LobbyScene.h"
#include "scenes/Looks.h"
#include "scenes/SceneRig.h"
#include "scenes/Scenes.h"

using namespace Fernwick::Blocks;
using SceneTest::SceneRig;

namespace {

// The picture's size in its own pixels and the size it is drawn at on screen.
void ExpectDrawnAtItsOwnSize(Platform::SceneObject* obj) {
    ASSERT_NE(obj, nullptr);
    const auto* image = obj->GetComponent<Platform::UiImage>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite, nullptr);
    SCOPED_TRACE(image->sprite->name);
    Platform::Vector2 corners[4];
    obj->Rect().WorldCorners(corners);
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Platform::Vector2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    EXPECT_NEAR(x1 - x0, float(image->sprite->width), 1.0f);
    EXPECT_NEAR(y1 - y0, float(image->sprite->height), 1.0f);
}

}  // namespace

TEST(ArtSizes, LobbyPicturesAreDrawnAtTheirOwnSizeOnTheLargestCanvas) {
    SceneRig rig({1080, 1920}, SceneTest::kTutorialsDone);
    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    rig.Seconds(Scenes::kIntroSeconds + 2.0f);  // every card popped in and settled
    for (const Scenes::LookInfo& look : Scenes::kLooks) {
        SCOPED_TRACE(look.Scene());
        Platform::SceneObject* card = rig.World().Find(look.Scene());
        ASSERT_NE(card, nullptr);
        ExpectDrawnAtItsOwnSize(card);
        ExpectDrawnAtItsOwnSize(card->FindChild("preview"));
    }
    ExpectDrawnAtItsOwnSize(rig.World().Find(Scenes::kSettingsButton));
    ExpectDrawnAtItsOwnSize(rig.World().Find(Scenes::kStatisticsButton));
}
