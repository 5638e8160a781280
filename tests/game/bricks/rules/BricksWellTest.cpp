/*
 * Checks the rules of the bricks well: which rows break and what they score, how a brick that lost
 * cells shrinks, where a form fits, how far bricks fall and how far they can slide. Most tests
 * build their well through WellRig, which fills a pool record and then lets Place write the
 * brick's number into the cells. Break clears cells and reports the bricks it hit; ChangeForm then
 * has to be called for a hit brick to turn its remains into a smaller form or return it to the
 * pool. Gravity is checked on a small stack worked out by hand and against a slow reference pass
 * on random wells.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/generic/Random.h"

#include "game/bricks/rules/BricksWell.h"

using namespace Fernwick::Blocks;

namespace {

// A well with bricks 0, 1, ... placed from (form, row, column) records.
struct WellRig {
    BricksWell well;
    // A brick's number is its position in the list, so tests can name bricks 0, 1 and so on.
    // Nothing here asks Fits first: the records must lie inside the well and must not overlap.
    explicit WellRig(std::initializer_list<SpawnData> bricks) {
        well.Reset();
        int i = 0;
        for (const SpawnData& s : bricks) {
            BrickRecord& b = well.Brick(i);
            // Place gets only the index, so the record has to hold its form and origin before the
            // call.
            b.inGrid = true;
            b.SetForm(s.indexForm);
            b.startY = int8_t(s.startY);
            b.startX = int8_t(s.startX);
            well.Place(i++);
        }
    }
    // Fills the rest of the row with single cells from brick index `from` on.
    int FillRow(int row, int from) {
        for (int x = 0; x < kWellCols; ++x) {
            // Cells already taken stay as they are, which keeps a brick spanning two rows whole.
            // With a square on columns 3 and 4, six singles are added and the result is from + 6,
            // the next unused index.
            if (well.Cell(row, x) >= 0) continue;
            BrickRecord& b = well.Brick(from);
            b.inGrid = true;
            b.SetForm(0);
            b.startY = int8_t(row);
            b.startX = int8_t(x);
            well.Place(from++);
        }
        return from;
    }
    void BreakRows(std::vector<int8_t> rows, bool force, BreakResult& out) { well.Break(rows, force, out); }
};

}  // namespace

TEST(BricksForms, TableShapes) {
    EXPECT_EQ(kBrickForms.size(), 16u);
    // No form is larger than two rows by four columns, counted from its origin.
    for (const BrickForm& f : kBrickForms) {
        EXPECT_LE(f.maxR, 1);
        EXPECT_LE(f.maxC, 3);
    }
    // Forms 2, 12 and 15 have an empty origin.
    for (int f : {2, 12, 15}) EXPECT_EQ(kBrickForms[size_t(f)].rowBits[0] & 1, 0) << f;
    BricksFallItemData items;
    items.InitData();
    ASSERT_EQ(items.Items.size(), 16u);
    // Only filled cells are listed, so the first cell of form 12 is in column 1, not in its empty
    // origin.
    EXPECT_EQ(items.Items[12].Selects[0].Cells[0].C, 1);
    EXPECT_EQ(items.Items[8].Selects[0].Cells.size(), 4u);
}

// ChangeForm after losing rows: form and origin left, or back to the pool.
TEST(BricksWell, ChangeFormAfterLosingRows) {
    struct Case {
        const char* what;
        SpawnData brick;
        std::vector<int8_t> rows;
        int form;  // -1: back in the pool
        int y, x;
    };
    // The origin can move sideways as well as down. The T with its stem down covers (4,2) to (4,4)
    // and (5,3); without row 4 only (5,3) is left, so it becomes a single cell with its origin in
    // column 3 instead of 2.
    const Case cases[] = {
        {"T stem down loses its upper row", {13, 4, 2}, {4}, 0, 5, 3},
        {"T stem down loses its lower row", {13, 4, 2}, {5}, 7, 4, 2},
        {"T stem up loses its upper row", {12, 4, 2}, {4}, 7, 5, 2},
        {"square loses its upper row", {9, 4, 2}, {4}, 5, 5, 2},
        {"square loses its lower row", {9, 4, 2}, {5}, 5, 4, 2},
        {"vertical pair loses one cell", {6, 4, 2}, {5}, 0, 4, 2},
        {"skew loses its upper row", {15, 4, 2}, {4}, 5, 5, 2},
        {"corner with an empty origin loses its lower row", {2, 4, 2}, {5}, 0, 4, 3},
        {"square loses both rows", {9, 4, 2}, {4, 5}, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WellRig rig{c.brick};
        BreakResult out;
        // Forced, because one brick alone never fills a row.
        rig.BreakRows(c.rows, true, out);
        ASSERT_EQ(out.broken.count, 1);
        const bool kept = rig.well.ChangeForm(0);
        const BrickRecord& b = rig.well.Brick(0);
        if (c.form < 0) {
            EXPECT_FALSE(kept);
            EXPECT_FALSE(b.inGrid);
            EXPECT_EQ(b.form, -1);
            // A brick back in the pool has no origin or mapping to compare; y and x of that case
            // are only fillers.
            continue;
        }
        EXPECT_TRUE(kept);
        EXPECT_EQ(b.form, c.form);
        EXPECT_EQ(b.startY, c.y);
        EXPECT_EQ(b.startX, c.x);
        // The mapping points at the cells still holding the brick.
        const BrickForm& f = kBrickForms[size_t(c.form)];
        ASSERT_EQ(b.mappingCount, f.count);
        for (const InGridData& m : b.Mapping()) {
            EXPECT_EQ(m.m_gridY, c.y + m.m_row);
            EXPECT_EQ(m.m_gridX, c.x + m.m_col);
            EXPECT_EQ(rig.well.Cell(m.m_gridY, m.m_gridX), 0);
        }
    }
}

TEST(BricksWell, TwoFullRowsScoreSixteenAndListASpanningBrickOnce) {
    // FillRow adds bricks 1 to 6 in row 10 and 7 to 12 in row 11, so next ends at 13.
    WellRig rig{{9, 10, 3}};  // a square across rows 10 and 11
    int next = rig.FillRow(10, 1);
    next = rig.FillRow(11, next);
    BreakResult out;
    // All twelve rows are offered, but only the two full ones may break, at 8 points each.
    rig.BreakRows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, false, out);
    EXPECT_EQ(out.rows.count, 2);
    EXPECT_EQ(out.score, 16);
    int squareListed = 0;
    for (int8_t b : out.broken.View()) squareListed += b == 0 ? 1 : 0;
    EXPECT_EQ(squareListed, 1);
    // The square plus the singles: 1 + 12 = 13 different bricks.
    EXPECT_EQ(out.broken.count, 1 + (next - 1));
    // The first index counts broken rows, not well rows, and the brick number stays readable after
    // the cells were cleared.
    EXPECT_EQ(out.brickAt[0][3], 0);
    EXPECT_FALSE(rig.well.ChangeForm(0));
    EXPECT_EQ(rig.well.RowBits(10), 0);
    EXPECT_EQ(rig.well.RowBits(11), 0);
}

TEST(BricksWell, RowsBreakOnlyWhenFullUnlessForced) {
    WellRig rig{{7, 11, 0}, {7, 11, 3}};  // row 11 with column 6 and 7 empty
    BreakResult out;
    rig.BreakRows({11}, false, out);
    EXPECT_EQ(out.rows.count, 0);
    EXPECT_EQ(out.score, 0);
    rig.BreakRows({11}, true, out);
    EXPECT_EQ(out.rows.count, 1);
    EXPECT_EQ(out.score, 8);
    EXPECT_EQ(out.broken.count, 2);
}

TEST(BricksWell, ForcedContinueRowsScoreThirtyTwoOnlyWhenABrickWasHit) {
    const std::vector<int8_t> rows = {5, 6, 7, 8};
    WellRig hit{{0, 7, 4}};
    BreakResult out;
    hit.BreakRows(rows, true, out);
    EXPECT_EQ(out.rows.count, 4);
    // Each forced row counts 8 even when it is empty: only row 7 holds a cell here, yet 4 * 8 =
    // 32.
    EXPECT_EQ(out.score, 32);
    WellRig empty{{5, 11, 0}};
    // The result still holds the 32 points of the first well, so the zeros below also show that
    // Break starts its result afresh.
    empty.BreakRows(rows, true, out);
    EXPECT_EQ(out.broken.count, 0);
    EXPECT_EQ(out.score, 0);
    EXPECT_EQ(empty.well.Cell(11, 0), 0);
}

TEST(BricksWell, FitTestOfAFormWithAnEmptyOrigin) {
    WellRig rig{{0, 0, 0}};  // a single cell on (0, 0)
    // Form 2 is (0,1) (1,0) (1,1): at column -1 cell (1,0) lands outside.
    EXPECT_FALSE(rig.well.Fits(2, 0, -1));
    // At column 0 its empty origin does not care that (0, 0) is taken.
    EXPECT_TRUE(rig.well.Fits(2, 0, 0));
    EXPECT_FALSE(rig.well.Fits(2, 0, 7));      // (0, 8) is outside
    EXPECT_FALSE(rig.well.Fits(6, 11, 3));     // the pair's lower cell is below the well
    EXPECT_FALSE(rig.well.Fits(0, 0, 0));
    // The last argument names the brick whose cells count as free.
    EXPECT_TRUE(rig.well.Fits(0, 0, 0, 0));    // its own cells do not block a brick
}

TEST(BricksWell, StackedBricksFallInOnePassLowerFirst) {
    WellRig rig{{6, 2, 3}, {5, 1, 3}};  // a vertical pair with a pair on top
    GravityResult g;
    rig.well.Gravity(g);
    // The vertical pair lands on rows 10 and 11, so its origin is 10. The upper pair then stops at
    // row 9, held up by column 3 alone. Taken in the other order, it would still be blocked when
    // its turn came.
    ASSERT_EQ(g.count, 2);
    EXPECT_EQ(g.moves[0].brick, 0);
    EXPECT_EQ(g.moves[0].toY, 10);
    EXPECT_EQ(g.moves[1].brick, 1);
    EXPECT_EQ(g.moves[1].fromY, 1);
    EXPECT_EQ(g.moves[1].toY, 9);
    EXPECT_EQ(rig.well.Cell(11, 3), 0);
    EXPECT_EQ(rig.well.Cell(9, 4), 1);
    // A second pass finds nothing to move.
    rig.well.Gravity(g);
    EXPECT_EQ(g.count, 0);
}

TEST(BricksWell, ReachStopsAtTheFirstBlockedColumn) {
    WellRig rig{{5, 11, 3}, {0, 11, 1}, {0, 11, 6}};
    // Reach is given as the origin's column. The pair on columns 3 and 4 can move left to 2, next
    // to the single on 1, and right to 4, where its second cell is on 5, next to the single on 6.
    EXPECT_EQ(rig.well.ReachLeft(0), 2);
    EXPECT_EQ(rig.well.ReachRight(0), 4);
    WellRig dead{{0, 11, 3}, {0, 11, 2}, {0, 11, 4}};
    // With both neighbours taken, the answer is the brick's own column.
    EXPECT_EQ(dead.well.ReachLeft(0), 3);
    EXPECT_EQ(dead.well.ReachRight(0), 3);
}

namespace {

// The gravity pass exactly as the rules write it: take the brick out, try each
// lower row, put it back; restart from the first entry after every fall.
void ReferenceGravity(BricksWell& w, GravityResult& out) {
    out.count = 0;
    std::vector<int> order;
    for (int y = kWellRows - 1; y >= 0; --y)
        for (int x = 0; x < kWellCols; ++x) {
            const int b = w.Cell(y, x);
            // A brick is entered at the first of its cells met from the bottom row up and from
            // left to right; its other cells are skipped.
            if (b >= 0 && std::find(order.begin(), order.end(), b) == order.end()) order.push_back(b);
        }
    std::vector<bool> done(order.size(), false);
    for (size_t index = 0; index < order.size();) {
        if (done[index]) {
            ++index;
            continue;
        }
        const int b = order[index];
        BrickRecord& brick = w.Brick(b);
        // Its own cells would make Fits fail for a brick two rows high, so it leaves the well
        // during the search.
        w.Remove(b);
        int y = brick.startY;
        while (y + 1 <= kWellRows - 1 && w.Fits(brick.form, y + 1, brick.startX)) ++y;
        if (y == brick.startY) {
            w.Place(b);
            ++index;
            continue;
        }
        // The move has to be recorded before startY is overwritten, since it carries the old row.
        out.moves[size_t(out.count++)] = GravityMove{int8_t(b), brick.startY, int8_t(y)};
        brick.startY = int8_t(y);
        w.Place(b);
        done[index] = true;
        // The fall may have made room for a brick earlier in the order that was blocked before.
        // The loop still ends, because each restart marks one more brick as done and done bricks
        // are not moved again.
        index = 0;
    }
}

}  // namespace

TEST(BricksWell, GravityMatchesTheLiteralPassOnRandomWells) {
    Quillon::Random rng(17);
    for (int trial = 0; trial < 3000; ++trial) {
        BricksWell w;
        w.Reset();
        // Bricks dropped anywhere they fit, floating or not.
        int next = 0;
        for (int tries = 0; tries < 60 && next < kBrickPoolSize; ++tries) {
            const int form = rng.Range(0, kBrickFormCount);
            const int y = rng.Range(0, kWellRows), x = rng.Range(0, kWellCols);
            // A miss uses up a try but no pool index, so the bricks in the well are numbered
            // without gaps.
            if (!w.Fits(form, y, x)) continue;
            BrickRecord& b = w.Brick(next);
            b.inGrid = true;
            b.SetForm(form);
            b.startY = int8_t(y);
            b.startX = int8_t(x);
            w.Place(next++);
        }
        // Copied before Gravity runs, so both passes start from the same well.
        BricksWell reference = w;
        GravityResult fast, slow;
        w.Gravity(fast);
        ReferenceGravity(reference, slow);
        // The loop below indexes both lists up to this count, so a difference has to stop the test
        // here.
        ASSERT_EQ(fast.count, slow.count) << trial;
        for (int i = 0; i < fast.count; ++i) {
            EXPECT_EQ(fast.moves[size_t(i)].brick, slow.moves[size_t(i)].brick) << trial;
            EXPECT_EQ(fast.moves[size_t(i)].toY, slow.moves[size_t(i)].toY) << trial;
        }
        for (int r = 0; r < kWellRows; ++r)
            for (int c = 0; c < kWellCols; ++c) ASSERT_EQ(w.Cell(r, c), reference.Cell(r, c)) << trial;
    }
}
