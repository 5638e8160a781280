/*
 * Pins the piece tables of the square and triangle catalogues: how many orientations and cells an
 * entry has, its level, and for chosen entries the exact cells. InitData fills a catalogue, and
 * CellsOf then turns an orientation into plain tuples that can be compared and printed. Cells are
 * relative to the first one, which sits at row 0, column 0. The position of an entry in Items is
 * also its IndexShape, so reordering a table changes the shape ids. The small value types behind
 * the tables are checked first.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "game/blocks/rules/Pieces.h"

using namespace Fernwick::Blocks;

namespace {

using Cells = std::vector<std::tuple<int, int, int>>;  // (R, C, upward)

// IsEqual ignores which way a cell faces, so the tests compare these tuples, which include it. The
// comparison also depends on the order of the cells.
Cells CellsOf(const GridSelectData& o) {
    Cells out;
    for (const GridItemData& c : o.Cells) out.emplace_back(c.R, c.C, c.isYScale ? 1 : 0);
    return out;
}

template <class Catalogue>
Catalogue Filled() {
    Catalogue c;
    // The seed is set before InitData so that whatever InitData draws from Rng is the same on each
    // run.
    c.Rng.Seed(5);
    c.InitData();
    return c;
}

}  // namespace

TEST(GridItemData, EqualityIndexerAndText) {
    // Two cells are equal when row and column match; the facing flag does not count.
    EXPECT_TRUE(GridItemData(2, 3, true).IsEqual(GridItemData(2, 3, false)));
    EXPECT_FALSE(GridItemData(2, 3).IsEqual(GridItemData(3, 2)));
    GridItemData d(4, 7);
    EXPECT_EQ(d[0], 4);
    // Index 0 is the row, while 1 and even 5 reach the column. The indexer returns a reference, so
    // the assignments below write into the cell.
    EXPECT_EQ(d[5], 7);
    d[0] = 1;
    d[1] = -2;
    EXPECT_EQ(d.R, 1);
    EXPECT_EQ(d.C, -2);
    EXPECT_EQ(d.ToString(), "r=1,c=-2");
}

TEST(GridSelectsData, MaxCountLevelAndColour) {
    Quillon::Random rng(3);
    // The orientations have 3, 4 and 4 cells, so the largest count is 4. A piece without
    // orientations gives 0, and the orientation after the last, index 2, wraps round to 0.
    GridSelectsData piece({GridSelectData({{0, 0}, {0, 1}, {0, 2}}), GridSelectData({{0, 0}, {1, 0}, {2, 0}, {3, 0}}),
                           GridSelectData({{0, 0}, {0, 1}, {1, 0}, {1, 1}})},
                          7, rng);
    EXPECT_EQ(piece.GetMaxCount(), 4);
    EXPECT_EQ(piece.HardestLevel, 0);
    EXPECT_EQ(piece.IndexShape, 7);
    EXPECT_EQ(GridSelectsData().GetMaxCount(), 0);
    EXPECT_EQ(piece.NextOrientation(2), 0);

    // Colours without a given one cover all ten values.
    std::set<GridColor> seen;
    // With ten colours, 500 draws leave practically no chance of missing one, and the seed fixes
    // the outcome.
    for (int i = 0; i < 500; ++i) seen.insert(GridSelectsData::RandomColor(rng));
    EXPECT_EQ(seen.size(), size_t(kGridColorCount));
}

TEST(SquareCatalogue, CountsLevelsAndOrientations) {
    const auto c = Filled<BlocksFlowersItemData>();
    ASSERT_EQ(c.Items.size(), 9u);
    // The three arrays run in step with Items: entry 4, for example, has 4 orientations of 4 cells
    // each and level 2.
    const int orientations[] = {1, 4, 4, 2, 4, 4, 2, 2, 1};
    const int cells[] = {1, 3, 4, 3, 4, 4, 4, 4, 9};
    const int levels[] = {0, 1, 1, 0, 2, 2, 2, 2, 2};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const GridSelectsData& p = c.Items[size_t(i)];
        EXPECT_EQ(p.IndexShape, i);
        EXPECT_EQ(p.HardestLevel, levels[i]);
        ASSERT_EQ(int(p.Selects.size()), orientations[i]);
        for (const GridSelectData& o : p.Selects) {
            EXPECT_EQ(int(o.Cells.size()), cells[i]);
            ASSERT_FALSE(o.Cells.empty());
            // The first cell is the anchor and lies in the piece's top row, so no row is negative.
            // Columns may be, as in (1, -1), so code that places a piece must allow for cells to
            // the left of the anchor.
            EXPECT_EQ(o.Cells[0].R, 0);
            EXPECT_EQ(o.Cells[0].C, 0);
            for (const GridItemData& cell : o.Cells) {
                EXPECT_GE(cell.R, 0);
                EXPECT_FALSE(cell.isYScale);
            }
        }
    }
    EXPECT_EQ(c.HighestLevel(), 2);
    // The bomb is held apart from Items and carries index 99, outside the range of entry
    // positions. It has the cells of the last entry, the one with nine.
    EXPECT_EQ(c.BombItem.IndexShape, 99);
    EXPECT_EQ(c.BombItem.HardestLevel, 0);
    ASSERT_EQ(c.BombItem.Selects.size(), 1u);
    EXPECT_EQ(CellsOf(c.BombItem.Selects[0]), CellsOf(c.Items[8].Selects[0]));
}

TEST(SquareCatalogue, ExactEntries) {
    const auto c = Filled<BlocksFlowersItemData>();
    struct Case {
        int entry, orientation;
        Cells cells;
        float ox, oy;
    };
    // A row holds entry, orientation, cells and offset. Entry 1, orientation 1 is the anchor plus
    // two cells in row 1, at columns -1 and 0, with offset (0.5, 0).
    const Case cases[] = {
        {0, 0, {{0, 0, 0}}, 1.0f, 1.0f},
        {1, 1, {{0, 0, 0}, {1, -1, 0}, {1, 0, 0}}, 0.5f, 0.0f},
        {2, 0, {{0, 0, 0}, {1, -1, 0}, {1, 0, 0}, {1, 1, 0}}, 1.0f, 0.0f},
        {2, 1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 0.5f, 0.0f},
        {4, 3, {{0, 0, 0}, {1, 0, 0}, {2, -1, 0}, {2, 0, 0}}, 0.5f, 0.0f},
        {5, 0, {{0, 0, 0}, {1, -2, 0}, {1, -1, 0}, {1, 0, 0}}, 1.5f, 0.0f},
        {6, 1, {{0, 0, 0}, {1, -1, 0}, {1, 0, 0}, {2, -1, 0}}, 1.0f, 0.0f},
        {7, 0, {{0, 0, 0}, {0, 1, 0}, {1, -1, 0}, {1, 0, 0}}, 1.0f, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << k.entry << " orientation " << k.orientation);
        const GridSelectData& o = c.Items[size_t(k.entry)].Selects[size_t(k.orientation)];
        EXPECT_EQ(CellsOf(o), k.cells);
        EXPECT_FLOAT_EQ(o.Offset.x, k.ox);
        EXPECT_FLOAT_EQ(o.Offset.y, k.oy);
    }
}

TEST(TriangleCatalogue, CountsLevelsAndOrientations) {
    const auto c = Filled<BlocksHexaItemData>();
    ASSERT_EQ(c.Items.size(), 20u);
    const int orientations[] = {2, 2, 3, 3, 3, 6, 6, 6, 6, 6, 6, 6, 2, 6, 2, 3, 3, 3, 3, 1};
    const int cells[] = {1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 6};
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const GridSelectsData& p = c.Items[size_t(i)];
        EXPECT_EQ(p.IndexShape, i);
        EXPECT_EQ(p.HardestLevel, 0);
        ASSERT_EQ(int(p.Selects.size()), orientations[i]);
        // In the facing check below, 64 is even and so leaves the parity alone, but it keeps the
        // sum positive: in C++ a negative odd number % 2 is -1, which would not equal 1.
        for (const GridSelectData& o : p.Selects) {
            EXPECT_EQ(int(o.Cells.size()), cells[i]);
            EXPECT_EQ(o.Cells[0].R, 0);
            EXPECT_EQ(o.Cells[0].C, 0);
            EXPECT_FLOAT_EQ(o.Offset.x, 0.0f);
            EXPECT_FLOAT_EQ(o.Offset.y, 0.0f);
            // On the board facing flips with every step in row or column; a piece
            // must agree, or it could never be placed.
            for (const GridItemData& cell : o.Cells)
                EXPECT_EQ(cell.isYScale, (int(o.Cells[0].isYScale) + cell.R + cell.C + 64) % 2 == 1);
        }
    }
    // With level 0 throughout, the dealer's window has nothing to widen to.
    EXPECT_EQ(c.HighestLevel(), 0);
    EXPECT_EQ(c.BombItem.IndexShape, 99);
    ASSERT_EQ(c.BombItem.Selects.size(), 1u);
    EXPECT_EQ(CellsOf(c.BombItem.Selects[0]), CellsOf(c.Items[19].Selects[0]));
}

TEST(TriangleCatalogue, ExactEntries) {
    const auto c = Filled<BlocksHexaItemData>();
    struct Case {
        int entry, orientation;
        Cells cells;
    };
    // The third number is the facing, 1 for upward. In entry 10, orientation 1 the anchor faces
    // up, and the cell at (1, -2) gives 1 + 1 - 2 + 64 = 64, which is even, so it faces down.
    const Case cases[] = {
        {0, 0, {{0, 0, 1}}},
        {1, 0, {{0, 0, 0}}},
        {2, 1, {{0, 0, 1}, {1, 0, 0}}},
        {5, 5, {{0, 0, 1}, {1, -1, 1}, {1, 0, 0}}},
        {9, 0, {{0, 0, 1}, {1, -1, 1}, {1, 0, 0}}},
        {10, 1, {{0, 0, 1}, {1, -2, 0}, {1, -1, 1}, {1, 0, 0}}},
        {13, 2, {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}}},
        {15, 2, {{0, 0, 1}, {1, -1, 1}, {1, 0, 0}, {2, -1, 0}}},
        {18, 2, {{0, 0, 1}, {1, 0, 0}, {1, 1, 1}, {2, 1, 0}}},
        {19, 0, {{0, 0, 1}, {0, 1, 0}, {0, 2, 1}, {1, 0, 0}, {1, 1, 1}, {1, 2, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << k.entry << " orientation " << k.orientation);
        EXPECT_EQ(CellsOf(c.Items[size_t(k.entry)].Selects[size_t(k.orientation)]), k.cells);
    }
    // Entries that list one set of orientations from another start.
    EXPECT_EQ(CellsOf(c.Items[6].Selects[0]), CellsOf(c.Items[5].Selects[3]));
    // Entry 17 begins with the third orientation of entry 16, so an orientation number means
    // something only together with its entry.
    EXPECT_EQ(CellsOf(c.Items[17].Selects[0]), CellsOf(c.Items[16].Selects[2]));
}

TEST(Catalogues, InitDataTwiceGivesEqualTables) {
    BlocksHexaItemData c;
    c.InitData();
    // This is a copy, so the second InitData cannot change it.
    const auto first = c.Items;
    c.InitData();
    // An InitData that appended without clearing would leave 40 entries here instead of 20. The
    // sizes are asserted first because the loops index both tables.
    ASSERT_EQ(c.Items.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(c.Items[i].Selects.size(), first[i].Selects.size());
        for (size_t k = 0; k < first[i].Selects.size(); ++k)
            EXPECT_EQ(CellsOf(c.Items[i].Selects[k]), CellsOf(first[i].Selects[k]));
    }
}
