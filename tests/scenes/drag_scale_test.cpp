// Drag distances scale with the canvas: the same finger path in reference-canvas
// units drops the same piece on the same cell in any window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/blocks/board/BlocksGrid.h"
#include "game/blocks/flow/BlocksGameController.h"
#include "game/blocks/tray/BlocksSelect.h"
#include "game/blocks/tray/BlocksSelectItem.h"
#include "scenes/SceneRig.h"
#include "scenes/Scenes.h"

using namespace Fernwick::Blocks;
using SceneTest::SceneRig;
using SceneTest::Vector2;

namespace {

struct Drop {
    int anchor = -1;   // the filled cell of a single-cell drop, or the first new one
    bool placed = false;
};

BlocksGameController* Game(Platform::World& world) {
    Platform::SceneObject* obj = world.Find("GameController");
    return obj ? obj->GetComponent<BlocksGameController>() : nullptr;
}

// Presses the first dealt piece, lifts it, moves by `path` reference units from the
// press and lets go; reports the lowest newly filled cell.
Drop DragBy(SceneRig& rig, BlocksGameController& game, Vector2 lift, Vector2 path) {
    BlocksSelectItem* piece = game.m_selection->GetActives().at(0);
    const float s = piece->DragScale();
    const BoardRules& rules = game.m_grid->Rules();
    std::vector<bool> before;
    for (int c = 0; c < rules.Cells(); ++c) before.push_back(rules.IsFilled(c));
    const Vector2 from = piece->ItemRect()->WorldPosition();
    rig.Down(from);
    rig.MoveTo(from + lift * s, 3);
    rig.MoveTo(from + path * s, 6);
    rig.Up();
    Drop d;
    d.placed = game.m_selection->GetActives().size() == 2u;
    for (int c = 0; c < rules.Cells() && d.anchor < 0; ++c)
        if (rules.IsFilled(c) && !before[static_cast<size_t>(c)]) d.anchor = c;
    return d;
}

}  // namespace

TEST(DragScale, TheSamePathInCanvasUnitsLandsOnTheSameCellInEveryWindow) {
    for (const char* scene : {"FlowerBlocks", "Hexa"}) {
        SCOPED_TRACE(scene);
        // The path, in reference units, from the first piece to a cell of the board,
        // found on the reference window.
        Vector2 path{};
        int anchor = -1;
        {
            SceneRig rig(Vector2{540, 960}, SceneTest::kTutorialsDone);
            ASSERT_TRUE(EnterScene(rig.World(), scene));
            rig.Seconds(1.5f);
            BlocksGameController& game = *Game(rig.World());
            BlocksSelectItem* piece = game.m_selection->GetActives().at(0);
            ASSERT_FLOAT_EQ(piece->DragScale(), 1.0f);
            const BoardRules& rules = game.m_grid->Rules();
            for (int r = 3; r < rules.Rows() && anchor < 0; ++r)
                for (int c = rules.Cols() / 2 - 1; c < rules.Cols() && anchor < 0; ++c)
                    if (rules.Collide(piece->CurrentGridData(), rules.IndexOf(r, c), true).ok) anchor = rules.IndexOf(r, c);
            ASSERT_GE(anchor, 0);
            // Where the finger must be for the piece's first cell to lie on that cell.
            const Vector2 target = game.m_grid->Grids()[static_cast<size_t>(anchor)]->ItemRect()->WorldPosition();
            const Vector2 from = piece->ItemRect()->WorldPosition();
            rig.Down(from);
            rig.MoveTo(from + Vector2{0, 150}, 3);
            const Vector2 firstFromFinger = piece->FirstChildRect()->WorldPosition() - rig.finger.Position();
            rig.Up();
            rig.Seconds(0.5f);  // back in its slot
            path = target - firstFromFinger - from;
        }
        for (const Vector2 window : {Vector2{540, 960}, Vector2{1080, 1920}, Vector2{300, 420}, Vector2{1200, 600}}) {
            SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
            SceneRig rig(window, SceneTest::kTutorialsDone);
            ASSERT_TRUE(EnterScene(rig.World(), scene));
            rig.Seconds(1.5f);
            BlocksGameController& game = *Game(rig.World());
            const Drop d = DragBy(rig, game, {0, 150}, path);
            EXPECT_TRUE(d.placed);
            EXPECT_EQ(d.anchor, anchor);
            // The finger never had to leave the window.
            EXPECT_GE(rig.finger.Position().y, 0.0f);
            EXPECT_LE(rig.finger.Position().y, window.y);
        }
    }
}
