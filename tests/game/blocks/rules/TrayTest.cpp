/*
 * Exercises the tray of dealt pieces and the pool they come from, first alone with hand-picked
 * deals and then inside BlocksGameModel together with board, score and gauge. A tray is prepared
 * with InitSelect, receives pieces through Activate or StartDealing, and is told of a placement
 * through OnPlaced. OnPlaced takes a fit test from the caller, marks the pieces on the tray with
 * its answers and returns whether the game is over; it deals again first if the tray has run
 * empty. The model tests call Start and then place a piece by AnchorsOf, Collide and Drop, in that
 * order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Catalogues.h"
#include "game/blocks/rules/Board.h"
#include "game/blocks/rules/GameModel.h"
#include "game/blocks/rules/Tray.h"

using namespace Fernwick::Blocks;

using RulesTest::Squares;

namespace {

// Every other cell filled: no line is complete and only the one-cell piece fits.
SquareBoard Checkerboard() {
    SquareBoard b;
    // A cell is filled when row plus column is odd, so (0,0) stays empty, (0,1) is filled, and two
    // cells sharing an edge are never both empty.
    for (int cell = 0; cell < SquareBoard::kCells; ++cell)
        if ((SquareBoard::RowOf(cell) + SquareBoard::ColOf(cell)) % 2 == 1) b.Fill(cell, GridColor::Red);
    return b;
}

// A piece id packs shape and copy. With three copies per shape, copy 2 of shape 4 is 4 * 3 + 2 =
// 14, and shape 8 takes the ids 24 to 26.
int CopyOf(int shape, int j = 0) { return shape * TrayModel::m_maxClonedPerItem + j; }

}  // namespace

TEST(Tray, PoolHoldsThreeCopiesPerShapeAndTheBomb) {
    Dealer dealer;
    TrayModel tray;
    tray.InitSelect(Squares(), dealer, 3);
    // Nine shapes of three copies make the 27 pieces of the pool. The bomb has the next id, 27,
    // and counts as a piece but is not in the pool.
    EXPECT_EQ(tray.PieceCount(), 28);
    EXPECT_EQ(tray.PoolSize(), 27);
    EXPECT_TRUE(tray.IsBomb(27));
    EXPECT_EQ(tray.Shape(27).IndexShape, 99);
    EXPECT_EQ(tray.Shape(CopyOf(4, 2)).IndexShape, 4);
    const std::vector<int> deal = {CopyOf(8), CopyOf(0), CopyOf(0)};
    tray.Activate(deal);
    // An id no longer in the pool is skipped.
    EXPECT_EQ(tray.Actives(), (std::vector<int>{CopyOf(8), CopyOf(0)}));
    // Two pieces left the pool, 27 - 2 = 25; the repeated id was not taken out twice.
    EXPECT_EQ(tray.PoolSize(), 25);
}

TEST(Tray, FreshDealThatFitsNowhereEndsTheGame) {
    int over = 0, going = 0;
    // The dealt pieces vary with the seed, and many seeds are needed to meet both deals with a
    // single cell and deals without one.
    for (uint64_t seed = 0; seed < 60; ++seed) {
        Dealer dealer(3, seed);
        TrayModel tray;
        tray.InitSelect(Squares(), dealer, seed);
        const int single = CopyOf(0);
        tray.Activate(std::vector<int>{single});
        SquareBoard b = Checkerboard();
        // Cell (0,0) is one of the empty ones, so the single fits. Filling it completes no line,
        // because (0,2) and (2,0) are still empty, and the board keeps refusing larger pieces.
        const auto p = b.Collide(Squares().Items[0].Selects[0], SquareBoard::IndexOf(0, 0), true);
        ASSERT_TRUE(p.ok);
        b.Drop(p, GridColor::Blue);
        // The single is the only piece on the tray, so placing it triggers a deal inside this
        // call. The fit test is then asked about the new pieces, and the returned value judges the
        // new deal, not the old one.
        const bool gameOver = tray.OnPlaced(single, [&](int id) {
            return b.CanPlaceOnGrid(tray.Shape(id), tray.RotationIndex(id), false).fits;
        });
        ASSERT_EQ(tray.Actives().size(), 3u);  // the tray emptied and dealt
        bool anySingle = false;
        for (int id : tray.Actives()) {
            anySingle = anySingle || tray.Shape(id).IndexShape == 0;
            EXPECT_EQ(tray.PieceAt(id).canPlace, tray.Shape(id).IndexShape == 0);
        }
        EXPECT_EQ(gameOver, !anySingle) << seed;
        (gameOver ? over : going)++;
        // The placement counts once for the dealer; the deal that followed it adds nothing.
        EXPECT_EQ(dealer.PlacedCount(), 1);
    }
    // Without these two checks the loop could pass after seeing only one of the outcomes.
    EXPECT_GT(over, 0);
    EXPECT_GT(going, 0);
}

TEST(Tray, PieceLeftThatFitsKeepsTheGameGoing) {
    Dealer dealer(3, 1);
    TrayModel tray;
    tray.InitSelect(Squares(), dealer, 1);
    const std::vector<int> deal = {CopyOf(3), CopyOf(8), CopyOf(0)};  // bar, 3x3, single
    tray.Activate(deal);
    const SquareBoard b = Checkerboard();
    // Two pieces remain after the bar, so there is no new deal. One piece that fits is enough to
    // go on, even though the 3x3 does not.
    const bool over = tray.OnPlaced(CopyOf(3), [&](int id) {
        return b.CanPlaceOnGrid(tray.Shape(id), tray.RotationIndex(id), false).fits;
    });
    EXPECT_FALSE(over);
    EXPECT_EQ(tray.Actives(), (std::vector<int>{CopyOf(8), CopyOf(0)}));
    EXPECT_FALSE(tray.PieceAt(CopyOf(8)).canPlace);  // drawn faded
    EXPECT_TRUE(tray.PieceAt(CopyOf(0)).canPlace);
    // A placed piece goes back to the pool and can be dealt again.
    EXPECT_TRUE(tray.InPool(CopyOf(3)));
}

TEST(Tray, PiecesKeepTheirSlotInTheDealWhenOthersArePlaced) {
    Dealer dealer(3, 2);
    TrayModel tray;
    tray.InitSelect(Squares(), dealer, 2);
    tray.Activate(std::vector<int>{CopyOf(0), CopyOf(1), CopyOf(2)});
    const SquareBoard empty;
    // The board is never filled, so each piece fits and the slots are the only thing under test.
    auto fits = [&](int id) { return empty.CanPlaceOnGrid(tray.Shape(id), tray.RotationIndex(id), false).fits; };
    tray.OnPlaced(CopyOf(0), fits);
    // With the first piece gone, this one moves to the front of the active list, yet its slot
    // stays 1. The slot is therefore not the position in Actives().
    EXPECT_EQ(tray.PieceAt(CopyOf(1)).slot, 1);
    EXPECT_EQ(tray.PieceAt(CopyOf(2)).slot, 2);
    tray.OnPlaced(CopyOf(2), fits);
    EXPECT_EQ(tray.PieceAt(CopyOf(1)).slot, 1);
    // The last piece placed: a fresh deal fills slots 0, 1, 2 again.
    tray.OnPlaced(CopyOf(1), fits);
    ASSERT_EQ(tray.Actives().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(tray.PieceAt(tray.Actives()[i]).slot, int(i));
}

TEST(Tray, BombPlacementDealsAndRunsTheSameFitTest) {
    Dealer dealer(3, 2);
    TrayModel tray;
    tray.InitSelect(Squares(), dealer, 2);
    tray.StartDealing();
    tray.SetBombMode(true);
    EXPECT_TRUE(tray.IsBombMode());
    EXPECT_TRUE(tray.Actives().empty());
    // Bomb mode puts the dealt pieces back: the pool grows from 24 to its full 27.
    EXPECT_EQ(tray.PoolSize(), 27);
    std::vector<int> tested;
    // The callback records each id it is asked about and refuses it. Matching the record with
    // Actives() shows that the whole deal is tested in order, without stopping at the first
    // answer.
    const bool over = tray.OnPlaced(tray.Bomb(), [&](int id) {
        tested.push_back(id);
        return false;
    });
    EXPECT_FALSE(tray.IsBombMode());
    EXPECT_EQ(tray.Actives().size(), 3u);
    EXPECT_EQ(tested, tray.Actives());
    EXPECT_TRUE(over);
    // A bomb counts as a placement just as a piece does.
    EXPECT_EQ(dealer.PlacedCount(), 1);
}

TEST(Tray, RotationModeByTapEndsAtTheNextPlacement) {
    Dealer dealer(3, 5);
    TrayModel tray;
    tray.InitSelect(Squares(), dealer, 5);
    const std::vector<int> deal = {CopyOf(1), CopyOf(3), CopyOf(0)};
    tray.Activate(deal);
    EXPECT_FALSE(tray.Rotate(CopyOf(1)));  // not in rotation mode
    EXPECT_TRUE(tray.OnRotate());
    EXPECT_FALSE(tray.OnRotate());
    // Rotation mode survives repeated taps, and the index wraps: 1, 2, 3, then 4 % 4 = 0.
    for (int tap = 1; tap <= 4; ++tap) {
        EXPECT_TRUE(tray.Rotate(CopyOf(1)));
        EXPECT_EQ(tray.RotationIndex(CopyOf(1)), tap % 4);
    }
    EXPECT_TRUE(tray.Rotate(CopyOf(0)));  // one orientation: stays at 0
    EXPECT_EQ(tray.RotationIndex(CopyOf(0)), 0);
    EXPECT_TRUE(tray.Rotate(CopyOf(3)));
    // Two pieces stay on the tray, so no deal replaces the turned one and its state can still be
    // read afterwards.
    tray.OnPlaced(CopyOf(0), [](int) { return true; });
    EXPECT_FALSE(tray.IsRotateMode());
    EXPECT_FALSE(tray.PieceAt(CopyOf(3)).rotatable);
    EXPECT_FALSE(tray.Rotate(CopyOf(3)));
    EXPECT_EQ(tray.RotationIndex(CopyOf(3)), 1);  // a turned piece stays turned
}

TEST(GameModel, SpendingARotationAndTheHint) {
    BlocksGameModel<SquareBoard> g;
    g.Start(Squares(), true, 7);
    EXPECT_FALSE(g.SpendRotation());  // none held
    g.gauge.AddGauge(2.0f);
    // Settling turns the gauge's 2.0 into two whole rotations, which SpendRotation can then take
    // one at a time.
    EXPECT_EQ(g.SettleGauge(), 2);
    EXPECT_TRUE(g.SpendRotation());
    EXPECT_EQ(g.gauge.Count(), 1);
    EXPECT_TRUE(g.tray.IsRotateMode());
    EXPECT_FALSE(g.SpendRotation());  // already on: nothing spent
    EXPECT_EQ(g.gauge.Count(), 1);
    // A held rotation makes another orientation count in the fit test.
    for (int id : g.tray.Actives()) EXPECT_TRUE(g.CanPlaceOnGrid(id).fits);
}

TEST(GameModel, DropScoresFeedsTheGaugeAndContinueKeepsTheScore) {
    BlocksGameModel<SquareBoard> g;
    g.Start(Squares(), true, 11);
    ASSERT_EQ(g.tray.Actives().size(), 3u);
    int placed = 0;
    while (!g.IsGameOver() && placed < 200) {
        bool moved = false;
        // Drop changes the active pieces, so the loop walks a copy and leaves after one placement;
        // the outer loop then starts from the new tray.
        for (int id : std::vector<int>(g.tray.Actives())) {
            const auto anchors = g.AnchorsOf(id, g.tray.RotationIndex(id));
            if (!anchors) continue;
            const int before = g.Score();
            const auto p = g.Collide(id, Bits::Lowest(anchors));
            ASSERT_TRUE(p.ok);
            const auto d = g.Drop(id, p);
            EXPECT_EQ(g.Score(), before + d.Points());
            // The 27 pieces are split between pool and tray: 25 + 2 after a placement, or 24 + 3
            // after a fresh deal.
            EXPECT_EQ(g.tray.PoolSize() + int(g.tray.Actives().size()), 27);
            g.SettleGauge();
            ++placed;
            moved = true;
            break;
        }
        if (!moved) {
            // No piece fits as it is turned, yet the game is not over. That is possible only with
            // a held rotation that opens another orientation, so spending one must succeed.
            ASSERT_TRUE(g.SpendRotation());
            break;
        }
    }
    EXPECT_GT(placed, 3);
    // Settling can move the whole level into rotations and leave the gauge at zero, so level and
    // count are added.
    EXPECT_GT(g.gauge.GaugeCount() + float(g.gauge.Count()), 0.0f);
    const int score = g.Score();
    const int window = g.dealer.CurrentMax();
    g.Continue();
    EXPECT_EQ(g.board.FilledCount(), 0);
    EXPECT_EQ(g.tray.Actives().size(), 3u);
    // Continue refills the pool before dealing: 27 - 3 = 24.
    EXPECT_EQ(g.tray.PoolSize(), 24);
    EXPECT_EQ(g.Score(), score);
    EXPECT_EQ(g.dealer.CurrentMax(), window);
    EXPECT_FALSE(g.IsGameOver());
}

TEST(GameModel, NoGaugeWithoutTheRotationFeature) {
    BlocksGameModel<SquareBoard> g;
    g.Start(Squares(), false, 3);
    const int id = g.tray.Actives()[0];
    // Taking the lowest bit needs a non-empty mask, which the empty board of a new game provides.
    g.Drop(id, g.Collide(id, Bits::Lowest(g.AnchorsOf(id, 0))));
    EXPECT_FLOAT_EQ(g.gauge.GaugeCount(), 0.0f);
    EXPECT_FALSE(g.gauge.IsRising());
}

TEST(GameModel, CollideRefusesAnchorsThatDoNotFit) {
    BlocksGameModel<SquareBoard> g;
    g.Start(Squares(), false, 3);
    const int id = g.tray.Actives()[0];
    // Anchors run from 0 to kCells - 1; these two calls try the values just outside each end.
    EXPECT_FALSE(g.Collide(id, -1).ok);
    EXPECT_FALSE(g.Collide(id, SquareBoard::kCells).ok);
    const int k = g.tray.RotationIndex(id);
    // The anchors are asked for before the board is edited, so that an answer remembered from here
    // would show up as wrong below.
    const int anchor = Bits::Lowest(g.AnchorsOf(id, k));
    EXPECT_TRUE(g.Collide(id, anchor).ok);
    // A raw edit of the board: what was known to fit is asked again.
    g.board.Fill(SquareBoard::PlayableMask(), GridColor::Red);
    EXPECT_EQ(g.AnchorsOf(id, k), SquareBoard::Mask(0));
    EXPECT_FALSE(g.Collide(id, anchor).ok);
}

TEST(Tray, DealSourceChoosesPiecesWhileItAnswers) {
    Dealer dealer(3, 8);
    TrayModel tray;
    tray.InitSelect(Squares(), dealer, 8);
    bool scripted = true;
    // The source captures the flag by reference, so flipping it later changes the answer without
    // setting a new source. Returning false leaves the deal to the dealer, and a source may hand
    // out fewer than three pieces.
    tray.SetDealSource([&](std::vector<int>& pieces) {
        if (!scripted) return false;
        pieces = {CopyOf(2), CopyOf(5)};
        return true;
    });
    tray.StartDealing();
    EXPECT_EQ(tray.Actives(), (std::vector<int>{CopyOf(2), CopyOf(5)}));
    EXPECT_EQ(tray.DealCount(), 1);
    scripted = false;
    tray.Reset();
    EXPECT_EQ(tray.Actives().size(), 3u);
    EXPECT_EQ(tray.DealCount(), 2);
    // The two scripted pieces went back before the new deal, 27 - 3 = 24; had they stayed out, it
    // would be 22.
    EXPECT_EQ(tray.PoolSize(), 24);
}
