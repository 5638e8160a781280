// The turn: one drop's whole result from the one piece of code the simulator and
// the scene both run, on either board and through the scene's interface alike.
#include <gtest/gtest.h>

#include <vector>

#include "Catalogues.h"
#include "game/blocks/rules/BlocksGame.h"

using namespace Fernwick::Blocks;
using RulesTest::Squares;
using RulesTest::Triangles;

namespace {

// Plays one game twice, move by move, and compares the two after each drop. The items must be the
// catalogue made for the given board, since both games start from it.
template <class Board>
void PlayAndCompare(const BlocksItemData& items) {
    // Two games from one seed: the simulator's model, and the scene's interface.
    BlocksGameModel<Board> sim;
    sim.Start(items, true, 42);
    BlocksGameOf<Board> scene;
    scene.Model().Start(items, true, 42);
    int dealsSeen = 0;
    for (int move = 0; move < 200 && !sim.IsGameOver(); ++move) {
        SCOPED_TRACE("move " + std::to_string(move));
        // The front piece goes to its lowest anchor. If it does not fit as turned, the comparison
        // stops, even if another piece would fit.
        const int piece = sim.tray.Actives().front();
        const auto anchors = sim.AnchorsOf(piece, sim.tray.RotationIndex(piece));
        if (!anchors) break;
        const auto p = sim.Collide(piece, Bits::Lowest(anchors));
        // The count is taken before the turn, since the turn itself may deal.
        const int dealsBefore = sim.tray.DealCount();
        const auto t = sim.PlayTurn(piece, p, GridColor::Red, [&](int id) {
            return sim.AnchorsOf(id, sim.tray.RotationIndex(id)) != 0;
        });
        EXPECT_EQ(t.dealt, sim.tray.DealCount() != dealsBefore);
        EXPECT_EQ(t.gameOver, sim.IsGameOver());
        dealsSeen += t.dealt ? 1 : 0;

        // The same drop through the scene's interface: the same result and state.
        BoardRules::Placement q{p.ok, p.bomb, p.anchor, BoardRules::Mask(p.cells), p.count};
        BlocksGameModel<Board>& m = scene.Model();
        // This fit test has to read the scene's own model: the simulator has already finished the
        // move, and its tray may hold the next deal.
        const BlocksTurn u = scene.PlayTurn(piece, q, GridColor::Red, [&](int id) {
            return m.AnchorsOf(id, m.tray.RotationIndex(id)) != 0;
        });
        EXPECT_TRUE(u.placed);
        EXPECT_EQ(u.drop.piecePoints + u.drop.linePoints, t.drop.Points());
        EXPECT_EQ(u.drop.cleared, BoardRules::Mask(t.drop.cleared.cells));
        EXPECT_FLOAT_EQ(u.drop.gaugeIncrement, t.drop.gaugeIncrement);
        EXPECT_EQ(u.dealt, t.dealt);
        EXPECT_EQ(u.gameOver, t.gameOver);
        EXPECT_EQ(scene.LastTurn().gameOver, t.gameOver);
        // Later moves take piece ids from the simulator's tray and play them in both games, so
        // going on after a difference would mean nothing. A failed ASSERT leaves only this helper,
        // and the other board is still played.
        ASSERT_EQ(scene.Board().Filled(), BoardRules::Mask(sim.board.Filled()));
        ASSERT_EQ(m.tray.Actives(), sim.tray.Actives());
        EXPECT_FLOAT_EQ(scene.Gauge().GaugeCount(), sim.gauge.GaugeCount());
    }
    // Guards against a loop that broke off early and compared next to nothing.
    EXPECT_GT(dealsSeen, 3) << "the game went through several deals";
}

TEST(Turn, TheSimulatorsAndTheScenesTurnAgreeOnBothBoards) {
    PlayAndCompare<SquareBoard>(Squares());
    PlayAndCompare<HexBoard>(Triangles());
}

TEST(Turn, AMissedPlacementChangesNothing) {
    BlocksGameOf<SquareBoard> game;
    game.Model().Start(Squares(), true, 7);
    const std::vector<int> before = game.Tray().Actives();
    // The piece is a valid one from the tray and the fit test accepts everything, so the default
    // placement alone makes the turn a miss.
    const BlocksTurn t = game.PlayTurn(before.front(), BoardRules::Placement{}, GridColor::Red, [](int) { return true; });
    EXPECT_FALSE(t.placed);
    EXPECT_FALSE(t.dealt);
    EXPECT_EQ(game.Board().Filled(), BoardRules::Mask(0));
    EXPECT_EQ(game.Tray().Actives(), before);
    EXPECT_EQ(game.Model().Score(), 0);
}

}  // namespace
