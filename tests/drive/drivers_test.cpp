// The driver kit: a button is whatever listens for a click, whatever its name; a
// finger sends evenly spaced samples and, for a mouse, whole pixels.
#include <gtest/gtest.h>

#include <vector>

#include "drive/Finger.h"
#include "drive/ScreenReader.h"
#include "platform/EventTrigger.h"
#include "platform/World.h"

namespace {

using Platform::PointerAction;
using Platform::PointerEventType;
using Platform::PointerSample;
using Platform::Vector2;

void Clickable(Platform::SceneObject* obj) {
    obj->AddComponent<Platform::UiEventTrigger>()->On(PointerEventType::Click, "t", [](const Platform::PointerEvent&) {});
}

TEST(ScreenReader, EveryActiveObjectListeningForAClickIsAButton) {
    Platform::World world;
    Platform::SceneObject* canvas = world.CreateObject("canvas");
    Clickable(world.CreateObject("any_new_name", canvas));
    // A press-and-drag surface is no button.
    world.CreateObject("piece", canvas)->AddComponent<Platform::UiEventTrigger>()->On(
        PointerEventType::Down, "t", [](const Platform::PointerEvent&) {});
    Platform::SceneObject* hidden = world.CreateObject("hidden_panel", canvas);
    Clickable(world.CreateObject("close", hidden));
    hidden->SetActive(false);

    std::vector<std::string> names;
    for (Platform::SceneObject* b : Drive::Buttons(world)) names.push_back(b->Name());
    EXPECT_EQ(names, std::vector<std::string>{"any_new_name"});
    EXPECT_NE(Drive::FindButton(world, "any_new_name"), nullptr);
    EXPECT_EQ(Drive::FindButton(world, "piece"), nullptr);
    EXPECT_EQ(Drive::FindButton(world, "close"), nullptr);
    hidden->SetActive(true);
    EXPECT_NE(Drive::FindButton(world, "close"), nullptr);
}

TEST(Finger, MovesInEvenStepsEndingExactlyOnTheTargetAndStepsAFrameAfterEachSample) {
    std::vector<PointerSample> sent;
    int frames = 0;
    Drive::Finger finger([&](const PointerSample& s) { sent.push_back(s); }, [&] { ++frames; }, 2);
    finger.Down({10, 10});
    finger.MoveTo({40, 70}, 3);
    finger.Up();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(sent[0].action, PointerAction::Down);
    EXPECT_EQ(sent[1].position, (Vector2{20, 30}));
    EXPECT_EQ(sent[3].position, (Vector2{40, 70}));
    EXPECT_EQ(sent[4].action, PointerAction::Up);
    EXPECT_EQ(sent[4].position, (Vector2{40, 70}));
    for (const PointerSample& s : sent) EXPECT_EQ(s.pointerId, 2);
    EXPECT_FALSE(finger.IsDown());
}

TEST(Finger, AMouseSendsWholePixelsAndWithoutAStepRunsNoFrame) {
    std::vector<PointerSample> sent;
    Drive::Finger mouse([&](const PointerSample& s) { sent.push_back(s); });
    mouse.wholePixels = true;
    mouse.Down({10.4f, 10.6f});
    mouse.MoveTo({20.5f, 0.2f});
    EXPECT_EQ(sent[0].position, (Vector2{10, 11}));
    EXPECT_EQ(sent[1].position, (Vector2{21, 0}));
    EXPECT_EQ(mouse.Position(), (Vector2{21, 0}));
    EXPECT_TRUE(mouse.IsDown());
}

}  // namespace
