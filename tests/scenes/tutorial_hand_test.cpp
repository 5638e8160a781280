// The tutorial's hand points without hiding what it points at: through its whole
// loop, from the tray to the target and resting there, no target cell and not the
// dealt piece lies under the hand's picture, in every block mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drive/ScreenReader.h"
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
                        if (cell->GetGridItemData().R == p.y && cell->GetGridItemData().C == p.x)
                            EXPECT_FALSE(box.Contains(Drive::ScreenCentre(*cell->ItemRect())))
                                << "frame " << frame << ": target (" << p.y << ", " << p.x << ") under the hand";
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

}  // namespace
