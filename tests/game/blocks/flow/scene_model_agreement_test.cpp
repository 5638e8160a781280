// The scene and the simulator agree: the same scripted deals and placements, played
// once through the scene's components with pointer events and once on the game
// model the simulator plays on, leave the same whole state after every move
// (SceneModelState.h). Bot games on seeded deals: tests/scenes/scene_sim_agreement_test.cpp.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "game/blocks/flow/FlowWorld.h"
#include "game/blocks/flow/SceneModelState.h"
#include "game/blocks/rules/Board.h"
#include "game/blocks/rules/GameModel.h"
#include "game/blocks/rules/Modes.h"
#include "game/blocks/rules/Pieces.h"

using namespace FlowTest;

namespace {

// The deal source of a script: the first pool pieces of the listed shapes.
TrayModel::DealSource Scripted(TrayModel& tray, std::deque<std::vector<int>>& script) {
    return [&tray, &script](std::vector<int>& out) {
        if (script.empty()) return false;
        for (int shape : script.front())
            for (int id : tray.Pool())
                if (tray.Shape(id).IndexShape == shape && std::find(out.begin(), out.end(), id) == out.end()) {
                    out.push_back(id);
                    break;
                }
        script.pop_front();
        return true;
    };
}

template <class Board>
void ExpectSameState(FlowWorld& game, const BlocksGameModel<Board>& model, int move) {
    SCOPED_TRACE("after move " + std::to_string(move));
    SceneModel::ExpectSame(SceneModel::SceneState(*game.scene.controller), SceneModel::ModelState(model), false);
}

template <class Board, class Catalogue>
void PlayScriptedGame(int gameIndex, std::deque<std::vector<int>> deals, int placements) {
    FlowWorld game;
    game.Start();
    game.Persister()->SetGameIndex(gameIndex);  // the tutorial flag is per mode
    game.Persister()->SetNeedTutorial(false);
    game.Enter(gameIndex);
    std::deque<std::vector<int>> modelDeals = deals;
    game.ScriptDeals(std::move(deals));

    Catalogue catalogue;
    catalogue.InitData();
    BlocksGameModel<Board> model;
    model.Start(catalogue, FindBlockMode(gameIndex)->haveRotateFeature, 1);
    model.tray.SetDealSource(Scripted(model.tray, modelDeals));
    model.tray.Reset();
    ExpectSameState(game, model, 0);

    for (int move = 1; move <= placements; ++move) {
        const std::vector<BlocksSelectItem*> dealt = game.Dealt();
        ASSERT_FALSE(dealt.empty()) << "move " << move;
        BlocksSelectItem* piece = dealt.front();
        const int modelPiece = model.tray.Actives().front();
        // The simulator's choice: the first anchor where the piece fits.
        const auto anchors = model.AnchorsOf(modelPiece, model.tray.RotationIndex(modelPiece));
        ASSERT_TRUE(anchors) << "the script must keep fitting, move " << move;
        const int anchor = Fernwick::Blocks::Bits::Lowest(anchors);

        const int scoreBefore = game.scene.controller->Score();
        game.DragToCell(piece, Board::RowOf(anchor), Board::ColOf(anchor));
        ASSERT_GT(game.scene.controller->Score(), scoreBefore) << "the scene placed nothing, move " << move;
        model.Drop(modelPiece, model.Collide(modelPiece, anchor), piece->GetColor());

        // The gauge rises over frames on both sides: let it settle.
        game.Seconds(1.5f);
        model.SettleGauge();
        ExpectSameState(game, model, move);
        if (testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(model.Score(), placements) << "the script should clear at least one line";
    if (model.HaveRotateFeature()) {
        EXPECT_GT(float(model.gauge.Count()) + model.gauge.GaugeCount(), 0.0f) << "the gauge was fed";
    }
}

TEST(SceneModelAgreement, SquareBoards) {
    // Bars and small pieces, so the top rows fill and clear; with and without the gauge.
    // One deal more than the moves use: the deal after the last move is scripted too.
    const std::deque<std::vector<int>> deals = {{0, 1, 2}, {3, 4, 5}, {0, 1, 2}, {3, 4, 5},
                                                {0, 1, 2}, {3, 4, 5}, {0, 1, 2}};
    for (int mode : {0, 2}) {
        SCOPED_TRACE(kModes[size_t(mode)].name.data());
        PlayScriptedGame<SquareBoard, BlocksFlowersItemData>(mode, deals, 18);
    }
}

TEST(SceneModelAgreement, HexBoards) {
    const std::deque<std::vector<int>> deals = {{0, 1, 2}, {3, 4, 0}, {1, 2, 3}, {4, 0, 1}, {2, 3, 4}, {0, 1, 2}};
    for (int mode : {1, 3}) {
        SCOPED_TRACE(kModes[size_t(mode)].name.data());
        PlayScriptedGame<HexBoard, BlocksHexaItemData>(mode, deals, 15);
    }
}

}  // namespace
