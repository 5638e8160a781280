// Gestures through real pointer events; kinetic scrollers; dragging and scrolling components.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/GestureHandler.h"
#include "framework/ui/Scrolling.h"
#include "framework/ui/UiTestWorld.h"

using namespace Quillon::UI;
using Platform::SceneObject;
using Platform::Vector2;

namespace {

// Records every report of a handler as text.
struct Recorder {
    std::vector<std::string> log;
    std::vector<SwipeEventData> swipes;

    void Attach(CGestureHandler& h) {
        h.OnTapListeners.Add([this](Vector2) { log.push_back("tap"); });
        h.OnStartSwipeListeners.Add([this](const SwipeEventData& e) { log.push_back("start"); swipes.push_back(e); });
        h.OnSwipingListeners.Add([this](const SwipeEventData& e) { log.push_back("swipe"); swipes.push_back(e); });
        h.OnEndSwipeListeners.Add([this](const SwipeEventData&) { log.push_back("end"); });
        h.OnStartPressListeners.Add([this] { log.push_back("press"); });
    }
};

TEST(SwipeEventData, AxisDirectionAndSizeTable) {
    struct Case {
        Vector2 delta;
        SwipeAxis axis;
        int direction;
        float abs;
    };
    const Case cases[] = {
        {{0, -5}, SwipeAxis::Vertical, +1, 5},   // down the screen
        {{0, 5}, SwipeAxis::Vertical, -1, 5},    // up
        {{3, 3}, SwipeAxis::Vertical, -1, 3},    // equal parts count as vertical
        {{-7, 2}, SwipeAxis::Horizontal, -1, 7},
        {{8, -7.9f}, SwipeAxis::Horizontal, +1, 8},
        {{0, 0}, SwipeAxis::Vertical, 0, 0},
    };
    for (const Case& c : cases) {
        const SwipeEventData e{c.delta, {}};
        EXPECT_EQ(e.Axis(), c.axis) << c.delta.x << "," << c.delta.y;
        EXPECT_EQ(e.Direction(), c.direction) << c.delta.x << "," << c.delta.y;
        EXPECT_FLOAT_EQ(e.DeltaAbs(), c.abs);
    }
}

TEST(CGestureHandler, ClickEndingADragReachesNoTapListener) {
    UiTest::UiWorld ui;
    SceneObject* button = ui.Box("button", {}, {300, 300});
    CGestureHandler h(*button);
    h.SetTappable();
    h.SetDraggable();
    Recorder rec;
    rec.Attach(h);

    // Dragged 40 units and released over the button: the layer sends a click, the
    // handler swallows it.
    ui.Drag({0, 0}, {40, 0}, 2);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"start", "swipe", "swipe", "end"}));
    EXPECT_FALSE(h.IsSwiping());

    // A plain tap afterwards is a tap again, at the release position.
    rec.log.clear();
    Vector2 tapped{};
    h.OnTapListeners.Add([&](Vector2 p) { tapped = p; });
    ui.Tap({10, 20});
    EXPECT_EQ(rec.log, (std::vector<std::string>{"tap"}));
    EXPECT_EQ(tapped, ui.Screen({10, 20}));
}

TEST(CGestureHandler, SwipeNeedsTheDragThresholdAndReportsItsDirection) {
    UiTest::UiWorld ui;
    SceneObject* strip = ui.Box("strip", {}, {400, 400});
    CGestureHandler h(*strip);
    h.SetTappable();
    h.SetDraggable();
    Recorder rec;
    rec.Attach(h);

    // 5 pixels stays under the layer's threshold: a tap, no swipe.
    ui.Drag({0, 0}, {5, 0}, 1);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"tap"}));

    rec.log.clear();
    ui.Drag({0, 0}, {-60, 0}, 3);  // leftwards, 20 per step
    ASSERT_FALSE(rec.swipes.empty());
    EXPECT_EQ(rec.log.front(), "start");
    for (const SwipeEventData& e : rec.swipes) {
        EXPECT_EQ(e.Axis(), SwipeAxis::Horizontal);
        EXPECT_EQ(e.Direction(), -1);
    }
    EXPECT_FLOAT_EQ(rec.swipes.back().DeltaAbs(), 20.0f);
    EXPECT_EQ(rec.swipes.back().Pos, ui.Screen({-60, 0}));

    rec.swipes.clear();
    ui.Drag({0, 0}, {0, -90}, 3);  // down the screen
    for (const SwipeEventData& e : rec.swipes) {
        EXPECT_EQ(e.Axis(), SwipeAxis::Vertical);
        EXPECT_EQ(e.Direction(), +1);
    }
}

TEST(CGestureHandler, SubscribingTwiceDoesNotDoubleReports) {
    UiTest::UiWorld ui;
    SceneObject* button = ui.Box("button");
    CGestureHandler h(*button);
    h.SetTappable();
    h.SetTappable();
    h.SetDraggable();
    h.SetDraggable();
    int taps = 0, starts = 0;
    h.OnTapListeners.Add([&](Vector2) { ++taps; });
    h.OnStartSwipeListeners.Add([&](const SwipeEventData&) { ++starts; });
    ui.Tap({0, 0});
    ui.Drag({0, 0}, {30, 0}, 1);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(starts, 1);

    // A second handler on the same object is a listener of its own.
    CGestureHandler other(*button);
    other.SetTappable();
    other.OnTapListeners.Add([&](Vector2) { ++taps; });
    ui.Tap({0, 0});
    EXPECT_EQ(taps, 3);
}

TEST(CGestureHandler, PressTimeAccumulatesUntilSomeoneListensForTheEnd) {
    UiTest::UiWorld ui;
    SceneObject* button = ui.Box("button");
    CGestureHandler h(*button);
    h.SetPressable();
    float pressing = 0.0f;
    h.OnPressingListeners.Add([&](float dt) { pressing += dt; });

    const auto press = [&](int frames) {
        ui.world.GetInput().PushDown(ui.Screen({0, 0}));
        ui.Step();
        for (int i = 0; i < frames; ++i) {
            h.UpdateHandler(0.1f);
            ui.Step();
        }
        ui.world.GetInput().PushUp(ui.Screen({0, 0}));
        ui.Step();
        h.UpdateHandler(0.1f);  // released: nothing more
    };
    press(3);
    press(2);
    EXPECT_NEAR(h.PressTime(), 0.5f, 1e-5f);  // no end listener: both presses add up
    EXPECT_NEAR(pressing, 0.5f, 1e-5f);

    std::vector<float> ends;
    h.OnEndPressListeners.Add([&](float total) { ends.push_back(total); });
    press(4);
    press(1);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_NEAR(ends[0], 0.9f, 1e-5f);  // the 0.5 left over, then 0.4
    EXPECT_NEAR(ends[1], 0.1f, 1e-5f);  // each report starts again from 0
    EXPECT_FALSE(h.IsDown());
}

TEST(CGestureHandler, ClonedObjectsAndGoneHandlersStayApart) {
    UiTest::UiWorld ui;
    SceneObject* button = ui.Box("button", {-150, 0});
    int taps = 0;
    auto h = std::make_unique<CGestureHandler>(*button);
    h->SetTappable();
    h->OnTapListeners.Add([&](Vector2) { ++taps; });

    // The copy carries the trigger's listeners, but its presses are not the original's.
    SceneObject* copy = ui.world.Instantiate(*button, ui.canvas);
    copy->Rect().anchoredPosition = {150, 0};
    ui.Tap({150, 0});
    EXPECT_EQ(taps, 0);
    ui.Tap({-150, 0});
    EXPECT_EQ(taps, 1);

    // A handler that is gone leaves a silent listener behind, not a dangling one.
    h.reset();
    ui.Tap({-150, 0});
    EXPECT_EQ(taps, 1);
}

// Drives a scroller as a drag at a steady speed (units per second), frame by frame.
template <class S>
void DragAt(S& s, Vector2 unitsPerSecond, float seconds, float dt) {
    s.OnBeginScroll();
    for (float t = 0; t < seconds; t += dt) {
        s.OnScroll(unitsPerSecond * dt);
        s.UpdateScroll(dt);
    }
    s.OnEndScroll();
}

TEST(CScrollable, GlidesAfterReleaseAndLosesMostOfItsSpeedPerSecond) {
    UiTest::UiWorld ui;
    SceneObject* content = ui.Box("content", {}, {1000, 100});
    const float dt = 1 / 60.0f;
    CScrollable s(&content->Rect(), 0, {-100000, 100000});
    DragAt(s, {500, 0}, 6.0f, dt);
    ASSERT_NEAR(s.Velocity().x, 500.0f, 0.5f);

    const float released = content->Rect().anchoredPosition.x;
    for (int i = 0; i < 60; ++i) s.UpdateScroll(dt);
    EXPECT_NEAR(content->Rect().anchoredPosition.x - released, 212.0f, 2.0f);
    EXPECT_NEAR(s.Velocity().x, 67.5f, 0.2f);
    while (s.Velocity().x != 0.0f) s.UpdateScroll(dt);
    EXPECT_NEAR(content->Rect().anchoredPosition.x - released, 245.0f, 2.0f);
    EXPECT_FLOAT_EQ(content->Rect().anchoredPosition.y, 0.0f);  // the other axis never moves
}

TEST(CScrollable, NeverLeavesItsLimits) {
    UiTest::UiWorld ui({810, 1440});  // 1.5 pixels per unit
    SceneObject* content = ui.Box("content");
    CScrollable s(&content->Rect(), 1, {-50, 80});
    s.OnBeginScroll();
    s.OnScroll({0, 60});  // 40 units
    EXPECT_NEAR(content->Rect().anchoredPosition.y, 40.0f, 1e-3f);
    const float dt = 1 / 60.0f;
    DragAt(s, {0, 900}, 1.0f, dt);
    EXPECT_FLOAT_EQ(content->Rect().anchoredPosition.y, 80.0f);
    DragAt(s, {0, -3000}, 0.5f, dt);
    for (int i = 0; i < 600; ++i) {
        s.UpdateScroll(dt);
        ASSERT_GE(content->Rect().anchoredPosition.y, -50.0f);
        ASSERT_LE(content->Rect().anchoredPosition.y, 80.0f);
    }
    EXPECT_FLOAT_EQ(content->Rect().anchoredPosition.y, -50.0f);
}

TEST(CScrollableGrid, StraightFlingGlidesAndScrollToClamps) {
    UiTest::UiWorld ui;
    SceneObject* content = ui.Box("content");
    CScrollableGrid g(&content->Rect(), {-10000, 10000}, {-1000, 1000});
    const float dt = 1 / 60.0f;
    DragAt(g, {300, 0}, 3.0f, dt);  // sideways only
    const float released = content->Rect().anchoredPosition.x;
    EXPECT_TRUE(g.IsDecelerating());
    int frames = 0;
    while (g.IsDecelerating() && frames < 1000) {
        g.UpdateScroll(dt);
        ++frames;
    }
    EXPECT_GT(content->Rect().anchoredPosition.x - released, 100.0f);
    EXPECT_LT(std::fabs(g.Velocity().x), 10.0f);  // ends once the speed drops below 10
    const float stopped = content->Rect().anchoredPosition.x;
    g.UpdateScroll(dt);
    EXPECT_FLOAT_EQ(content->Rect().anchoredPosition.x, stopped);

    g.ScrollTo({50000, -20});
    EXPECT_EQ(content->Rect().anchoredPosition, (Vector2{10000, -20}));
    EXPECT_FALSE(g.IsDecelerating());
}

TEST(UIDraggable, FollowsTheFingerInCanvasUnits) {
    UiTest::UiWorld ui({810, 1440});
    SceneObject* piece = ui.Box("piece", {0, 0}, {100, 100});
    piece->AddComponent<UIDraggable>();
    ui.world.CreatePass(ui.canvas);
    ui.Drag({0, 0}, {90, -30}, 3);
    EXPECT_NEAR(piece->Rect().anchoredPosition.x, 90.0f, 1e-3f);
    EXPECT_NEAR(piece->Rect().anchoredPosition.y, -30.0f, 1e-3f);
}

struct ScrollStrip {
    UiTest::UiWorld ui;
    SceneObject* reference = nullptr;
    SceneObject* content = nullptr;
    UIScrollable* scroll = nullptr;

    ScrollStrip() {
        // The strip is 300 units wider than the 540-unit canvas.
        reference = ui.Box("reference", {0, 0}, {840, 10});
        reference->GetComponent<Platform::UiImage>()->catchesPointer = false;
        content = ui.Box("content", {0, 0}, {840, 300});
        scroll = content->AddComponent<UIScrollable>();
        scroll->m_reference = &reference->Rect();
        ui.Step();  // start, then the first frame's limits
    }
    float X() const { return content->Rect().anchoredPosition.x; }
};

TEST(UIScrollable, ScrollsWithinLimitsFromTheLeftOne) {
    ScrollStrip s;
    EXPECT_FLOAT_EQ(s.scroll->Left(), 150.0f);
    EXPECT_FLOAT_EQ(s.scroll->Right(), 150.0f);
    EXPECT_FLOAT_EQ(s.X(), 150.0f);

    // A slow drag (the finger rests before release) leaves the content where it is.
    s.ui.world.GetInput().PushDown(s.ui.Screen({0, 0}));
    s.ui.Step();
    for (int i = 1; i <= 10; ++i) {
        s.ui.world.GetInput().PushMove(s.ui.Screen({-10.0f * i, 5.0f * i}));
        s.ui.Step();
    }
    s.ui.Step(5);
    s.ui.world.GetInput().PushUp(s.ui.Screen({-100, 50}));
    s.ui.Step(30);
    EXPECT_NEAR(s.X(), 50.0f, 1e-3f);
    EXPECT_FLOAT_EQ(s.content->Rect().anchoredPosition.y, 0.0f);  // never moves vertically

    s.ui.Drag({0, 0}, {-500, 0}, 5);
    EXPECT_FLOAT_EQ(s.X(), -150.0f);
    s.ui.Step(60);
    EXPECT_FLOAT_EQ(s.X(), -150.0f);
}

TEST(UIScrollable, GlidesOnAfterAQuickReleaseAndSnapsBackWhenTheScreenChanges) {
    ScrollStrip s;
    // 10 units per frame at 60 frames per second: released at 600 units per second.
    s.ui.world.GetInput().PushDown(s.ui.Screen({0, 0}));
    s.ui.Step();
    for (int i = 1; i <= 4; ++i) {
        s.ui.world.GetInput().PushMove(s.ui.Screen({-30.0f - 10.0f * i, 0}));
        s.ui.Step();
    }
    const float released = s.X();
    s.ui.world.GetInput().PushUp(s.ui.Screen({-70, 0}));
    s.ui.Step();
    EXPECT_TRUE(s.scroll->IsGliding());
    s.ui.Step(40);
    EXPECT_FALSE(s.scroll->IsGliding());
    EXPECT_NEAR(s.X(), released - 600.0f * UIScrollable::m_inertiaRate * 0.5f, 1.0f);

    // A new press drops the glide at once.
    s.ui.Drag({0, 0}, {40, 0}, 2);
    ASSERT_TRUE(s.scroll->IsGliding());
    s.ui.world.GetInput().PushDown(s.ui.Screen({0, 0}));
    s.ui.world.GetInput().PushMove(s.ui.Screen({20, 0}));
    s.ui.Step();
    EXPECT_FALSE(s.scroll->IsGliding());
    s.ui.world.GetInput().PushUp(s.ui.Screen({20, 0}));
    s.ui.Step();

    // A wider screen: new limits, back at the left one.
    s.ui.world.SetScreenSize({640, 960});
    s.ui.Step(2);
    EXPECT_FLOAT_EQ(s.scroll->Left(), 100.0f);
    EXPECT_FLOAT_EQ(s.X(), 100.0f);
}

TEST(UIMask, ClipsItsChildrenOnceStarted) {
    UiTest::UiWorld ui;
    SceneObject* window = ui.Box("window");
    window->AddComponent<UIMask>();
    ui.Step();
    EXPECT_NE(window->GetComponent<Platform::UiMask>(), nullptr);
    // A child outside the mask is no longer hit.
    SceneObject* outside = ui.Box("outside", {200, 0}, {50, 50}, window);
    EXPECT_EQ(ui.world.Pick(ui.Screen({200, 0})), nullptr);
    EXPECT_NE(outside, nullptr);
}

}  // namespace
