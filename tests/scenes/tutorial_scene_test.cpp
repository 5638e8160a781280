// The block tutorials as a player meets them: the hand points without hiding what
// it points at, and a legal drop off the scripted cells comes back saying why.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drive/Finger.h"
#include "drive/ScreenReader.h"
#include "platform/Graphics.h"
#include "game/blocks/board/BlocksGrid.h"
#include "game/blocks/board/BlocksGridItem.h"
#include "game/blocks/rules/Modes.h"
#include "game/blocks/tray/BlocksSelect.h"
#include "game/blocks/tray/BlocksSelectItem.h"
#include "game/blocks/tutorial/BlocksTutorialController.h"
#include "game/blocks/tutorial/BlocksTutorialData.h"
#include "scenes/BlockScene.h"
#include "scenes/SceneRig.h"

using namespace Fernwick::Blocks;
using SceneTest::SceneRig;
using SceneTest::Vector2;

namespace {

Platform::Rect ScreenBox(const Platform::UiRect& r) {
    Vector2 c[4];
    r.WorldCorners(c);
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

TEST(TutorialHand, HidesNeitherThePieceNorItsTargetInEveryBlockMode) {
    for (const ModeInfo& mode : kBlockModes) {
        SCOPED_TRACE(std::string(mode.name));
        SceneRig rig({540, 960});
        ASSERT_TRUE(EnterScene(rig.World(), mode.name.data()));
        rig.Seconds(0.5f);
        const Drive::SceneView v = Drive::SceneView::Of(rig.World());
        ASSERT_NE(v.tutorial, nullptr);
        ASSERT_EQ(v.tutorial->TutorialIndex(), 0);
        const TutorialData& step = BlocksTutorialData::Script(mode.gameIndex).front();
        const std::vector<TutorialData::Point>& targets = step.ToFilledGrids.front().PlacePoints;
        int atPiece = 0, atTarget = 0;
        // Two loops of the hand: at the piece, a second's glide, a second at the target.
        for (int frame = 0; frame < 300; ++frame) {
            rig.app->Step();
            const Platform::UiRect* hand = v.tutorial->m_tutorialHand;
            if (!hand->Owner()->ActiveInHierarchy()) continue;
            const Platform::Rect box = ScreenBox(*hand);
            if (hand->anchoredPosition == step.HandMove.To) {
                ++atTarget;
                for (const BlocksGridItem* cell : v.board->Grids())
                    for (const TutorialData::Point& p : targets)
                        if (cell->GetGridItemData().R == p.y && cell->GetGridItemData().C == p.x) {
                            EXPECT_FALSE(box.Contains(Drive::ScreenCentre(*cell->ItemRect())))
                                << "frame " << frame << ": target (" << p.y << ", " << p.x << ") under the hand";
                        }
            }
            if (hand->anchoredPosition == step.HandMove.From) {
                ++atPiece;
                for (const BlocksSelectItem* piece : v.tray->GetActives())
                    EXPECT_FALSE(box.Contains(Drive::ScreenCentre(*piece->ItemRect()))) << "frame " << frame << ": the piece";
            }
        }
        EXPECT_GT(atTarget, 60) << "the hand rests on the target";
        EXPECT_GT(atPiece, 0) << "the hand starts at the piece";
    }
}

const BlocksGridItem* CellAt(const Drive::SceneView& v, int r, int c) {
    for (const BlocksGridItem* cell : v.board->Grids())
        if (cell->GetGridItemData().R == r && cell->GetGridItemData().C == c) return cell;
    return nullptr;
}

// The first step's 3x3 target one row up is empty and legal, but completes no line:
// the piece comes back, the hint says to cover the hand's cells, and goes once the
// target is covered (or after a while).
TEST(TutorialRefusal, ALegalDropOffTheTargetComesBackAndSaysWhy) {
    SceneRig rig({540, 960});
    ASSERT_TRUE(EnterScene(rig.World(), "FlowerBlocks"));
    rig.Seconds(1);
    const Drive::SceneView v = Drive::SceneView::Of(rig.World());
    ASSERT_NE(v.tutorial, nullptr);
    Platform::SceneObject* hint = v.tutorial->m_refusedHint;
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetComponent<Platform::UiText>()->text, "Cover the cells the hand points to");
    const auto& targets = BlocksTutorialData::Script(0).front().ToFilledGrids.front().PlacePoints;
    int top = 99, left = 99;
    for (const TutorialData::Point& p : targets) top = std::min(top, p.y), left = std::min(left, p.x);

    struct Try {
        int r, c;
        bool taken;
    };
    // Off by a row either way, refused twice (the hint's time starts again), then on target.
    for (const Try t : {Try{top - 1, left, false}, Try{top + 1, left, false}, Try{top, left, true}}) {
        SCOPED_TRACE("first cell at (" + std::to_string(t.r) + ", " + std::to_string(t.c) + ")");
        BlocksSelectItem* piece = v.tray->GetActives().empty() ? nullptr : v.tray->GetActives().front();
        ASSERT_NE(piece, nullptr);
        const BlocksGridItem* cell = CellAt(v, t.r, t.c);
        ASSERT_NE(cell, nullptr);
        ASSERT_TRUE(v.board->Rules().Collide(piece->CurrentGridData(), cell->CellIndex(), true).ok) << "a legal spot";
        ASSERT_TRUE(Drive::DragFirstCellTo(rig.finger, *piece, v.CellCentre(cell->CellIndex()), SceneTest::kHeldDrag));
        rig.finger.Up();
        rig.Seconds(0.2f);
        EXPECT_EQ(v.tutorial->TutorialIndex() == 1, t.taken);
        EXPECT_EQ(hint->ActiveInHierarchy(), !t.taken);
        // Released while snapped, the refused piece comes back whole, not as the hidden float.
        if (!t.taken) {
            EXPECT_FLOAT_EQ(piece->GetImages().front()->color.a, 1.0f);
        }
    }
    EXPECT_FALSE(hint->ActiveSelf());

    // Refused on the next step (the empty top-right corner), the hint goes by itself.
    rig.Seconds(1.5f);
    BlocksSelectItem* piece = v.tray->GetActives().front();
    ASSERT_TRUE(Drive::DragFirstCellTo(rig.finger, *piece, v.CellCentre(CellAt(v, 0, 5)->CellIndex()),
                                       SceneTest::kHeldDrag));
    rig.finger.Up();
    rig.Seconds(0.2f);
    EXPECT_TRUE(hint->ActiveInHierarchy());
    rig.Seconds(BlocksTutorialController::kRefusedHintSeconds);
    EXPECT_FALSE(hint->ActiveSelf());
}

}  // namespace
