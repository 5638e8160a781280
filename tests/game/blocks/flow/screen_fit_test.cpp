// The game screen fitted to the device: wide screens expand the canvas (the play
// column stays at the design's width), a notch moves the top bar down, the
// board scales with the play column's width and
// a dragged piece's cells take the same scale.
#include <gtest/gtest.h>

#include "game/blocks/flow/FlowWorld.h"
#include "game/blocks/flow/BlocksGameScreenController.h"

using namespace FlowTest;

namespace {

struct Fit {
    Vector2 screen;
    bool expands;
    float safeTop;  // pixels
    float gridScale;
};

}  // namespace

TEST(ScreenFit, ByScreenShape) {
    for (const Fit f : {Fit{{540, 960}, false, 0, 1.0f},   // the reference
                        Fit{{640, 960}, true, 0, 1.0f},  // 1.5: wide; the play column stays 540
                        Fit{{520, 960}, false, 0, 520.0f / 540.0f},  // a 520-unit canvas, no notch: no band
                        Fit{{520, 960}, false, 40, 520.0f / 540.0f},  // and under a notch
                        Fit{{1080, 1920}, false, 80, 1.0f}}) {
        FlowWorld game;
        game.Start(f.screen);
        game.shell.world.SetSafeTop(f.safeTop);
        game.Persister()->SetNeedTutorial(false);
        game.Enter(0);
        const auto* scaler = game.scene.canvas->GetComponent<Platform::UiScaler>();
        EXPECT_EQ(scaler->Mode() == Platform::ScaleMode::Expand, f.expands) << f.screen.x << "x" << f.screen.y;
        SceneObject* topBar = game.scene.mainScreen->FindChild("TopBar");
        // Down by the inset in canvas units; the picture reaches back up over it.
        const float units = f.safeTop * game.scene.canvas->Rect().Size().y / f.screen.y;
        EXPECT_NEAR(topBar->Rect().anchoredPosition.y, -units, 1e-3f) << f.screen.x;
        EXPECT_NEAR(topBar->FindChild("bar")->Rect().sizeDelta.y * f.gridScale, units, 1e-3f) << f.screen.x;
        EXPECT_NEAR(game.scene.controller->GetGridRatio(), f.gridScale, 1e-4f) << f.screen.x;
        // The board's root (board art and cells) takes the scale.
        EXPECT_NEAR(game.scene.grid->Object()->Parent()->Rect().localScale.x, f.gridScale, 1e-4f);

        // A dragged piece's cells are drawn at the board's scale, and it still lands.
        game.ScriptDeals({{0, 0, 0}});
        BlocksSelectItem* piece = game.Dealt().front();
        game.DragToCell(piece, 4, 4);
        EXPECT_TRUE(game.Filled(4, 4)) << f.screen.x << "x" << f.screen.y;
    }
}
