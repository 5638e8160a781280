// The link button: a real tap opens the running platform's link; it keeps pulsing.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/shell/ShellFakes.h"
#include "game/shell/UrlButton.h"
#include "platform/Graphics.h"
#include "platform/World.h"

using Quillon::Pretend::UrlButton;

namespace {

// A canvas with one link button and a fake opener that records addresses, so taps take the real
// input path without opening a browser.
struct ButtonWorld : ::testing::Test {
    void SetUp() override {
        world.GetServices().urls = &opener;
        SceneObject* canvas = world.CreateObject("canvas");
        canvas->AddComponent<Platform::UiCanvas>();
        canvas->AddComponent<Platform::UiScaler>();
        button = world.CreateObject("MoreGames", canvas);
        button->Rect().sizeDelta = {120, 120};
        button->AddComponent<Platform::UiImage>();
        link = button->AddComponent<UrlButton>();
        link->LinkAndroid = "https://store.example/android/fernwick";
        link->LinkIOS = "https://store.example/ios/fernwick";
        world.CreatePass(canvas);
        // One frame passes before any tap, so the button has started and the canvas is ready.
        world.Frame(1.0f / 60.0f);
    }
    void Tap() {
        const Platform::Vector2 at = button->Rect().WorldPosition();
        // Press and release are both queued before the frame, so a single frame has to handle the
        // full tap.
        world.GetInput().PushDown(at);
        world.GetInput().PushUp(at);
        world.Frame(1.0f / 60.0f);
    }
    using SceneObject = Platform::SceneObject;
    Platform::World world;
    ShellTest::FakeUrlOpener opener;
    SceneObject* button = nullptr;
    UrlButton* link = nullptr;
};

}  // namespace

TEST_F(ButtonWorld, TapOpensTheLinkOfTheRunningPlatform) {
    Tap();
    world.GetServices().platform = Platform::RunningPlatform::IOS;
    Tap();
    // Once cleared, the field can no longer supply the expected value, which is why the iOS
    // address is written out below.
    link->LinkIOS.clear();
    Tap();  // an empty link opens nothing
    EXPECT_EQ(opener.opened, (std::vector<std::string>{link->LinkAndroid, "https://store.example/ios/fernwick"}));
}

TEST_F(ButtonWorld, PulsesBetweenOneAndOnePointOneForAsLongAsItLives) {
    // Both start outside the expected range, so the first sample replaces them.
    float lo = 10.0f, hi = 0.0f;
    // 420 frames are seven seconds, so the extremes come from the whole run and the last check
    // shows that the pulse has not ended.
    for (int i = 0; i < 60 * 7; ++i) {
        world.Frame(1.0f / 60.0f);
        const float s = button->Rect().localScale.x;
        EXPECT_FLOAT_EQ(s, button->Rect().localScale.y);
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    }
    EXPECT_NEAR(lo, 1.0f, 0.01f);
    EXPECT_NEAR(hi, 1.1f, 0.01f);
    ASSERT_NE(link->Chainer(), nullptr);
    EXPECT_TRUE(link->Chainer()->IsPlaying()) << "still pulsing after seven seconds";
}
