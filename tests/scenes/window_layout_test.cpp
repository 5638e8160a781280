// The game's layout in windows of other shapes than a phone's: the backgrounds and
// the top bar reach across the whole window, the board sits under the bar on a
// very tall window, and the rotation gauge keeps clear of the tray.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "framework/ui/Layout.h"
#include "platform/Graphics.h"
#include "scenes/BlockScene.h"
#include "scenes/SceneRig.h"
#include "scenes/Scenes.h"
#include "support/EveryMode.h"

using SceneTest::SceneRig;
using SceneTest::Vector2;

namespace {

struct Box {
    float left = 0, bottom = 0, right = 0, top = 0;
};

// Screen pixels covered by a rect (its world corners).
Box BoxOf(const Platform::UiRect& r) {
    Vector2 c[4];
    r.WorldCorners(c);
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vector2& p : c) {
        b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
        b.bottom = std::min(b.bottom, p.y), b.top = std::max(b.top, p.y);
    }
    return b;
}

Platform::SceneObject* Find(SceneRig& rig, const char* path) {
    Platform::SceneObject* obj = rig.World().Find(path);
    EXPECT_NE(obj, nullptr) << path;
    return obj;
}

}  // namespace

TEST(WindowLayout, BackgroundAndTopBarReachAcrossEveryWindow) {
    for (const char* scene : TestSupport::EveryScene()) {
        // A phone with a notch over its top 47 pixels, and windows without one.
        struct Screen {
            Vector2 window;
            float safeTop = 0.0f;
        };
        for (const Screen screen : {Screen{{1200, 600}}, Screen{{240, 1000}}, Screen{{300, 420}}, Screen{{540, 960}},
                                    Screen{{390, 844}, 47.0f}}) {
            const Vector2 window = screen.window;
            SCOPED_TRACE(std::string(scene) + " " + std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
            SceneRig rig(window, SceneTest::kTutorialsDone);
            rig.World().SetSafeTop(screen.safeTop);
            ASSERT_TRUE(EnterScene(rig.World(), scene));
            rig.Seconds(0.5f);
            // The background's shown tiles leave no strip of the window uncovered.
            Platform::SceneObject* bg = Find(rig, "background");
            ASSERT_NE(bg, nullptr);
            float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
            for (const auto& tile : bg->Children()) {
                if (!tile->ActiveSelf()) continue;
                const Box b = BoxOf(tile->Rect());
                left = std::min(left, b.left), right = std::max(right, b.right);
                bottom = std::min(bottom, b.bottom), top = std::max(top, b.top);
                // Motifs stay at the play column's size: the picture fits the
                // window's height rather than growing to cover a wide window.
                EXPECT_LE(b.top - b.bottom, window.y + 1.0f);
            }
            EXPECT_LE(left, 0.5f);
            EXPECT_GE(right, window.x - 0.5f);
            EXPECT_LE(bottom, 0.5f);
            EXPECT_GE(top, window.y - 0.5f);
            if (std::string(scene) == "Lobby") continue;
            // The bar's picture spans the window edge to edge and touches its top,
            // no band above it; what the bar holds sits below the notch.
            Platform::SceneObject* bar = Find(rig, "TopBar");
            ASSERT_NE(bar, nullptr);
            const Box art = BoxOf(bar->FindChild("bar")->Rect());
            EXPECT_LE(art.left, 0.5f);
            EXPECT_GE(art.right, window.x - 0.5f);
            EXPECT_GE(art.top, window.y - 0.5f);
            EXPECT_LE(BoxOf(bar->Rect()).top, window.y - screen.safeTop + 0.5f);
        }
    }
}

TEST(WindowLayout, OnATallWindowTheBoardSitsUnderTheBar) {
    for (const char* scene : {"FlowerBlocks", "Hexa", "BricksFall"}) {
        SCOPED_TRACE(scene);
        SceneRig rig(Vector2{240, 1000}, SceneTest::kTutorialsDone);
        ASSERT_TRUE(EnterScene(rig.World(), scene));
        rig.Seconds(0.5f);
        const Box bar = BoxOf(Find(rig, "TopBar")->Rect());
        Platform::SceneObject* board = rig.World().Find(std::string(scene) == "BricksFall" ? "WellRoot" : "BoardRoot");
        ASSERT_NE(board, nullptr);
        const Box b = BoxOf(board->Rect());
        const float gap = bar.bottom - b.top;
        EXPECT_GE(gap, 0.0f) << "no overlap";
        EXPECT_LT(gap, 0.12f * 1000.0f) << "no wide empty band under the bar";
        // The bar shrinks with the board: less than half as tall as the board is wide.
        EXPECT_LT(bar.top - bar.bottom, 0.5f * (b.right - b.left));
    }
}

TEST(WindowLayout, TheRotationGaugeKeepsClearOfTheTray) {
    for (const Vector2 window : {Vector2{540, 960}, Vector2{1200, 600}, Vector2{300, 420}, Vector2{1080, 2400}}) {
        for (const char* scene : {"FlowerBlocks", "FlowerHexa"}) {
            SCOPED_TRACE(std::string(scene) + " " + std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
            SceneRig rig(window, SceneTest::kTutorialsDone);
            ASSERT_TRUE(EnterScene(rig.World(), scene));
            rig.Seconds(0.5f);
            const Box gauge = BoxOf(Find(rig, Fernwick::Blocks::Scenes::kRotateButton)->Rect());
            const Box tray = BoxOf(Find(rig, "TrayRoot")->Rect());
            EXPECT_LT(gauge.top, tray.bottom) << "under the tray's foot, not touching it";
            EXPECT_GE(gauge.bottom, -0.5f) << "inside the window";
        }
    }
}
