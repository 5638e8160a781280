// Layout helpers: rect sizing and placement, colours, points, arrangers, paths, toggles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ui/Arrangers.h"
#include "framework/ui/Extensions.h"
#include "framework/ui/UiTestWorld.h"
#include "platform/Log.h"
#include "support/LogCapture.h"

using namespace Quillon;
using Platform::Color;
using Platform::SceneObject;
using Platform::UiRect;
using Platform::Vector2;
namespace R = Quillon::UiRectExtensions;

namespace {

// SetSize has to hold for stretched anchors too, where the parent's size comes into play. In the
// third case the anchors alone span 300 x 40, because 0.4 - 0.2 of the parent's 200 is 40, so a
// SetSize that just stored the requested numbers would miss.
TEST(UiRectExtensions, SetSizeKeepsThePivotPointWhateverTheAnchors) {
    struct Case {
        Vector2 anchorMin, anchorMax, pivot;
    };
    const Case cases[] = {
        {{0, 0}, {1, 1}, {0.5f, 0.5f}},      // stretched, centred pivot
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}},  // point anchor, corner pivot
        {{0, 0.2f}, {1, 0.4f}, {1, 0.25f}},  // stretched one way, odd pivot
    };
    for (const Case& c : cases) {
        UiTest::UiWorld ui;
        SceneObject* parent = ui.Box("parent", {10, 20}, {300, 200});
        SceneObject* o = ui.Box("o", {7, -3}, {0, 0}, parent);
        UiRect& r = o->Rect();
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.pivot = c.pivot;
        // The box was created with zero size and its anchors and pivot were changed afterwards, so
        // the reference position is read only after this first SetSize. The second call then
        // changes the width alone.
        R::SetSize(r, Vector2{100, 100});
        const Vector2 pivotWorld = r.WorldPosition();
        R::SetSize(r, Vector2{200, 100});
        EXPECT_FLOAT_EQ(R::Width(r), 200);
        EXPECT_FLOAT_EQ(R::Height(r), 100);
        EXPECT_NEAR(r.WorldPosition().x, pivotWorld.x, 1e-3f);
        EXPECT_NEAR(r.WorldPosition().y, pivotWorld.y, 1e-3f);
        // The pivot must stay put without SetSize moving the anchored position to make up for the
        // new width.
        EXPECT_EQ(r.anchoredPosition, (Vector2{7, -3}));
    }
}

TEST(UiRectExtensions, SizeHelpersTable) {
    UiTest::UiWorld ui;
    UiRect& r = ui.Box("o")->Rect();
    struct Case {
        Vector2 size;
        float maxSize;
        Vector2 expected;
    };
    // SetMaxSize scales both sides by one factor, the limit over the longer side: 200 x 100 with
    // limit 50 gives 0.25 and so 50 x 25, while 100 x 300 with limit 150 gives 0.5 and is ruled by
    // its height.
    const Case cases[] = {
        {{200, 100}, 50, {50, 25}},
        {{40, 20}, 50, {40, 20}},    // never enlarges
        {{100, 300}, 150, {50, 150}},
        {{80, 80}, 80, {80, 80}},    // equal: unchanged
    };
    for (const Case& c : cases) {
        // All the cases share one rect, so each starts by setting its full size again; otherwise
        // the shrunken result of the previous case would carry over.
        R::SetSize(r, c.size);
        R::SetMaxSize(r, c.maxSize);
        EXPECT_EQ(R::Size(r), c.expected) << c.size.x << "x" << c.size.y;
    }
    // The steps build on each other: 120 x 60 times 1.5 is 180 x 90, and that divided by 3 is 60 x
    // 30.
    R::SetSize(r, Vector2{120, 60});
    R::MultiplySize(r, 1.5f);
    EXPECT_EQ(R::Size(r), (Vector2{180, 90}));
    R::DivideSize(r, 3);
    EXPECT_EQ(R::Size(r), (Vector2{60, 30}));
    R::SetWidth(r, 10);
    R::SetHeight(r, 12);
    EXPECT_EQ(R::Size(r), (Vector2{10, 12}));
    // With false as the last argument the Rect's x and y are written as the position too; with
    // true, below, (50, 60) is ignored and only the size changes to 10 x 10.
    R::SetSize(r, Platform::Rect{5, 6, 33.3333f, 2.005f}, false);
    EXPECT_EQ(R::Pos(r), (Vector2{5, 6}));
    // Reading with the flag set gives two decimals, so 33.3333 comes back as 33.33.
    EXPECT_FLOAT_EQ(R::Size(r, true).x, 33.33f);
    R::SetSize(r, Platform::Rect{50, 60, 10, 10}, true);
    EXPECT_EQ(R::Pos(r), (Vector2{5, 6}));
    const Platform::Rect plain = R::Rect(r);
    EXPECT_EQ(plain, (Platform::Rect{5, 6, 10, 10}));  // the anchored position, not a corner
}

TEST(UiRectExtensions, RotationIsWorldWholeDegreesHalvesToEven) {
    UiTest::UiWorld ui;
    SceneObject* parent = ui.Box("parent");
    UiRect& r = ui.Box("child", {}, {10, 10}, parent)->Rect();
    parent->Rect().localRotation = 30.0f;
    // The parent adds 30 degrees before rounding: 0.5 becomes 30.5 and goes down to 30, 1.5
    // becomes 31.5 and goes up to 32, 2.5 becomes 32.5 and goes down to 32. The result also wraps:
    // 329.6 gives 359.6, which rounds to 360 and is reported as 0.
    const std::pair<float, float> cases[] = {{0.5f, 30}, {1.5f, 32}, {2.5f, 32}, {-30.4f, 0}, {329.6f, 0}, {100.2f, 130}};
    for (auto [local, expected] : cases) {
        r.localRotation = local;
        EXPECT_FLOAT_EQ(R::Rotation(r), expected) << local;
    }
    R::SetRotation(r, 90.0f);  // world
    // The setter takes the parent's turn off again: 90 in the world minus 30 leaves 60 locally.
    EXPECT_FLOAT_EQ(r.localRotation, 60.0f);
    // Of the three angles only z, 45, turns the rect. The array form below likewise uses its first
    // element and leaves the 5 alone.
    R::SetRotation(r, Platform::Vector3{10, 20, 45});
    EXPECT_FLOAT_EQ(R::Rotation(r), 45.0f);
    const float values[] = {270.0f, 5.0f};
    R::SetRotation(r, values);
    EXPECT_FLOAT_EQ(R::Rotation(r), 270.0f);
}

TEST(UiRectExtensions, RectsAgainstAncestorsAndTheRoot) {
    UiTest::UiWorld ui;
    SceneObject* a = ui.Box("a", {100, 50});
    SceneObject* b = ui.Box("b", {10, 5}, {20, 20}, a);
    SceneObject* c = ui.Box("c", {1, 2}, {4, 6}, b);
    // The position adds up along the chain and stops before the rect it is measured against: (1,
    // 2) against b, (1 + 10, 2 + 5) against a, and (111, 57) once a's own (100, 50) is included.
    EXPECT_EQ(R::RectAgainstOther(c->Rect(), b->Rect()), (Platform::Rect{1, 2, 4, 6}));
    EXPECT_EQ(R::RectAgainstOther(c->Rect(), a->Rect()), (Platform::Rect{11, 7, 4, 6}));
    EXPECT_EQ(R::RectAgainstRoot(c->Rect()), (Platform::Rect{111, 57, 4, 6}));
    // The offset covers the ancestors only, 100 + 10 and 50 + 5, and leaves out c's own (1, 2).
    EXPECT_EQ(R::OffsetToRoot(c->Rect()), (Vector2{110, 55}));
    // Passing the rect itself as the offset adds nothing, whereas a adds its (100, 50) to c's own
    // position and skips b in between.
    EXPECT_EQ(R::RectWithOffset(c->Rect(), c->Rect()), (Platform::Rect{1, 2, 4, 6}));
    EXPECT_EQ(R::RectWithOffset(c->Rect(), a->Rect()), (Platform::Rect{101, 52, 4, 6}));
    EXPECT_EQ(&R::Root(c->Rect()), &ui.canvas->Rect());
    EXPECT_EQ(R::GetRootScaler(c->Rect()), ui.canvas->GetComponent<Platform::UiScaler>());
    // Swapping the two rects flips both signs. The result is neither the (1, 2) offset between
    // them nor a size.
    EXPECT_EQ(R::PivotAgainstOther(b->Rect(), c->Rect()), (Vector2{1, 1}));
    EXPECT_EQ(R::PivotAgainstOther(c->Rect(), b->Rect()), (Vector2{-1, -1}));
    // Each factor multiplies the matching side of the 20 x 20 box: 20 * 0.5 is 10 and 20 * -1 is
    // -20.
    EXPECT_EQ(R::AnchorFromSize(b->Rect(), {0.5f, -1}), (Vector2{10, -20}));
}

// The world is built by hand because the canvas of UiWorld is itself the root and carries the
// scaler. Here the root has none, so the plain lookup gives null and only the wider one, asked for
// with true, reaches the canvas.
TEST(UiRectExtensions, ScalerFoundBelowARootWithoutOne) {
    Platform::World world;
    SceneObject* root = world.CreateObject("root");
    SceneObject* canvas = world.CreateObject("canvas", root);
    auto* scaler = canvas->AddComponent<Platform::UiScaler>();
    SceneObject* leaf = world.CreateObject("leaf", canvas);
    EXPECT_EQ(R::GetRootScaler(leaf->Rect(), false), nullptr);
    EXPECT_EQ(R::GetRootScaler(leaf->Rect(), true), scaler);
    // The rect returned belongs to the object that holds the scaler, not to the root.
    EXPECT_EQ(R::GetRootScalerRect(leaf->Rect(), true), &canvas->Rect());
}

// Dividing by a scale such as 1.5 does not always give exact floats, so positions are compared to
// a thousandth of a unit.
void ExpectNear(Vector2 got, Vector2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

TEST(UiRectExtensions, ScreenPixelsBecomeCanvasUnits) {
    // At scale 1.5 the 810 x 1440 screen is 540 x 960 canvas units, which is where the halves 270
    // and 480 below come from.
    UiTest::UiWorld ui({810, 1440});  // scale 1.5
    ASSERT_FLOAT_EQ(ui.Scale(), 1.5f);
    UiRect& r = ui.Box("o")->Rect();
    // Pixels are divided by the scale: 30 / 1.5 is 20 and -15 / 1.5 is -10.
    ExpectNear(R::GetScaledPos(r, {30, -15}), {20, -10});
    R::SetScaledPos(r, {30, 0});
    ExpectNear(R::Pos(r), {20, 0});
    ExpectNear(R::CenterRootPoint(r), {270, 480});
    const UiRect& canvas = ui.canvas->Rect();
    // Screen pixels count from the bottom left, anchored positions from the canvas centre. So
    // (405, 720) is the origin, and (0, 1440), the top left corner, is (-270, 480).
    ExpectNear(R::ScreenToAnchoredPos(canvas, {405, 720}), {0, 0});
    ExpectNear(R::ScreenToAnchoredPos(canvas, {0, 1440}), {-270, 480});
    R::SetFromScreenPos(r, canvas, {810, 0});
    ExpectNear(R::Pos(r), {270, -480});
    // Each axis is clamped by itself: 270 comes down to 100 and -480 comes up to -100.
    R::Clamp(r, {-100, -100}, {100, 100});
    ExpectNear(R::Pos(r), {100, -100});

    // c = half the canvas + half the element = (320, 530).
    R::SetSize(r, Vector2{100, 100});
    R::SetPos(r, Vector2{200, 0});
    EXPECT_FALSE(R::IsOutOfWidth(r));  // 320 < 200 + 100 is false
    R::SetPos(r, Vector2{-230, 0});
    EXPECT_TRUE(R::IsOutOfWidth(r));   // 320 < 230 + 100
    // The magnitude of y plus the full height of 100 is compared with 530. At 430 the two are
    // equal, which is still inside; at -431 the sum is 531 and the element is out.
    EXPECT_FALSE(R::IsOutOfHeight(r, {0, 0}));
    EXPECT_FALSE(R::IsOutOfHeight(r, {0, 430}));
    EXPECT_TRUE(R::IsOutOfHeight(r, {0, -431}));
    // The signs pick the right and bottom edges. Half the 100 x 100 element is taken off so that
    // it stays inside, then the offset is added: x is 225 and y is -430.
    ExpectNear(R::AnchoredPosFromRoot(r, {1, -1}, {5, 0}), {270 - 50 + 5, -480 + 50});
}

TEST(RectExt, IntersectsWhenBoxesOverlapOrTouch) {
    struct Case {
        Platform::Rect a, b;
        bool expected;
    };
    // A distance equal to the size still counts as contact, so 10 passes where 10.01 fails. Both
    // axes have to meet: the fourth pair shares x from 9 to 10 but is half a unit apart on y.
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 10, 10}, true},      // touching sides
        {{0, 0, 10, 10}, {10.01f, 0, 10, 10}, false},
        {{0, 0, 10, 10}, {0, -10, 10, 10}, true},
        {{0, 0, 10, 10}, {9, 10.5f, 10, 10}, false},  // overlaps on x only
        {{0, 0, 4, 4}, {0, 0, 40, 40}, true},         // inside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectExt::Intersects(c.a, c.b), c.expected) << c.b.x << "," << c.b.y;
        // Swapping the arguments must not change the answer, which matters most for the pair where
        // one box lies inside the other.
        EXPECT_EQ(RectExt::Intersects(c.b, c.a), c.expected);
    }
    UiTest::UiWorld ui;
    UiRect& a = ui.Box("a", {0, 0}, {10, 10})->Rect();
    UiRect& b = ui.Box("b", {10, 0}, {10, 10})->Rect();
    EXPECT_TRUE(R::Intersects(a, b));
    // The offset acts on the first rect: shifting a left by 0.5 opens a gap between sides that
    // touched. Applied to b, it would make them overlap instead.
    EXPECT_FALSE(R::Intersects(a, b, {-0.5f, 0}));
}

TEST(ColorExt, HexTextsTable) {
    struct Case {
        const char* hex;
        Color expected;
    };
    // Two digits make one channel over 255, so 80 is 128 / 255. Both prefixes are optional, and
    // alpha is read only when exactly eight digits remain after the prefix.
    const Case cases[] = {
        {"#FF8000", {1, 128 / 255.0f, 0, 1}},
        {"0x00FF0080", {0, 1, 0, 128 / 255.0f}},
        {"ff8000", {1, 128 / 255.0f, 0, 1}},
        {"#FF800080FF", {1, 128 / 255.0f, 0, 1}},  // not exactly eight digits: opaque
    };
    for (const Case& c : cases) {
        const Color got = ColorExt::HexToColor(c.hex);
        EXPECT_FLOAT_EQ(got.r, c.expected.r) << c.hex;
        EXPECT_FLOAT_EQ(got.g, c.expected.g) << c.hex;
        EXPECT_FLOAT_EQ(got.b, c.expected.b) << c.hex;
        EXPECT_FLOAT_EQ(got.a, c.expected.a) << c.hex;
    }
    // Alpha is cut down here, not rounded: 0.5 * 255 is 127.5 and becomes 7F. ColorToHex rounds
    // the same value up to 80, so the two do not agree on halves.
    EXPECT_EQ(ColorExt::ColorWithNewAlpha("#FF8000", 0.5f), "FF80007F");
    // Upper and lower case digits are both read, but upper case is written. Rounding on the way
    // out brings every byte back after its trip through a float.
    EXPECT_EQ(ColorExt::ColorToHex(ColorExt::HexToColor("12AbEf80")), "12ABEF80");
    EXPECT_EQ(ColorExt::ColorToHex({2, -1, 0.5f, 1}), "FF0080FF");  // clamped, rounded
    EXPECT_EQ(ColorExt::ToFloats({0.1f, 0.2f, 0.3f, 0.4f}), (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.4f}));
}

TEST(ColorExt, MalformedHexIsLoggedAndGivesWhite) {
    for (const char* bad : {"", "#FF80", "GG8000", "#12 456"}) {
        // A new capture for each text keeps the count at one error per bad input, and the ASSERT
        // on that count guards the lines[0] access after it.
        TestSupport::LogCapture log;
        EXPECT_EQ(ColorExt::HexToColor(bad), Color::White()) << bad;
        ASSERT_EQ(log.Count(Platform::LogLevel::Error), 1) << bad;
        EXPECT_NE(log.lines[0].text.find("hex colour"), std::string::npos);
    }
}

TEST(Vector2Ext, ApproximateEqualityAndClamp) {
    EXPECT_TRUE(Vector2Ext::IsEqual({1, 2}, {1, 2.0000001f}));
    EXPECT_FALSE(Vector2Ext::IsEqual({1, 2}, {2, 1}));
    // Close to zero even 1e-6 is a difference, so IsEqual cannot stand in for a loose distance
    // check.
    EXPECT_FALSE(Vector2Ext::IsEqual({0, 0}, {0, 1e-6f}));
    // The components are limited separately: -5 rises to 0 while 50 falls to 10.
    EXPECT_EQ(Vector2Ext::ClampVec2({-5, 50}, {0, 0}, {10, 10}), (Vector2{0, 10}));
    EXPECT_EQ(Vector2Ext::ToFloats({3, 4}), (std::array<float, 2>{3, 4}));
}

TEST(ImageExtensions, ImageDataRoundTripAndColours) {
    UiTest::UiWorld ui;
    auto* image = ui.Box("img")->GetComponent<Platform::UiImage>();
    auto sprite = std::make_shared<Platform::Sprite>();
    sprite->name = "petal";
    sprite->width = 64;
    sprite->height = 32;
    // The sprite passed in decides what is shown, and the name read back is the sprite's own. Size
    // and rotation come back rounded, 10.123 as 10.12 and 90.4 as 90, so the round trip is not
    // exact.
    ImageExtensions::SetImageData(*image, sprite, Quillon::ImageData("ignored", {3, 4}, {10.123f, 20}, 90.4f));
    const Quillon::ImageData back = ImageExtensions::ImageData(*image);
    EXPECT_EQ(back.m_spriteName, "petal");
    EXPECT_EQ(back.m_pos, (Vector2{3, 4}));
    EXPECT_FLOAT_EQ(back.m_size.x, 10.12f);
    EXPECT_FLOAT_EQ(back.m_rotation, 90.0f);
    // The 10.12 x 20 size set above plays no part: 16 / 64 is 0.25, which makes 64 x 32 into 16 x
    // 8.
    ImageExtensions::SetMaxSize(*image, 16);  // native 64 x 32, then fitted
    EXPECT_EQ(R::Size(image->Rect()), (Vector2{16, 8}));

    const float rgb[] = {0.1f, 0.2f, 0.3f};
    image->color = {1, 1, 1, 0.7f};
    ImageExtensions::SetColor(*image, rgb);
    EXPECT_EQ(image->color, (Color{0.1f, 0.2f, 0.3f, 0.7f}));  // alpha kept
    ImageExtensions::SetAlpha(*image, 0.25f);
    EXPECT_FLOAT_EQ(ImageExtensions::Alpha(*image), 0.25f);
    // An image without a sprite reports an empty name, so callers need no null check of their own
    // before asking.
    image->sprite = nullptr;
    EXPECT_EQ(ImageExtensions::SpriteName(*image), "");

    // Re-parenting keeps the place on screen.
    SceneObject* other = ui.Box("other", {100, -40});
    // The new parent is both moved and scaled by 2, so the local values must change for the image
    // to stay where it is. With an unscaled parent at the origin the check would pass even if
    // nothing were adjusted.
    other->Rect().localScale = {2, 2};
    const Vector2 world = image->Rect().WorldPosition();
    ImageExtensions::SetParent(*image, other);
    EXPECT_EQ(image->Object()->Parent(), other);
    EXPECT_NEAR(image->Rect().WorldPosition().x, world.x, 1e-3f);
    EXPECT_NEAR(image->Rect().WorldPosition().y, world.y, 1e-3f);
}

TEST(UiEventTriggerExt, OneHandlerIsNeverListedTwice) {
    UiTest::UiWorld ui;
    SceneObject* o = ui.Box("button");
    auto* trigger = o->AddComponent<Platform::UiEventTrigger>();
    std::vector<std::string> calls;
    UiEventTriggerExt::AddUiEventListener(*trigger, Platform::PointerEventType::Click, "a",
                                          [&](const Platform::PointerEvent&) { calls.push_back("a"); });
    UiEventTriggerExt::AddUiEventListener(*trigger, Platform::PointerEventType::Click, "b",
                                          [&](const Platform::PointerEvent&) { calls.push_back("b"); });
    // The event type and the id together identify a handler. Adding "a" again drops the first
    // lambda and appends the new one, so a single tap calls "b" and then "a2".
    UiEventTriggerExt::AddUiEventListener(*trigger, Platform::PointerEventType::Click, "a",
                                          [&](const Platform::PointerEvent&) { calls.push_back("a2"); });
    ui.Tap({0, 0});
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a2"}));  // re-added at the end
}

TEST(SceneObjectExt, ChildComponentsAndDepthFirstWalk) {
    UiTest::UiWorld ui;
    SceneObject* root = ui.Box("root");
    auto* img = SceneObjectExt::AddChildComponent<Platform::UiImage>(*root, "cell");
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->Object()->Parent(), root);
    EXPECT_EQ(img->Object()->Name(), "cell");
    SceneObject* a = img->Object();
    // AddChild returns the new child, so the chained call nests a1x under a1 instead of making
    // them siblings.
    a->AddChild("a1")->AddChild("a1x");
    root->AddChild("b")->AddChild("b1");
    std::vector<std::string> seen;
    // A parent is visited before its children, and the return value decides only about going
    // deeper: b itself is recorded although the callback returns false for it, but b1 is not.
    SceneObjectExt::IterateChildren(*root, [&](SceneObject& child) {
        seen.push_back(child.Name());
        return child.Name() != "b";  // do not walk into b
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"cell", "a1", "a1x", "b"}));
}

TEST(Waypoint, ForwardsAtSpeedBackwardsTwiceAsFast) {
    // The last argument is progress per second, so 0.25 s adds 0.125. That is exact in binary, and
    // the update counts below do not hang on rounding. Moving returns false on the update that
    // ends the walk, which is why that one is not counted.
    Waypoint w({0, 0}, {100, 0}, 0.5f);
    int updates = 0;
    while (w.Moving(0.25f, false)) ++updates;
    EXPECT_EQ(updates, 8);                   // 2 s forwards: the ninth update passes 1
    EXPECT_EQ(w.Cur, (Vector2{100, 0}));     // and leaves the end point
    EXPECT_FLOAT_EQ(w.Progress, 1.0f);
    updates = 0;
    while (w.Moving(0.25f, true)) ++updates;
    EXPECT_EQ(updates, 3);                   // 1 s back: the fourth update reaches 0
    EXPECT_EQ(w.Cur, (Vector2{0, 0}));
    EXPECT_EQ(w.Mid(), (Vector2{50, 0}));
    // This leaves the point a quarter of the way along, so Reset has something to undo.
    w.Moving(0.5f, false);
    w.Reset();
    EXPECT_EQ(w.Cur, (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(w.Progress, 0.0f);
}

TEST(CPathwayable, WalksSegmentsBothWaysAndFindsTheNearest) {
    // Three points make two segments, each a Waypoint with its own Progress; at speed 1 a segment
    // takes one second forwards.
    CPathwayable path({{0, 0}, {100, 0}, {100, 100}}, 1.0f);
    ASSERT_EQ(path.Waypoints().size(), 2u);
    int updates = 0;
    while (path.Moving(0.5f, false)) ++updates;
    EXPECT_EQ(path.CurrentIndex(), 1);
    EXPECT_EQ(path.Cur, (Vector2{100, 100}));
    EXPECT_EQ(updates, 5);  // two halves + the step over, two halves, then the end
    // Backwards is twice as fast here too, so 0.25 s covers half a segment. The loop needs no body
    // because Moving does the work and returns false at the start of the path.
    while (path.Moving(0.25f, true)) {
    }
    EXPECT_EQ(path.CurrentIndex(), 0);
    EXPECT_EQ(path.Cur, (Vector2{0, 0}));

    // Nearness is measured to the segment midpoints: (100, 80) is 30 from (100, 50) but about 94
    // from (50, 0). The call also makes the segment it finds the current one, so it is not a pure
    // query.
    EXPECT_EQ(path.GetNearestPoint({100, 80}), &path.Waypoints()[1]);
    EXPECT_EQ(path.CurrentIndex(), 1);
    // Equal distance to both midpoints (50, 0) and (100, 50): the earlier one.
    EXPECT_EQ(path.GetNearestPoint({100, 0}), &path.Waypoints()[0]);

    // The nearest segment is chosen first, then its progress is the distance from its start over
    // its length: 25 / 100.
    path.SetProgress({100, 25});
    EXPECT_EQ(path.CurrentIndex(), 1);
    EXPECT_FLOAT_EQ(path.Waypoints()[1].Progress, 0.25f);
    path.SetProgress({-50, 0});
    EXPECT_FLOAT_EQ(path.Waypoints()[0].Progress, 0.5f);  // distance 50 of 100
}

// The unit only borrows its rect, which belongs to the test's UiWorld. ArrangeIndex comes from the
// base class, so it is assigned in the constructor body instead of the initialiser list.
struct Unit : IArrangeable {
    explicit Unit(UiRect* r, int idx) : rect(r) { ArrangeIndex = idx; }
    UiRect& ArrangeTransform() override { return *rect; }
    UiRect* rect;
};

TEST(CArrangeable, DraggedUnitTradesSlotsAndNeighboursGlide) {
    UiTest::UiWorld ui;
    // A row of widths 100, 50, 100 starting at x = 0.
    Unit a(&ui.Box("a", {50, 0}, {100, 10})->Rect(), 0);
    Unit b(&ui.Box("b", {125, 0}, {50, 10})->Rect(), 1);
    Unit c(&ui.Box("c", {200, 0}, {100, 10})->Rect(), 2);
    CArrangeable row({&a, &b, &c});
    // A slot's centre is the row's left edge, plus the widths before it, plus half its own width:
    // 0 + 50, then 100 + 25, then 150 + 50.
    EXPECT_EQ(row.GetToPos(0), (Vector2{50, 0}));
    EXPECT_EQ(row.GetToPos(1), (Vector2{125, 0}));
    EXPECT_EQ(row.GetToPos(2), (Vector2{200, 0}));

    // The trade happens when the dragged centre passes the neighbour's centre at 125, so 110
    // changes nothing although the two boxes already overlap.
    a.rect->anchoredPosition.x = 110;  // not yet past b
    row.OnArrangeStart(a);
    EXPECT_EQ(a.ArrangeIndex, 0);
    a.rect->anchoredPosition.x = 130;  // past b
    row.OnArrangeStart(a);
    EXPECT_EQ(a.ArrangeIndex, 1);
    EXPECT_EQ(b.ArrangeIndex, 0);
    EXPECT_TRUE(b.IsArranging);
    // Only the unit that lost its slot glides; c keeps slot 2 and its place.
    EXPECT_FALSE(c.IsArranging);
    EXPECT_EQ(row.Units()[0], &b);  // sorted by slot

    // b glides towards slot 0 (x 25: it is now first, half of its 50 width).
    row.UpdateArrangeable(0.25f);
    // A quarter second covers half the way, so b goes from 125 to 75.
    EXPECT_FLOAT_EQ(b.rect->anchoredPosition.x, 125 + (25 - 125) * 0.5f);
    row.UpdateArrangeable(0.25f);  // DeltaArrange reaches 1: gliding ends where it was
    EXPECT_FALSE(b.IsArranging);
    // The counter returns to zero so that the next glide of b starts from the beginning.
    EXPECT_FLOAT_EQ(b.DeltaArrange, 0.0f);

    // While dragged, a is not moved by the row. Letting go makes it glide from 130 to its new
    // slot, whose centre is now b's 50 plus half of a's 100.
    row.OnArrangeEnd(a);
    EXPECT_TRUE(a.IsArranging);
    // The count of 20 bounds the loop, so a glide that never ended would fail the next check
    // instead of hanging the test.
    for (int i = 0; i < 20 && a.IsArranging; ++i) row.UpdateArrangeable(0.05f);
    EXPECT_FALSE(a.IsArranging);
    EXPECT_NEAR(a.rect->anchoredPosition.x, row.GetToPos(1).x, 1.0f);  // slot 1 is x 100
}

// SetToggle takes no value and just flips, so one call too many undoes the last. The controller
// therefore has to know which units it has already switched on.
struct Toggle : IToggleableUnit {
    bool on = false;
    void SetToggle() override { on = !on; }
    bool ToggleFlag() const override { return on; }
};

TEST(ToggleController, AddRemoveAndClearFlipFlags) {
    ToggleController set;
    Toggle a, b, already;
    already.on = true;
    EXPECT_TRUE(set.AddToggleable(a, false));
    EXPECT_TRUE(a.on);
    EXPECT_FALSE(set.AddToggleable(a, false));  // listed
    EXPECT_EQ(set.Count(), 1);
    // A unit that is already on is refused and not listed; flipping it would have turned it off.
    EXPECT_FALSE(set.AddToggleable(already, false));
    EXPECT_FALSE(set.Contains(already));
    EXPECT_TRUE(set.AddToggleable(b, false));
    EXPECT_FALSE(set.AddToggleable(b, true));  // listed: removed, flag untouched
    EXPECT_FALSE(set.Contains(b));
    EXPECT_TRUE(b.on);
    // Unlike AddToggleable with true, RemoveToggleable flips the flag back as it takes the unit
    // off the list.
    set.RemoveToggleable(a);
    EXPECT_FALSE(a.on);
    EXPECT_EQ(set.Count(), 0);
    // b was left on when it was taken off the list, so it is switched off by hand here; otherwise
    // the next AddToggleable would refuse it, as it refused the unit that was on from the start.
    b.on = false;
    set.AddToggleable(a, false);
    set.AddToggleable(b, false);
    // Clear flips each listed unit back before the list is emptied, so neither a nor b stays on.
    set.Clear();
    EXPECT_FALSE(a.on);
    EXPECT_FALSE(b.on);
    EXPECT_TRUE(set.GetToggleables().empty());
}

}  // namespace
