// UiRect layout math and the canvas scaler, as tables.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Graphics.h"
#include "platform/World.h"

using namespace Platform;

namespace {

// Checks UI rectangle layout and canvas scaling against tables of expected numbers. Each table row
// builds its own world, sets the rectangle fields and reads sizes and positions straight back
// without running a frame, so the layout has to be computed on demand. The later tests cover
// mirroring, changes of parent and the scale a canvas takes from the screen size.
constexpr float kEps = 1e-3f;

void ExpectNear(Vector2 got, Vector2 want) {
    EXPECT_NEAR(got.x, want.x, kEps);
    EXPECT_NEAR(got.y, want.y, kEps);
}

struct Fixture {
    // Declared first because the initialisers below call into it; members are initialised in
    // declaration order.
    World world{{1000, 800}};
    SceneObject* parent = world.CreateObject("parent");
    SceneObject* child = world.CreateObject("child", parent);
    Fixture() {
        // Parent: 200 x 100, pivot at its lower-left corner, at the origin.
        parent->Rect().pivot = {0, 0};
        parent->Rect().sizeDelta = {200, 100};
    }
};

struct AnchorCase {
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vector2 wantSize, wantWorld;
};

// Size is the anchor span times the parent's size plus sizeDelta. The pivot lands at its own share
// of that span plus the anchored offset. Fourth row: width 1 * 200 + 0 = 200, height 0 * 100 + 30
// = 30, position (0.5 * 200, 100 - 4) = (100, 96).
TEST(UiRectLayout, AnchorsPivotAndSize) {
    const AnchorCase cases[] = {
        // centred point anchor: pivot lands in the middle of the parent
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20}, {50, 20}, {100, 50}},
        // bottom-left anchor with an offset
        {{0, 0}, {0, 0}, {0, 0}, {10, 5}, {50, 20}, {50, 20}, {10, 5}},
        // stretched: size follows the parent, sizeDelta shrinks it
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {180, 90}, {100, 50}},
        // horizontal stretch, top anchor, pivot at the top
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -4}, {0, 30}, {200, 30}, {100, 96}},
        // pivot at the right edge of a right anchor
        {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-5, 0}, {40, 40}, {40, 40}, {195, 50}},
    };
    for (const AnchorCase& c : cases) {
        Fixture f;
        UiRect& r = f.child->Rect();
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.anchored;
        r.sizeDelta = c.sizeDelta;
        ExpectNear(r.Size(), c.wantSize);
        ExpectNear(r.WorldPosition(), c.wantWorld);
    }
}

// Offsets are the gaps between the anchor corners and the rectangle's own corners: stretched over
// 200 x 100, the width is 200 - 10 - 30 = 160 and the height 100 - 20 - 40 = 40.
TEST(UiRectLayout, OffsetsAndSetSizeKeepPivotAndPosition) {
    Fixture f;
    UiRect& r = f.child->Rect();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.pivot = {0.25f, 0.5f};
    r.sizeDelta = {0, 0};
    r.SetOffsetMin({10, 20});
    r.SetOffsetMax({-30, -40});
    ExpectNear(r.Size(), {160, 40});
    ExpectNear(r.OffsetMin(), {10, 20});
    ExpectNear(r.OffsetMax(), {-30, -40});

    UiRect& p = f.parent->Rect();
    const Vector2 before = p.anchoredPosition;
    p.SetSize({300, 60});
    ExpectNear(p.Size(), {300, 60});
    ExpectNear(p.anchoredPosition, before);
}

struct TransformCase {
    float parentRot;
    Vector2 parentScale;
    float childRot;
    Vector2 childScale;
    Vector2 localPoint;  // in the child's space
    Vector2 wantWorld;
};

// A point is scaled, then turned, then moved, first by the child and then by the parent. Last row:
// (10, 10) becomes (10, 5) in the child, (20, 10) after the parent's scale, (-10, 20) after its
// quarter turn, and (90, 70) once (100, 50) is added.
TEST(UiRectLayout, WorldMatrixWithRotationAndMirroring) {
    const TransformCase cases[] = {
        {0, {1, 1}, 0, {1, 1}, {10, 0}, {110, 50}},
        {90, {1, 1}, 0, {1, 1}, {10, 0}, {100, 60}},      // parent quarter turn
        {0, {1, 1}, 180, {1, 1}, {10, 5}, {90, 45}},      // half turn
        {0, {-1, 1}, 0, {1, 1}, {10, 0}, {90, 50}},       // parent mirrored in x
        {0, {1, 1}, 0, {1, -1}, {0, 10}, {100, 40}},      // child mirrored in y
        {90, {2, 2}, 0, {1, 0.5f}, {10, 10}, {90, 70}},   // rotation and non-uniform scale
    };
    for (const TransformCase& c : cases) {
        World world{{1000, 800}};
        SceneObject* parent = world.CreateObject("p");
        parent->Rect().anchoredPosition = {100, 50};
        parent->Rect().localRotation = c.parentRot;
        parent->Rect().localScale = c.parentScale;
        SceneObject* child = world.CreateObject("c", parent);
        child->Rect().localRotation = c.childRot;
        child->Rect().localScale = c.childScale;
        const Vector2 world_ = child->Rect().LocalToWorld(c.localPoint);
        ExpectNear(world_, c.wantWorld);
        ExpectNear(child->Rect().WorldToLocal(world_), c.localPoint);
    }
}

TEST(UiRectLayout, WorldRotationIsTheSumWrappedAndZeroScaleIsNeverHit) {
    World world;
    SceneObject* a = world.CreateObject("a");
    SceneObject* b = world.CreateObject("b", a);
    a->Rect().localRotation = 300;
    b->Rect().localRotation = 120;
    // 300 + 120 = 420, which wraps to 60.
    EXPECT_NEAR(b->Rect().WorldRotation(), 60, kEps);
    b->Rect().SetWorldRotation(-30);
    EXPECT_NEAR(b->Rect().WorldRotation(), 330, kEps);

    // A zero scale leaves no inverse matrix to map a point back with, so the hit test has to
    // answer false even at the rectangle's own position.
    a->Rect().localScale = {0, 1};
    EXPECT_FALSE(b->Rect().ContainsWorldPoint(a->Rect().WorldPosition()));
}

TEST(UiRectLayout, SetParentKeepingOrNotTheWorldPlacement) {
    World world;
    SceneObject* a = world.CreateObject("a");
    a->Rect().anchoredPosition = {100, 100};
    a->Rect().localRotation = 90;
    a->Rect().localScale = {2, 2};
    SceneObject* b = world.CreateObject("b");
    b->Rect().anchoredPosition = {300, 200};
    b->Rect().localRotation = 45;
    b->Rect().localScale = {-1, 1};

    SceneObject* kept = world.CreateObject("kept", a);
    kept->Rect().anchoredPosition = {10, 0};
    const Vector2 before = kept->Rect().WorldPosition();
    const float rotBefore = kept->Rect().WorldRotation();
    kept->SetParent(b, true);
    EXPECT_EQ(kept->Parent(), b);
    ExpectNear(kept->Rect().WorldPosition(), before);
    EXPECT_NEAR(kept->Rect().WorldRotation(), rotBefore, kEps);
    // Only the magnitude of the scale is compared, as the mirrored new parent may flip its sign.
    EXPECT_NEAR(std::fabs(kept->Rect().LossyScale().x), 2.0f, kEps);

    SceneObject* moved = world.CreateObject("moved", a);
    moved->Rect().anchoredPosition = {10, 0};
    moved->SetParent(b, false);
    ExpectNear(moved->Rect().anchoredPosition, {10, 0});
    // kept was attached to b first, so this one comes second, at index 1.
    EXPECT_EQ(b->Child(1), moved);

    // Sibling order: last sibling draws on top.
    kept->SetAsLastSibling();
    EXPECT_EQ(b->Child(1), kept);
    EXPECT_EQ(kept->SiblingIndex(), 1);
    kept->SetSiblingIndex(0);
    EXPECT_EQ(b->Child(0), kept);
}

struct ScalerCase {
    Vector2 screen;
    ScaleMode mode;
    float match;
    float wantScale;
};

// The numbers rest on a reference size of 540 x 960. For 1920 x 1080 the ratios are 3.556 and
// 1.125; Expand takes the smaller, Shrink the larger. Match blends geometrically: ratios 2 and 1
// at one half give sqrt(2), where a plain average would give 1.5.
TEST(UiScalerModes, ScaleAndCanvasSizeAppliedAtOnce) {
    const ScalerCase cases[] = {
        {{540, 960}, ScaleMode::MatchWidthOrHeight, 1, 1},
        {{1080, 1920}, ScaleMode::MatchWidthOrHeight, 1, 2},
        {{1080, 960}, ScaleMode::MatchWidthOrHeight, 0, 2},
        {{1080, 960}, ScaleMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
        {{1920, 1080}, ScaleMode::Expand, 0, 1.125f},
        {{1920, 1080}, ScaleMode::Shrink, 0, 3.5555556f},
    };
    for (const ScalerCase& c : cases) {
        World world{c.screen};
        SceneObject* canvas = world.CreateObject("canvas");
        canvas->AddComponent<UiCanvas>();
        UiScaler* scaler = canvas->AddComponent<UiScaler>();
        // The match value goes in first because SetMode applies the scale on the spot; no frame
        // runs before the checks.
        scaler->matchWidthOrHeight = c.match;
        scaler->SetMode(c.mode);
        EXPECT_NEAR(canvas->Rect().localScale.x, c.wantScale, kEps);
        ExpectNear(canvas->Rect().Size(), c.screen / c.wantScale);
        ExpectNear(canvas->Rect().WorldPosition(), c.screen * 0.5f);
    }
}

TEST(UiScalerModes, ScreenResizeRelaysTheCanvas) {
    World world{{540, 960}};
    SceneObject* canvas = world.CreateObject("canvas");
    canvas->AddComponent<UiCanvas>();
    canvas->AddComponent<UiScaler>();
    world.CreatePass(canvas);
    SceneObject* corner = world.CreateObject("corner", canvas);
    // Pinned to the canvas's upper-right corner, this object reaches (1080, 1920) only if the
    // resize has updated both the canvas scale, to 2, and its position, with no frame in between.
    corner->Rect().anchorMin = corner->Rect().anchorMax = {1, 1};
    world.SetScreenSize({1080, 1920});
    ExpectNear(corner->Rect().WorldPosition(), {1080, 1920});
}

}  // namespace
