// A running game re-fits when its window is resized, in every block mode: the same
// layout as a scene started at that size, everything inside the window, mid-drag
// and mid-deal, and a drop after the resize lands on the cell under the finger; in
// BricksFall the well re-fits and a brick held through a resize lands in the column
// under the finger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drive/Finger.h"
#include "drive/ScreenReader.h"
#include "game/blocks/board/BlocksGrid.h"
#include "game/blocks/board/BlocksGridItem.h"
#include "game/blocks/flow/BlocksGameController.h"
#include "game/blocks/rules/Modes.h"
#include "game/blocks/tray/BlocksSelect.h"
#include "game/blocks/tray/BlocksSelectItem.h"
#include "game/bricks/BricksFallBrick.h"
#include "game/bricks/BricksFallGameController.h"
#include "game/bricks/BricksFallGrid.h"
#include "scenes/BlockScene.h"
#include "scenes/SceneRig.h"
#include "scenes/Scenes.h"
#include "support/EveryMode.h"

using namespace Fernwick::Blocks;
using SceneTest::SceneRig;
using SceneTest::Vector2;

namespace {

// Screen points of what a player sees: every board cell, the resting tray pieces,
// and the top bar's and the gauge's buttons.
std::vector<Vector2> Layout(Platform::World& world) {
    const Drive::SceneView v = Drive::SceneView::Of(world);
    std::vector<Vector2> points;
    for (const BlocksGridItem* c : v.board->Grids()) points.push_back(Drive::ScreenCentre(*c->ItemRect()));
    for (const BlocksSelectItem* p : v.tray->GetActives()) points.push_back(Drive::ScreenCentre(*p->ItemRect()));
    for (const char* name : {Scenes::kHomeButton, Scenes::kRotateButton})
        if (const Platform::SceneObject* b = Drive::FindButton(world, name)) points.push_back(Drive::ScreenCentre(b->Rect()));
    return points;
}

void ExpectInside(Platform::World& world, const std::string& when) {
    const Vector2 screen = world.ScreenSize();
    const Drive::SceneView v = Drive::SceneView::Of(world);
    for (const BlocksGridItem* c : v.board->Grids()) {
        const Vector2 p = Drive::ScreenCentre(*c->ItemRect());
        EXPECT_TRUE(p.x > 0 && p.x < screen.x && p.y > 0 && p.y < screen.y)
            << when << ": cell (" << c->GetGridItemData().R << ", " << c->GetGridItemData().C << ") at " << p.x << ", "
            << p.y;
    }
    for (const BlocksSelectItem* piece : v.tray->GetActives()) {
        const Vector2 p = Drive::ScreenCentre(*piece->ItemRect());
        EXPECT_TRUE(p.x > 0 && p.x < screen.x && p.y > 0 && p.y < screen.y) << when << ": piece at " << p.x << ", " << p.y;
    }
}

// A board cell where the piece fits as it lies, near the middle.
int FittingAnchor(const Drive::SceneView& v, const BlocksSelectItem& piece) {
    const BoardRules& rules = v.board->Rules();
    for (int i = rules.Cells() / 2; i < rules.Cells() + rules.Cells() / 2; ++i) {
        const int cell = i % rules.Cells();
        if (rules.IsPlayable(cell) && rules.Collide(piece.CurrentGridData(), cell, true).ok) return cell;
    }
    return -1;
}

// The finger lays the held piece's first cell on a cell where it fits and lets go:
// the board takes it on exactly those cells.
void ExpectDropLands(SceneRig& rig, BlocksSelectItem& piece, const std::string& when) {
    const Drive::SceneView v = Drive::SceneView::Of(rig.World());
    const int anchor = FittingAnchor(v, piece);
    ASSERT_GE(anchor, 0) << when;
    const BoardRules::Placement where = v.board->Rules().Collide(piece.CurrentGridData(), anchor, true);
    rig.finger.MoveTo(Drive::FingerForFirstCell(piece, rig.finger.Position(), v.CellCentre(anchor)), 2);
    EXPECT_NE(v.board->Formed(), nullptr) << when << ": the board previews the piece under the finger";
    rig.finger.Up();
    EXPECT_EQ(v.board->Rules().Filled() & where.cells, where.cells) << when << ": the piece landed on its cells";
}

BlocksSelectItem* ReachablePiece(SceneRig& rig) {
    const Drive::SceneView v = Drive::SceneView::Of(rig.World());
    for (BlocksSelectItem* p : v.tray->GetActives())
        if (Drive::Reaches(rig.World(), *p->Object())) return p;
    return nullptr;
}

class ResizeMode : public testing::TestWithParam<ModeInfo> {};

TEST_P(ResizeMode, ARunningGameReFitsAsTheSceneStartWould) {
    const char* mode = GetParam().name.data();
    for (const Vector2 to : {Vector2{360, 960}, Vector2{900, 600}}) {
        SCOPED_TRACE(std::string(mode) + " to " + std::to_string(int(to.x)) + "x" + std::to_string(int(to.y)));
        std::vector<Vector2> fresh;
        {
            SceneRig rig(to, SceneTest::kTutorialsDone);
            ASSERT_TRUE(EnterScene(rig.World(), mode));
            rig.Seconds(2);
            fresh = Layout(rig.World());
        }
        SceneRig rig({540, 960}, SceneTest::kTutorialsDone);
        ASSERT_TRUE(EnterScene(rig.World(), mode));
        rig.Seconds(2);
        rig.app->SetScreenSize(to);
        rig.Seconds(1);
        const std::vector<Vector2> resized = Layout(rig.World());
        ASSERT_EQ(resized.size(), fresh.size());
        for (size_t i = 0; i < fresh.size(); ++i) {
            EXPECT_NEAR(resized[i].x, fresh[i].x, 0.05f) << "point " << i;
            EXPECT_NEAR(resized[i].y, fresh[i].y, 0.05f) << "point " << i;
        }
        // And back to the design's own window.
        rig.app->SetScreenSize({540, 960});
        rig.Seconds(1);
        ExpectInside(rig.World(), "back at 540 x 960");
    }
}

TEST_P(ResizeMode, ResizedMidDragAndMidDealEverythingStaysInsideAndTheDropLands) {
    SceneRig rig({540, 960}, SceneTest::kTutorialsDone);
    ASSERT_TRUE(EnterScene(rig.World(), GetParam().name.data()));
    // Mid-deal: the pieces are still coming in.
    rig.Seconds(0.1f);
    rig.app->SetScreenSize({360, 960});
    rig.Seconds(2);
    ExpectInside(rig.World(), "resized mid-deal");

    // Mid-drag: the piece is held over the board when the window narrows again.
    BlocksSelectItem* piece = ReachablePiece(rig);
    ASSERT_NE(piece, nullptr);
    const Drive::SceneView v = Drive::SceneView::Of(rig.World());
    ASSERT_TRUE(Drive::DragFirstCellTo(rig.finger, *piece, v.CellCentre(0), SceneTest::kHeldDrag));
    rig.app->SetScreenSize({320, 900});
    rig.Seconds(0.1f);
    ExpectInside(rig.World(), "resized mid-drag");
    ExpectDropLands(rig, *piece, "dropped after the resize");

    // The next drag starts at the new scale too.
    rig.Seconds(1);
    piece = ReachablePiece(rig);
    ASSERT_NE(piece, nullptr);
    ASSERT_TRUE(Drive::DragFirstCellTo(rig.finger, *piece, v.CellCentre(0), SceneTest::kHeldDrag));
    ExpectDropLands(rig, *piece, "the drag after");
}

// The falling bricks: the well's cells and its bricks follow the window too.
TEST(Resize, TheBricksWellReFitsAsTheSceneStartWould) {
    auto wellCells = [](Platform::World& world) {
        std::vector<Vector2> points;
        for (const auto& root : world.Roots())
            for (const BricksFallGridItem* c : root->GetComponentsInChildren<BricksFallGridItem>())
                points.push_back(Drive::ScreenCentre(*c->ItemRect()));
        return points;
    };
    const Vector2 to{360, 960};
    std::vector<Vector2> fresh;
    {
        SceneRig rig(to, SceneTest::kTutorialsDone);
        ASSERT_TRUE(EnterScene(rig.World(), "BricksFall"));
        rig.Seconds(2);
        fresh = wellCells(rig.World());
    }
    ASSERT_FALSE(fresh.empty());
    SceneRig rig({540, 960}, SceneTest::kTutorialsDone);
    ASSERT_TRUE(EnterScene(rig.World(), "BricksFall"));
    rig.Seconds(1);
    rig.app->SetScreenSize(to);
    rig.Seconds(1);
    const std::vector<Vector2> resized = wellCells(rig.World());
    ASSERT_EQ(resized.size(), fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_NEAR(resized[i].x, fresh[i].x, 0.05f) << "cell " << i;
        EXPECT_NEAR(resized[i].y, fresh[i].y, 0.05f) << "cell " << i;
        EXPECT_TRUE(resized[i].x > 0 && resized[i].x < to.x) << "cell " << i;
    }
}

// A brick held through a resize stays in the window, and the release over another
// column puts it in the column under the finger on the new layout.
TEST(Resize, ABrickHeldThroughAResizeLandsInTheColumnUnderTheFinger) {
    SceneRig rig({540, 960}, SceneTest::kTutorialsDone);
    ASSERT_TRUE(EnterScene(rig.World(), "BricksFall"));
    rig.Seconds(1);
    BricksFallGameController& game = *rig.World().Find("GameController")->GetComponent<BricksFallGameController>();
    const BricksFallGame& model = game.Game();
    for (int i = 0; i < 600 && model.Phase() != BricksPhase::PlayerTurn; ++i) rig.app->Step();
    ASSERT_EQ(model.Phase(), BricksPhase::PlayerTurn);

    // A brick that can go both ways, so a finger off the column on either side would
    // not be clamped onto the target; held still on its own column. Turns are played
    // (one column over) until such a brick comes up.
    int brick = -1;
    int target = -1;
    for (int turn = 0; turn < 20 && brick < 0 && !model.IsGameOver(); ++turn) {
        int movable = -1;
        int movableTo = -1;
        for (int i = 0; i < kBrickPoolSize && brick < 0; ++i) {
            if (!model.Brick(i).inGrid || !model.CanPress(i)) continue;
            const int from = model.Brick(i).startX;
            ASSERT_TRUE(Drive::SlideBrickToColumn(rig.finger, Drive::SceneView::Of(rig.World()), i, from,
                                                  {.moves = 1, .release = false}));
            if (model.HeldBrick() == i && model.MinMoveX() < from && from < model.MaxMoveX()) {
                brick = i;
                target = from + 1;
                break;
            }
            if (model.HeldBrick() == i && movable < 0 && model.MaxMoveX() != model.MinMoveX()) {
                movable = i;
                movableTo = model.MaxMoveX() > from ? from + 1 : from - 1;
            }
            rig.finger.Up();
            rig.Seconds(0.2f);
        }
        if (brick >= 0 || movable < 0) break;
        ASSERT_TRUE(Drive::SlideBrickToColumn(rig.finger, Drive::SceneView::Of(rig.World()), movable, movableTo));
        for (int i = 0; i < 600 && model.Phase() != BricksPhase::PlayerTurn && !model.IsGameOver(); ++i) rig.app->Step();
    }
    ASSERT_GE(brick, 0) << "no brick of the seeded game could move both ways";
    const int row = model.Brick(brick).startY;

    const Vector2 to{360, 960};
    rig.app->SetScreenSize(to);
    rig.Seconds(0.1f);
    const Vector2 held = Drive::ScreenCentre(*game.GetBrick(brick)->ItemRect());
    EXPECT_TRUE(held.x > 0 && held.x < to.x && held.y > 0 && held.y < to.y) << "held brick at " << held.x << ", " << held.y;

    rig.finger.MoveTo(Drive::SceneView::Of(rig.World()).WellCellCentre(row, target), 3);
    rig.finger.Up();
    rig.Seconds(0.1f);
    EXPECT_EQ(model.Brick(brick).startX, target);
}

// The screen boxes of the board (or well) and of the tray, as the player sees them.
std::vector<float> PlayArea(Platform::World& world) {
    const Drive::SceneView v = Drive::SceneView::Of(world);
    std::vector<const Platform::UiRect*> rects;
    if (v.board) rects.push_back(&v.board->Rect());
    if (v.tray) rects.push_back(&v.tray->Rect());
    if (v.bricks && v.bricks->m_grid) rects.push_back(&v.bricks->m_grid->Rect());
    std::vector<float> box;
    for (const Platform::UiRect* r : rects) {
        Vector2 c[4];
        r->WorldCorners(c);
        for (const Vector2& p : {c[0], c[2]}) box.insert(box.end(), {p.x, p.y});
    }
    return box;
}

// Narrowing the window mid-game fits the board and tray exactly as a game started
// at the narrow size, in every mode, in the first game (its tutorial) and later ones.
TEST(Resize, ANarrowWindowMidGameFitsLikeAFreshStartInEveryMode) {
    for (const char* mode : TestSupport::ModeScenes()) {
        for (const char* save : {SceneTest::kTutorialsDone, static_cast<const char*>(nullptr)}) {
            for (const Vector2 to : {Vector2{300, 800}, Vector2{240, 900}, Vector2{320, 480}}) {
                SCOPED_TRACE(std::string(mode) + (save ? "" : " (tutorial)") + " to " + std::to_string(int(to.x)) + "x" +
                             std::to_string(int(to.y)));
                std::vector<float> fresh;
                {
                    SceneRig rig(to, save);
                    ASSERT_TRUE(EnterScene(rig.World(), mode));
                    rig.Seconds(2);
                    fresh = PlayArea(rig.World());
                }
                ASSERT_GE(fresh.size(), 4u);
                SceneRig rig({540, 960}, save);
                ASSERT_TRUE(EnterScene(rig.World(), mode));
                rig.Seconds(2);
                rig.app->SetScreenSize(to);
                rig.Seconds(1);
                const std::vector<float> resized = PlayArea(rig.World());
                ASSERT_EQ(resized.size(), fresh.size());
                for (size_t i = 0; i < fresh.size(); ++i) EXPECT_NEAR(resized[i], fresh[i], 0.05f) << "coordinate " << i;
                for (size_t i = 0; i < resized.size(); i += 2) {
                    EXPECT_GE(resized[i], -0.05f) << "coordinate " << i;
                    EXPECT_LE(resized[i], to.x + 0.05f) << "coordinate " << i;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BlockModes, ResizeMode, testing::ValuesIn(kBlockModes),
                         [](const testing::TestParamInfo<ModeInfo>& info) { return std::string(info.param.name); });

}  // namespace
