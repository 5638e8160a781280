// The scene and the simulator agree: the same scripted deals and placements, played
// once through the scene's components with pointer events and once on the plain
// board model the simulator uses, end with the same board and the same score.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "game/blocks/flow/FlowWorld.h"
#include "game/blocks/rules/Board.h"
#include "game/blocks/rules/Pieces.h"

using namespace FlowTest;

namespace {

template <class Board, class Catalogue>
void PlayScriptedGame(int gameIndex, std::deque<std::vector<int>> deals, int placements) {
    FlowWorld game;
    game.Start();
    game.Persister()->SetGameIndex(gameIndex);  // the tutorial flag is per mode
    game.Persister()->SetNeedTutorial(false);
    game.Enter(gameIndex);
    game.ScriptDeals(std::move(deals));

    Catalogue catalogue;
    catalogue.InitData();
    Board model;
    int modelScore = 0;

    for (int move = 0; move < placements; ++move) {
        const std::vector<BlocksSelectItem*> dealt = game.Dealt();
        ASSERT_FALSE(dealt.empty()) << "move " << move;
        BlocksSelectItem* piece = dealt.front();
        const GridSelectData& shape =
            catalogue.GetItems()[size_t(piece->IndexShape())].Selects[size_t(piece->RotationIndex())];
        // The simulator's choice: the first anchor where the piece fits.
        const auto anchors = model.FitAnchors(shape);
        ASSERT_TRUE(anchors) << "the script must keep fitting, move " << move;
        const int anchor = Fernwick::Blocks::Bits::Lowest(anchors);

        const int scoreBefore = game.scene.controller->Score();
        game.DragToCell(piece, Board::RowOf(anchor), Board::ColOf(anchor));
        ASSERT_GT(game.scene.controller->Score(), scoreBefore) << "the scene placed nothing, move " << move;

        const auto drop = model.Drop(model.Collide(shape, anchor, true), GridColor::Blue);
        modelScore += drop.Points();

        ASSERT_EQ(game.scene.controller->Score(), modelScore) << "move " << move;
        for (int cell = 0; cell < Board::kCells; ++cell) {
            if (!Board::IsPlayable(cell)) continue;
            ASSERT_EQ(game.Filled(Board::RowOf(cell), Board::ColOf(cell)), model.IsFilled(cell))
                << "cell " << Board::RowOf(cell) << "," << Board::ColOf(cell) << " after move " << move;
        }
    }
    EXPECT_GT(modelScore, placements) << "the script should clear at least one line";
}

TEST(SceneModelAgreement, SquareBoard) {
    // Bars and small pieces, so the top rows fill and clear.
    PlayScriptedGame<SquareBoard, BlocksFlowersItemData>(
        0, {{0, 1, 2}, {3, 4, 5}, {0, 1, 2}, {3, 4, 5}, {0, 1, 2}, {3, 4, 5}}, 18);
}

TEST(SceneModelAgreement, HexBoard) {
    PlayScriptedGame<HexBoard, BlocksHexaItemData>(1, {{0, 1, 2}, {3, 4, 0}, {1, 2, 3}, {4, 0, 1}, {2, 3, 4}}, 15);
}

}  // namespace
