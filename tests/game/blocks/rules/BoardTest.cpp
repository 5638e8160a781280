/*
 * Checks the rules of two boards, a square of 8 by 8 cells and a hexagon of triangles held in an
 * array of 8 rows and 15 columns. Where a piece is played, Collide turns an orientation and an
 * anchor cell into a placement, and Drop applies it and returns the cleared lines, the points and
 * the gauge step. The bit-mask searches for lines and anchors are compared with slow loops on
 * random boards, whose fixed seeds make a failure repeatable. Pieces are taken from the catalogues
 * by position, so reordering a catalogue changes what these tests play.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/generic/Random.h"
#include "Catalogues.h"
#include "game/blocks/rules/Board.h"

using namespace Fernwick::Blocks;

using RulesTest::Squares;
using RulesTest::Triangles;

namespace {

// Sets one bit per (row, column) pair, so the order of the pairs does not matter and a repeated
// pair does no harm.
template <class Board>
typename Board::Mask MaskOf(std::initializer_list<std::pair<int, int>> cells) {
    typename Board::Mask m = 0;
    for (auto [r, c] : cells) m |= Bits::One<typename Board::Mask>(Board::IndexOf(r, c));
    return m;
}

// Copies the list into a vector so that gtest can compare and print it. Board cannot be deduced
// from its nested type, so callers have to name it.
template <class Board>
std::vector<int> Cells(const typename Board::CellList& list) {
    return std::vector<int>(list.begin(), list.end());
}

// A random board with roughly `percent` of the playable cells filled.
template <class Board>
Board RandomBoard(Quillon::Random& rng, int percent) {
    Board b;
    // The playable test comes first, so a random number is drawn only for playable cells. Changing
    // that order would give different boards for the same seed.
    for (int cell = 0; cell < Board::kCells; ++cell)
        if (Board::IsPlayable(cell) && rng.Range(0, 100) < percent) b.Fill(cell, GridColor::Red);
    return b;
}

// The square search as a plain loop: row i then column i, cells in order, each once.
std::vector<int> SquareLinesByHand(const SquareBoard& b, SquareBoard::Mask counted) {
    std::vector<int> out;
    std::set<int> seen;
    // A cell shared by two lines keeps the place where it was first met. Row 3 with column 5
    // therefore gives 8 + 7 = 15 cells, not 16.
    auto add = [&](const std::vector<int>& line) {
        for (int c : line)
            if (seen.insert(c).second) out.push_back(c);
    };
    // One turn serves both directions: (i, j) walks along row i while (j, i) walks down column i.
    for (int i = 0; i < 8; ++i) {
        std::vector<int> row, col;
        for (int j = 0; j < 8; ++j) {
            if (Bits::Has(counted, SquareBoard::IndexOf(i, j))) row.push_back(SquareBoard::IndexOf(i, j));
            if (Bits::Has(counted, SquareBoard::IndexOf(j, i))) col.push_back(SquareBoard::IndexOf(j, i));
        }
        // The row goes in before the column of the same number. This order decides which cell is
        // reported as the first cleared one.
        if (row.size() == 8) add(row);
        if (col.size() == 8) add(col);
    }
    (void)b;
    return out;
}

// The hexagon's walk as a step-by-step loop over a predicate, with its five start
// lists, exactly as the board component runs it.
std::vector<int> HexLinesByHand(HexBoard::Mask counted, int* lineCount) {
    using G = HexaGeometry;
    // IndexOf needs a position inside the array. The walk below leaves its loop as soon as a step
    // goes over the edge, so this never sees one outside.
    auto pred = [&](int r, int c) {
        return HexBoard::IsPlayable(HexBoard::IndexOf(r, c)) && Bits::Has(counted, HexBoard::IndexOf(r, c));
    };
    std::vector<int> out;
    std::set<int> seen;
    *lineCount = 0;
    // The names stand in the same order as the start lists in kStarts, since one index picks both.
    const std::string names[] = {"horizontal", "diagonalLeftDown", "diagonalDownLeft", "diagonalRightDown",
                                 "diagonalDownRight"};
    for (int list = 0; list < 5; ++list) {
        const LineDirection dir = DirectionFromName(names[list]);
        for (int s = 0; s < G::kStarts[size_t(list)].count; ++s) {
            int row = G::kStarts[size_t(list)].cells[size_t(s)].row, col = G::kStarts[size_t(list)].cells[size_t(s)].col;
            std::vector<int> candidate;
            int accepted = 0, step = 1;
            bool broken = false, complete = false;
            for (;;) {
                // A guard against a walk that never moves. An unknown name gives
                // LineDirection::None, which stays on its cell. Such a walk ends on step 201 with
                // broken still false and is not counted.
                const bool limit = step > 200;
                bool stop = false;
                if (pred(row, col)) {
                    candidate.push_back(HexBoard::IndexOf(row, col));
                    // accepted is passed before it goes up, so it is the number of cells taken
                    // before this one. On the first diagonal, 0 leads from (0,4) left to (0,3),
                    // and 1 leads from there down to (1,3).
                    const GridPos next = GetNextGrid(row, col, accepted, dir);
                    row = next.row;
                    col = next.col;
                    ++accepted;
                    stop = limit;
                } else {
                    // Two reasons stop a walk here. A cell outside the hexagon means the line has
                    // ended with all its cells counted; a playable cell that is not counted is a
                    // gap, and the line is not complete.
                    if (!HexBoard::IsPlayable(HexBoard::IndexOf(row, col))) broken = true;
                    stop = true;
                }
                // The widest rows end at the edge of the array and finish here: row 3 steps from
                // column 14 to 15. Shorter rows finish through broken: row 0 steps from column 11
                // to 12, which is in the array but not in the hexagon.
                if (col == 15 || row < 0 || col < 0 || row == 8) {
                    complete = true;
                    break;
                }
                ++step;
                if (stop) {
                    complete = broken;
                    break;
                }
            }
            // The cells of an unfinished walk are thrown away with it. A complete line is counted
            // even if earlier lines have already supplied some of its cells.
            if (!complete) continue;
            ++*lineCount;
            for (int c : candidate)
                if (seen.insert(c).second) out.push_back(c);
        }
    }
    return out;
}

}  // namespace

TEST(Scoring, LinePointsTable) {
    // The key is the number of different cells cleared, not of lines. Two rows and a column share
    // two cells: 16 + 8 - 2 = 22. Two rows and two columns give 32 - 4 = 28, and three rows and a
    // column 24 + 8 - 3 = 29. Both of the last are four lines, yet 28 scores 30 and 29 scores 40.
    const std::pair<int, int> table[] = {{8, 10},  {15, 20}, {16, 20}, {22, 30},
                                         {24, 30}, {28, 30}, {29, 40}, {32, 40}};
    for (auto [n, points] : table) EXPECT_EQ(LinePoints(n), points) << n;
    EXPECT_EQ(LinePoints(0), 0);
}

TEST(Scoring, ClearedShapesGiveTheTableOnTheBoard) {
    struct Case {
        std::vector<int> rows, cols;
        int cells, points;
    };
    const Case cases[] = {
        {{4}, {}, 8, 10},          {{3}, {5}, 15, 20},         {{0, 7}, {}, 16, 20},      {{1, 2}, {6}, 22, 30},
        {{0, 1, 2}, {}, 24, 30},   {{2, 5}, {1, 3}, 28, 30},   {{0, 3, 6}, {7}, 29, 40},  {{0, 1, 2, 3}, {}, 32, 40},
    };
    for (const Case& k : cases) {
        SquareBoard b;
        for (int r : k.rows)
            for (int c = 0; c < 8; ++c) b.Fill(SquareBoard::IndexOf(r, c), GridColor::Red);
        for (int c : k.cols)
            for (int r = 0; r < 8; ++r) b.Fill(SquareBoard::IndexOf(r, c), GridColor::Red);
        // Take one shared or last cell out and drop it back as a one-cell piece.
        const int r0 = k.rows.empty() ? 0 : k.rows[0];
        const int c0 = k.cols.empty() ? 7 : k.cols[0];
        const int cell = SquareBoard::IndexOf(r0, c0);
        // This opens only the lines through the one cell. With rows 0 and 7 the cell is (0, 7) and
        // row 7 stays full, but the drop still clears both, because the search covers the whole
        // board.
        b.Unfill(Bits::One<SquareBoard::Mask>(cell));
        // Passing true demands free, playable cells of the right facing; the bomb passes false.
        const auto p = b.Collide(Squares().Items[0].Selects[0], cell, true);
        ASSERT_TRUE(p.ok);
        const auto d = b.Drop(p, GridColor::Blue);
        EXPECT_EQ(d.cleared.count, k.cells);
        EXPECT_EQ(d.cleared.lines, int(k.rows.size() + k.cols.size()));
        EXPECT_EQ(d.linePoints, k.points);
        EXPECT_EQ(d.piecePoints, 1);
        // The piece adds one point per cell on top of the line points, so one row finished by a
        // single cell gives 10 + 1 = 11.
        EXPECT_EQ(d.Points(), k.points + 1);
        // The gauge step is the same for one line as for four.
        EXPECT_FLOAT_EQ(d.gaugeIncrement, kGaugeIncLines);
        EXPECT_EQ(b.FilledCount(), 0);
    }
}

TEST(Scoring, PointsAtTheFirstClearedCellAndLinesInSearchOrder) {
    // Row 3 and column 5 completed by one cell at (3, 5).
    SquareBoard b;
    for (int i = 0; i < 8; ++i) {
        if (i != 5) b.Fill(SquareBoard::IndexOf(3, i), GridColor::Red);
        if (i != 3) b.Fill(SquareBoard::IndexOf(i, 5), GridColor::Red);
    }
    b.Fill(SquareBoard::IndexOf(6, 6), GridColor::Green);  // an unrelated cell stays
    const auto p = b.Collide(Squares().Items[0].Selects[0], SquareBoard::IndexOf(3, 5), true);
    // The board as it would look after the drop, worked out without changing b, so that the drop
    // below still starts from the open lines.
    const auto counted = b.Filled() | p.cells;
    std::vector<int> expected;
    for (int c = 0; c < 8; ++c) expected.push_back(SquareBoard::IndexOf(3, c));
    // Row 3 is searched before column 5 because 3 comes before 5. The crossing cell is already
    // listed with the row, so the column adds only seven.
    for (int r = 0; r < 8; ++r)
        if (r != 3) expected.push_back(SquareBoard::IndexOf(r, 5));
    EXPECT_EQ(Cells<SquareBoard>(SquareBoard::LineCellsInOrder(counted)), expected);

    const auto d = b.Drop(p, GridColor::Blue);
    EXPECT_EQ(d.cleared.count, 15);
    EXPECT_EQ(d.linePoints, 20);
    // The first cell in search order, not the lowest index: (0, 5) is cleared too and has a
    // smaller index than (3, 0).
    EXPECT_EQ(d.cleared.first, SquareBoard::IndexOf(3, 0));
    EXPECT_EQ(b.FilledCount(), 1);
    EXPECT_TRUE(b.IsFilled(SquareBoard::IndexOf(6, 6)));

    // Column 2 alone: its top cell.
    SquareBoard c;
    for (int r = 1; r < 8; ++r) c.Fill(SquareBoard::IndexOf(r, 2), GridColor::Red);
    const auto d2 = c.Drop(c.Collide(Squares().Items[0].Selects[0], SquareBoard::IndexOf(0, 2), true), GridColor::Red);
    EXPECT_EQ(d2.cleared.first, SquareBoard::IndexOf(0, 2));
    EXPECT_EQ(d2.linePoints, 10);

    // No line: nothing cleared, the plain gauge step.
    SquareBoard e;
    // The standing bar of three, from (0, 0) down to (2, 0). With no line the three piece points
    // are the whole score, and -1 stands for no first cell.
    const auto d3 = e.Drop(e.Collide(Squares().Items[3].Selects[0], 0, true), GridColor::Red);
    EXPECT_EQ(d3.cleared.lines, 0);
    EXPECT_EQ(d3.cleared.first, -1);
    EXPECT_EQ(d3.Points(), 3);
    EXPECT_FLOAT_EQ(d3.gaugeIncrement, kGaugeIncPlain);
    EXPECT_EQ(e.FilledCount(), 3);
    EXPECT_EQ(e.ColorOf(SquareBoard::IndexOf(2, 0)), GridColor::Red);
}

TEST(SquareBoard, LineSearchMatchesThePlainLoop) {
    // At 85 percent a line of eight is full about 27 times in 100, so with 16 lines most boards
    // have some to find, often crossing ones.
    Quillon::Random rng(17);
    for (int i = 0; i < 300; ++i) {
        // Dense boards so that lines actually complete.
        SquareBoard b = RandomBoard<SquareBoard>(rng, 85);
        const auto list = Cells<SquareBoard>(SquareBoard::LineCellsInOrder(b.Filled()));
        EXPECT_EQ(list, SquareLinesByHand(b, b.Filled()));
        const auto lines = SquareBoard::GetPossibleLines(b.Filled());
        EXPECT_EQ(lines.count, int(list.size()));
        EXPECT_EQ(lines.first, list.empty() ? -1 : list[0]);
    }
}

TEST(Fit, NoWrapAroundAtTheEdges) {
    // (0,0) (1,-1) (1,0): at column 0 the cell (r+1, -1) does not exist; its
    // index would be the last cell of row r.
    const GridSelectData& corner = Squares().Items[1].Selects[1];
    SquareBoard b;
    // Row 7 is left out because the piece would hang over the bottom edge there and be refused for
    // another reason.
    for (int r = 0; r < 7; ++r) EXPECT_FALSE(b.Collide(corner, SquareBoard::IndexOf(r, 0), true).ok);
    EXPECT_TRUE(b.Collide(corner, SquareBoard::IndexOf(0, 1), true).ok);
    const auto anchors = b.FitAnchors(corner);
    for (int r = 0; r < 8; ++r) EXPECT_FALSE(Bits::Has(anchors, SquareBoard::IndexOf(r, 0))) << r;
    EXPECT_FALSE(Bits::Has(anchors, SquareBoard::IndexOf(7, 3)));  // bottom edge
    // Column 0 and row 7 drop out, which leaves seven rows of seven anchors.
    EXPECT_EQ(Bits::Popcount(anchors), 7 * 7);

    // Three in a row at column 6 hangs over the right edge.
    const GridSelectData& bar = Squares().Items[3].Selects[1];
    // From column 6 the bar would need columns 6, 7 and 8, and the last is 7. It can start at
    // columns 0 to 5 in each of eight rows, which gives the 48 anchors below.
    EXPECT_FALSE(b.Collide(bar, SquareBoard::IndexOf(2, 6), true).ok);
    EXPECT_TRUE(b.Collide(bar, SquareBoard::IndexOf(2, 5), true).ok);
    EXPECT_EQ(Bits::Popcount(b.FitAnchors(bar)), 8 * 6);

    // The hexagon: (0,0) (1,-2) (1,-1) (1,0) near the left end of the array.
    const GridSelectData& strip = Triangles().Items[10].Selects[1];
    HexBoard h;
    EXPECT_FALSE(h.Collide(strip, HexBoard::IndexOf(3, 1), false).ok);  // (4,-1) is off the array
    EXPECT_TRUE(h.Collide(strip, HexBoard::IndexOf(3, 3), false).ok);
    // BombAnchors is static: it needs no board, since a bomb may cover filled and unplayable cells
    // and only has to stay inside the array.
    EXPECT_FALSE(Bits::Has(HexBoard::BombAnchors(strip), HexBoard::IndexOf(3, 1)));
    EXPECT_TRUE(Bits::Has(HexBoard::BombAnchors(strip), HexBoard::IndexOf(3, 3)));
}

// The bit-parallel anchor search against a cell-by-cell test at every anchor.
template <class Board>
void CheckAnchorsAgainstCollide(const BlocksItemData& items, int seed) {
    Quillon::Random rng{uint64_t(seed)};
    for (int i = 0; i < 40; ++i) {
        // The share of filled cells climbs from 10 to 88 percent, so both roomy and nearly full
        // boards are tried.
        const Board b = RandomBoard<Board>(rng, 10 + 2 * i);
        for (const GridSelectsData& piece : items.Items)
            for (const GridSelectData& o : piece.Selects) {
                const auto anchors = b.FitAnchors(o);
                const auto bomb = Board::BombAnchors(o);
                // The loop takes every cell of the array, unplayable ones too, so an anchor bit
                // set by mistake is caught as well as a missing one.
                for (int a = 0; a < Board::kCells; ++a) {
                    ASSERT_EQ(Bits::Has(anchors, a), b.Collide(o, a, true).ok) << "anchor " << a;
                    ASSERT_EQ(Bits::Has(bomb, a), b.Collide(o, a, false).ok) << "anchor " << a;
                }
            }
    }
}

TEST(Fit, AnchorsAgreeWithCellByCellTest) {
    CheckAnchorsAgainstCollide<SquareBoard>(Squares(), 1);
    CheckAnchorsAgainstCollide<HexBoard>(Triangles(), 2);
}

TEST(Fit, HintOnlyWithARotationHeld) {
    // Free: (5,3..5) and (7,0..2); only the bar lying flat fits, first at row 5.
    SquareBoard b;
    b.Fill(SquareBoard::PlayableMask(), GridColor::Red);
    b.Unfill(MaskOf<SquareBoard>({{5, 3}, {5, 4}, {5, 5}, {7, 0}, {7, 1}, {7, 2}}));
    const GridSelectsData& bar = Squares().Items[3];  // 0: standing, 1: lying

    // No column has three free cells in a run, so the standing bar fits nowhere. With a rotation
    // held the lying one is tried and reported as a hint, at the first of its two free places.
    const auto held = b.CanPlaceOnGrid(bar, 0, true);
    EXPECT_TRUE(held.fits);
    EXPECT_TRUE(held.hint);
    EXPECT_EQ(held.orientation, 1);
    EXPECT_EQ(held.anchor, SquareBoard::IndexOf(5, 3));
    EXPECT_EQ(held.cells, MaskOf<SquareBoard>({{5, 3}, {5, 4}, {5, 5}}));

    // Without a held rotation only the given orientation counts, although the lying bar would fit.
    EXPECT_FALSE(b.CanPlaceOnGrid(bar, 0, false).fits);

    const auto lying = b.CanPlaceOnGrid(bar, 1, false);
    EXPECT_TRUE(lying.fits);
    EXPECT_FALSE(lying.hint);
    // FitsAnywhere takes no current orientation: the lying bar alone is enough for a yes.
    EXPECT_TRUE(b.FitsAnywhere(bar));
    EXPECT_FALSE(b.FitsAnywhere(Squares().Items[8]));

    // The current orientation fitting is never hinted, even when an earlier one fits.
    SquareBoard empty;
    const auto current = empty.CanPlaceOnGrid(bar, 1, true);
    EXPECT_FALSE(current.hint);
    EXPECT_EQ(current.orientation, 1);
    EXPECT_EQ(current.anchor, 0);
    // The fit test changes nothing.
    EXPECT_EQ(b.Filled(), SquareBoard::PlayableMask() & ~MaskOf<SquareBoard>({{5, 3}, {5, 4}, {5, 5}, {7, 0}, {7, 1}, {7, 2}}));
}

TEST(Fit, HintOnlyWhenTheCurrentOrientationFitsNowhere) {
    // A piece with four orientations; each board leaves room for some of them only,
    // each in its own corner.
    const GridSelectsData* piece = nullptr;
    // Takes the first piece with four orientations, so the test does not depend on its place in
    // the catalogue.
    for (const GridSelectsData& p : Squares().Items)
        if (p.Selects.size() == 4) { piece = &p; break; }
    ASSERT_NE(piece, nullptr);
    // Orientation k gets corner k as its anchor, so the anchor of a result also tells which room
    // was used.
    const int corners[4] = {SquareBoard::IndexOf(0, 0), SquareBoard::IndexOf(0, 4), SquareBoard::IndexOf(4, 0), SquareBoard::IndexOf(4, 4)};
    struct Case {
        std::vector<int> room;  // orientations with a free spot
        int current;
        bool held;
        bool fits;
        bool hint;
        int orientation;
    };
    const Case cases[] = {
        {{0, 1, 2, 3}, 2, true, true, false, 2},  // the current one fits: no hint
        {{2}, 2, false, true, false, 2},
        {{1, 3}, 2, true, true, true, 1},  // others in index order
        {{3}, 2, true, true, true, 3},
        {{0}, 2, false, false, false, -1},  // no rotation held: no other orientation counts
        {{}, 0, true, false, false, -1},
    };
    for (const Case& c : cases) {
        SquareBoard b;
        b.Fill(SquareBoard::PlayableMask(), GridColor::Red);
        // The cells are worked out on an empty temporary board, because the full board would
        // refuse the placement. Opening just those cells makes room for orientation k.
        for (int k : c.room) b.Unfill(SquareBoard().Collide(piece->Selects[size_t(k)], corners[k], true).cells);
        const auto fit = b.CanPlaceOnGrid(*piece, c.current, c.held);
        SCOPED_TRACE(testing::Message() << "room for " << c.room.size() << ", current " << c.current << ", held " << c.held);
        EXPECT_EQ(fit.fits, c.fits);
        EXPECT_EQ(fit.hint, c.hint);
        // Without a fit only the two flags are checked; the -1 in the table is never compared.
        if (c.fits) {
            EXPECT_EQ(fit.orientation, c.orientation);
            EXPECT_EQ(fit.anchor, corners[c.orientation]);
        }
    }
}

TEST(Fit, TrianglesFitOnlyTheirOwnFacing) {
    HexBoard h;
    const auto up = h.FitAnchors(Triangles().Items[0].Selects[0]);
    const auto down = h.FitAnchors(Triangles().Items[1].Selects[0]);
    // Together the two single triangles can go on every playable cell, and no cell takes both:
    // each cell has exactly one facing.
    EXPECT_EQ(up | down, HexBoard::PlayableMask());
    EXPECT_EQ(up & down, HexBoard::Mask(0));
    for (int cell = 0; cell < HexBoard::kCells; ++cell) {
        if (!HexBoard::IsPlayable(cell)) continue;
        EXPECT_EQ(Bits::Has(up, cell), HexBoard::IsUpward(cell)) << cell;
    }
    // A filled cell refuses both.
    h.Fill(HexBoard::IndexOf(0, 3), GridColor::Red);
    EXPECT_FALSE(h.Collide(Triangles().Items[0].Selects[0], HexBoard::IndexOf(0, 3), true).ok);
    // A square-board piece cell never points up, so the square board refuses an upward cell.
    SquareBoard s;
    EXPECT_EQ(s.FitAnchors(Triangles().Items[0].Selects[0]), SquareBoard::Mask(0));
}

TEST(Bomb, EmptiesFilledCellsAndScoresItsCells) {
    SquareBoard b;
    b.Fill(MaskOf<SquareBoard>({{2, 2}, {3, 3}, {4, 4}, {0, 0}}), GridColor::Red);
    const auto p = b.Collide(Squares().BombItem.Selects[0], SquareBoard::IndexOf(2, 2), false);
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.bomb);
    const auto d = b.Drop(p, GridColor::Special);
    // A bomb scores each cell it covers, filled or not: nine points here, though only three of its
    // cells held anything. It leaves none of its own cells filled.
    EXPECT_EQ(d.piecePoints, 9);
    EXPECT_EQ(b.Filled(), MaskOf<SquareBoard>({{0, 0}}));

    // On the hexagon the bomb takes cells whatever their facing or playability.
    HexBoard h;
    const GridSelectData& hex = Triangles().BombItem.Selects[0];
    // Row 0 of the hexagon starts at column 3, so (0, 0) lies inside the array but is not
    // playable. Only the call with false accepts it, and all six cells still score.
    EXPECT_FALSE(h.Collide(hex, HexBoard::IndexOf(0, 0), true).ok);
    const auto q = h.Collide(hex, HexBoard::IndexOf(0, 0), false);
    ASSERT_TRUE(q.ok);
    EXPECT_EQ(h.Drop(q, GridColor::Special).piecePoints, 6);
    EXPECT_EQ(h.FilledCount(), 0);
}

TEST(Board, ResetAndGameOverCells) {
    HexBoard h;
    // Given out of order on purpose of the check below: FilledCells returns them by rising index,
    // whatever the order of filling.
    h.Fill(MaskOf<HexBoard>({{7, 3}, {0, 4}, {3, 0}}), GridColor::Pink);
    h.Fill(HexBoard::IndexOf(0, 0), GridColor::Pink);  // outside the hexagon: ignored
    EXPECT_EQ(Cells<HexBoard>(h.FilledCells()),
              (std::vector<int>{HexBoard::IndexOf(0, 4), HexBoard::IndexOf(3, 0), HexBoard::IndexOf(7, 3)}));
    h.Reset();
    EXPECT_EQ(h.FilledCount(), 0);
    EXPECT_EQ(h.ColorOf(HexBoard::IndexOf(0, 4)), GridColor::Pink);  // an emptied cell keeps its colour
}

TEST(HexGeometry, PlayableCellsRowsAndFacing) {
    EXPECT_EQ(HexBoard::PlayableCount(), 96);
    const int rowCounts[] = {9, 11, 13, 15, 15, 13, 11, 9};
    for (int r = 0; r < 8; ++r) {
        int n = 0, first = -1, last = -1;
        for (int c = 0; c < 15; ++c)
            if (HexBoard::IsPlayable(HexBoard::IndexOf(r, c))) {
                ++n;
                if (first < 0) first = c;
                last = c;
            }
        EXPECT_EQ(n, rowCounts[r]) << r;
        // The span from first to last equals the count only if there is no gap between them. The
        // line walks rely on this, as they end at the first cell outside.
        EXPECT_EQ(last - first + 1, n) << r;  // one run per row
        // Upper rows start and end with an upward triangle, lower rows with a downward one.
        EXPECT_EQ(HexBoard::IsUpward(HexBoard::IndexOf(r, first)), r < 4) << r;
        EXPECT_EQ(HexBoard::IsUpward(HexBoard::IndexOf(r, last)), r < 4) << r;
    }
    for (int c = 0; c < 15; ++c) {
        const int cell = HexBoard::IndexOf(0, c);
        if (HexBoard::IsPlayable(cell)) {
            EXPECT_EQ(HexBoard::IsUpward(cell), c % 2 == 1) << c;
        }
    }
    EXPECT_TRUE(CheckPlayable(4, 0, 4, 15));
    // Row 0 runs from column 3 to column 11, so 2 and 12 are the nearest cells outside, while row
    // 4 reaches column 0.
    EXPECT_FALSE(CheckPlayable(0, 2, 4, 15));
    EXPECT_TRUE(CheckPlayable(0, 11, 4, 15));
    EXPECT_FALSE(CheckPlayable(0, 12, 4, 15));
}

TEST(HexGeometry, StartLists) {
    using G = HexaGeometry;
    auto list = [](int i) {
        std::vector<std::pair<int, int>> out;
        // The cell arrays have a fixed size and only the first count entries belong to the list.
        for (int k = 0; k < G::kStarts[size_t(i)].count; ++k)
            out.emplace_back(G::kStarts[size_t(i)].cells[size_t(k)].row, G::kStarts[size_t(i)].cells[size_t(k)].col);
        return out;
    };
    using V = std::vector<std::pair<int, int>>;
    // One start per row, eight in all. Each of the two diagonal directions also has eight, split
    // over two lists of four: lists 1 and 2, then 3 and 4.
    EXPECT_EQ(list(0), (V{{0, 3}, {1, 2}, {2, 1}, {3, 0}, {4, 0}, {5, 1}, {6, 2}, {7, 3}}));
    EXPECT_EQ(list(1), (V{{0, 4}, {0, 6}, {0, 8}, {0, 10}}));
    EXPECT_EQ(list(2), (V{{0, 11}, {1, 12}, {2, 13}, {3, 14}}));
    // The same cells as list 1, but walked in another direction, so they give different lines.
    EXPECT_EQ(list(3), (V{{0, 4}, {0, 6}, {0, 8}, {0, 10}}));
    EXPECT_EQ(list(4), (V{{0, 3}, {1, 2}, {2, 1}, {3, 0}}));
    EXPECT_EQ(DirectionFromName("diagonalDownRight"), LineDirection::DiagonalDownRight);
    EXPECT_EQ(DirectionFromName("sideways"), LineDirection::None);
    EXPECT_EQ(GetNextGrid(2, 3, 1, LineDirection::None), (GridPos{2, 3}));
}

TEST(HexLines, FullBoardHas24LinesOfAllCells) {
    const auto all = HexBoard::PlayableMask();
    const auto lines = HexBoard::GetPossibleLines(all);
    EXPECT_EQ(lines.lines, 24);
    // Each cell lies on three lines, so the line lengths add up to 288, but count takes every cell
    // once.
    EXPECT_EQ(lines.count, 96);
    EXPECT_EQ(lines.cells, all);
    EXPECT_EQ(lines.first, HexBoard::IndexOf(0, 3));
    EXPECT_EQ(HexBoard::kT.lineCount, 24);
    int perAxis[3] = {0, 0, 0};
    for (int i = 0; i < HexBoard::kT.lineCount; ++i) {
        const auto& line = HexBoard::kT.lines[size_t(i)];
        EXPECT_GE(line.count, 9);
        EXPECT_LE(line.count, 15);
        perAxis[i < 8 ? 0 : i < 16 ? 1 : 2]++;
    }
    EXPECT_EQ(perAxis[0], 8);
    EXPECT_EQ(perAxis[1], 8);
    EXPECT_EQ(perAxis[2], 8);

    // The walk from {0,4} down and to the left, ending off the left edge.
    const auto& walk = HexBoard::kT.lines[8];
    const std::vector<int> expected = {HexBoard::IndexOf(0, 4), HexBoard::IndexOf(0, 3), HexBoard::IndexOf(1, 3),
                                       HexBoard::IndexOf(1, 2), HexBoard::IndexOf(2, 2), HexBoard::IndexOf(2, 1),
                                       HexBoard::IndexOf(3, 1), HexBoard::IndexOf(3, 0), HexBoard::IndexOf(4, 0)};
    EXPECT_EQ(std::vector<int>(walk.cells.begin(), walk.cells.begin() + walk.count), expected);
    EXPECT_EQ(HexBoard::GetPossibleLines(0).lines, 0);
}

TEST(HexLines, OneEmptyCellRemovesExactlyItsThreeLines) {
    const auto all = HexBoard::PlayableMask();
    for (int cell = 0; cell < HexBoard::kCells; ++cell) {
        if (!HexBoard::IsPlayable(cell)) continue;
        const auto without = all & ~Bits::One<HexBoard::Mask>(cell);
        const auto lines = HexBoard::GetPossibleLines(without);
        // 24 lines less the three through the empty cell.
        ASSERT_EQ(lines.lines, 21) << cell;
        int through = 0;
        HexBoard::Mask crossing = 0;
        for (int i = 0; i < HexBoard::kT.lineCount; ++i)
            if (Bits::Has(HexBoard::kT.lines[size_t(i)].mask, cell)) {
                ++through;
                crossing |= HexBoard::kT.lines[size_t(i)].mask;
            }
        EXPECT_EQ(through, 3) << cell;
        EXPECT_FALSE(Bits::Has(lines.cells, cell));
        // Every cell off the three lines is still cleared.
        EXPECT_EQ(lines.cells | crossing, all) << cell;
    }
}

TEST(HexLines, MatchTheStepByStepWalk) {
    Quillon::Random rng(23);
    for (int i = 0; i < 400; ++i) {
        // From 80 to 99 percent, denser than for the square board, because these lines have 9 to
        // 15 cells and fill up less often.
        const HexBoard b = RandomBoard<HexBoard>(rng, 80 + (i % 20));
        int lineCount = 0;
        const auto byHand = HexLinesByHand(b.Filled(), &lineCount);
        EXPECT_EQ(Cells<HexBoard>(HexBoard::LineCellsInOrder(b.Filled())), byHand);
        const auto lines = HexBoard::GetPossibleLines(b.Filled());
        // Compared on its own because the cell list cannot show it: a line whose cells were all
        // listed before adds nothing to the list.
        EXPECT_EQ(lines.lines, lineCount);
        EXPECT_EQ(lines.first, byHand.empty() ? -1 : byHand[0]);
    }
}

TEST(HexLines, DropClearsCompleteLines) {
    // Row 0 (9 cells) completed by an upward triangle at its right end.
    HexBoard h;
    // Columns 3 to 10 leave just column 11 open in the row. In row 0 odd columns point up, so the
    // single upward triangle fits there.
    for (int c = 3; c <= 10; ++c) h.Fill(HexBoard::IndexOf(0, c), GridColor::Red);
    const auto p = h.Collide(Triangles().Items[0].Selects[0], HexBoard::IndexOf(0, 11), true);
    ASSERT_TRUE(p.ok);
    const auto d = h.Drop(p, GridColor::Red);
    EXPECT_EQ(d.cleared.lines, 1);
    EXPECT_EQ(d.cleared.count, 9);
    // Nine cells can be cleared on the hexagon but not on the square board, where one line gives 8
    // and two give at least 15.
    EXPECT_EQ(d.linePoints, LinePoints(9));
    EXPECT_EQ(d.cleared.first, HexBoard::IndexOf(0, 3));
    EXPECT_EQ(h.FilledCount(), 0);
}
