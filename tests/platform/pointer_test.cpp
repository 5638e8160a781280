// Pointer picking and the event order of one pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/EventTrigger.h"
#include "platform/Graphics.h"
#include "platform/World.h"

using namespace Platform;

namespace {

// Feeds raw pointer events into a world and checks which object hears what, and in which order.
// Tests queue downs, moves and ups on the input, and Step runs one frame that delivers them;
// listeners then append entries such as "piece.down" to the shared log. Screen turns canvas points
// into screen points by adding half of 540 x 960, which holds only while the canvas scale is 1.
// The last test skips the listeners and polls the touch state instead.
class PointerTest : public ::testing::Test {
protected:
    World world{{540, 960}};
    SceneObject* canvas = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        canvas = world.CreateObject("canvas");
        canvas->AddComponent<UiCanvas>();
        canvas->AddComponent<UiScaler>()->Apply();
    }

    // A 100 x 100 box centred at (x, y) in canvas units from the canvas centre.
    SceneObject* Box(const std::string& name, Vector2 at, SceneObject* parent = nullptr) {
        SceneObject* o = world.CreateObject(name, parent ? parent : canvas);
        o->Rect().anchoredPosition = at;
        o->AddComponent<UiImage>();
        return o;
    }

    void Listen(SceneObject* o) {
        auto* t = o->AddComponent<UiEventTrigger>();
        const std::string n = o->Name();
        const std::pair<PointerEventType, const char*> kinds[] = {
            {PointerEventType::Down, "down"},   {PointerEventType::Up, "up"},
            {PointerEventType::Click, "click"}, {PointerEventType::BeginDrag, "begin"},
            {PointerEventType::Drag, "drag"},   {PointerEventType::EndDrag, "end"}};
        // Name and word are copied into each callback, so an entry doesn't depend on the loop
        // variables or on a later rename.
        for (auto [type, word] : kinds) t->On(type, "log", [this, n, w = std::string(word)](const PointerEvent&) { log.push_back(n + "." + w); });
    }

    void Step() { world.Frame(1 / 60.0f); }
    static Vector2 Screen(Vector2 canvasPoint) { return canvasPoint + Vector2{270, 480}; }
};

// The box called other spans 150 to 250, so the release is over it, yet it hears nothing: the drag
// belongs to the object that was pressed. Without a release over the pressed object there is no
// click.
TEST_F(PointerTest, DragLeavingThePressedObjectStillReachesItAndReleaseOrderIsUpClickEnd) {
    SceneObject* piece = Box("piece", {0, 0});
    Listen(piece);
    Box("other", {200, 0});
    Listen(world.Find("other"));
    world.GetInput().PushDown(Screen({0, 0}));
    Step();
    world.GetInput().PushMove(Screen({100, 0}));
    world.GetInput().PushMove(Screen({200, 0}));
    Step();
    world.GetInput().PushUp(Screen({200, 0}));
    Step();
    // The first move gives both begin and drag; the second adds its own drag although both arrive
    // in one frame.
    EXPECT_EQ(log, (std::vector<std::string>{"piece.down", "piece.begin", "piece.drag", "piece.drag", "piece.up",
                                             "piece.end"}));

    log.clear();
    world.GetInput().PushDown(Screen({0, 0}));
    world.GetInput().PushMove(Screen({3, 0}));  // under the drag threshold
    world.GetInput().PushUp(Screen({3, 0}));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"piece.down", "piece.up", "piece.click"}));

    log.clear();
    world.GetInput().PushDown(Screen({0, 0}));
    world.GetInput().PushMove(Screen({30, 0}));
    world.GetInput().PushUp(Screen({30, 0}));  // dragged but released over it
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"piece.down", "piece.begin", "piece.drag", "piece.up", "piece.click",
                                             "piece.end"}));
}

// The icon has no trigger, so its hit climbs to the button. The cover spans -10 to 90: it misses
// the press at -40 and takes the one at 30, and with no trigger above it that press is lost rather
// than passed to the button.
TEST_F(PointerTest, TopmostGraphicSwallowsThePressAndTheTargetIsTheNearestTrigger) {
    SceneObject* button = Box("button", {0, 0});
    Listen(button);
    SceneObject* icon = Box("icon", {0, 0}, button);  // a child graphic, no trigger of its own
    (void)icon;
    SceneObject* cover = Box("cover", {40, 0});  // later sibling: on top, no trigger
    world.GetInput().PushDown(Screen({-40, 0}));
    world.GetInput().PushUp(Screen({-40, 0}));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"button.down", "button.up", "button.click"}));
    log.clear();
    world.GetInput().PushDown(Screen({30, 0}));  // covered: the cover swallows it
    world.GetInput().PushUp(Screen({30, 0}));
    Step();
    EXPECT_TRUE(log.empty());
    cover->GetComponent<UiImage>()->catchesPointer = false;
    world.GetInput().PushDown(Screen({30, 0}));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"button.down"}));
}

TEST_F(PointerTest, AlphaGroupsAndMasksFilterHits) {
    SceneObject* panel = world.CreateObject("panel", canvas);
    panel->Rect().sizeDelta = {100, 100};
    auto* group = panel->AddComponent<UiAlphaGroup>();
    SceneObject* inside = Box("inside", {0, 0}, panel);
    Listen(inside);
    SceneObject* behind = Box("behind", {0, 0});
    // First among the siblings means beneath the panel, so this box is reached only when the panel
    // lets the pointer through.
    behind->SetSiblingIndex(0);
    Listen(behind);

    const auto tap = [&](Vector2 p) {
        world.GetInput().PushDown(Screen(p));
        world.GetInput().PushUp(Screen(p));
        Step();
    };
    tap({0, 0});
    EXPECT_EQ(log.front(), "inside.down");
    log.clear();
    group->blocksPointer = false;  // the panel lets the pointer through to what is behind
    tap({0, 0});
    EXPECT_EQ(log.front(), "behind.down");
    log.clear();
    group->blocksPointer = true;
    group->interactable = false;  // hit, but no events
    tap({0, 0});
    EXPECT_TRUE(log.empty());

    // A mask clips the hit area of its descendants to its own rect.
    group->interactable = true;
    panel->AddComponent<UiMask>();
    // The mask now covers -10 to 10, while the child keeps its -50 to 50.
    panel->Rect().sizeDelta = {20, 20};
    tap({30, 0});  // inside the child's rect, outside the mask
    EXPECT_EQ(log.front(), "behind.down");
}

TEST_F(PointerTest, PolledTouchFollowsThePointer) {
    Input& in = world.GetInput();
    in.PushDown({10, 10});
    Step();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
    in.PushMove({30, 10});
    Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(0).deltaPosition, (Vector2{20, 0}));
    Step();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    in.PushUp({30, 10});
    Step();
    // A touch reads Ended for one whole frame before it disappears, so code that polls once a
    // frame can't miss the release.
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(in.TouchCount(), 0);
}

}  // namespace
