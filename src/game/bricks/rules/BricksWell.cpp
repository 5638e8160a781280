/*
 * Keeps three views of the well in step: the brick index in each cell, an occupancy byte per row,
 * and each brick's mapping from form cells to well cells. Place and Remove update all three, while
 * the fit tests read only the row bytes and the bricks. Break clears cells but leaves the bricks
 * it hit with their old forms, so ChangeForm has to run on each of them before Gravity, whose fall
 * test works from the form.
 */
#include "game/bricks/rules/BricksWell.h"

namespace Fernwick::Blocks {

bool BrickList::Contains(int b) const {
    for (int i = 0; i < count; ++i)
        if (items[size_t(i)] == b) return true;
    return false;
}

bool BrickList::Remove(int b) {
    for (int i = 0; i < count; ++i) {
        if (items[size_t(i)] != b) continue;
        for (int j = i + 1; j < count; ++j) items[size_t(j - 1)] = items[size_t(j)];
        --count;
        return true;
    }
    return false;
}

void BrickRecord::Reset() {
    ResetForm();
    inGrid = false;
    candidate = false;
}

// Leaves the origin, colour and flags alone, so ChangeForm can swap the form of a brick that stays
// in the well.
void BrickRecord::ResetForm() {
    maxR = maxC = -1;
    form = -1;
    mappingCount = 0;
}

void BrickRecord::SetForm(int f) {
    form = int8_t(f);
    mappingCount = 0;
    maxR = maxC = -1;
    const BrickForm& bf = kBrickForms[size_t(f)];
    for (int i = 0; i < bf.count; ++i) {
        const BrickCell c = bf.cells[size_t(i)];
        if (c.R > maxR) maxR = c.R;
        if (c.C > maxC) maxC = c.C;
        mapping[size_t(mappingCount++)] = InGridData{c.R, c.C, -1, -1};
    }
}

void BrickRecord::PlaceGridMapping(int row, int col, int gridY, int gridX) {
    for (int i = 0; i < mappingCount; ++i) {
        InGridData& m = mapping[size_t(i)];
        if (m.m_row == row && m.m_col == col) {
            m.m_gridY = int8_t(gridY);
            m.m_gridX = int8_t(gridX);
            return;
        }
    }
}

// Clears only the record's side; the well's cells and row bytes must be emptied by the caller, as
// Remove does first.
void BrickRecord::RemoveFromGrid() {
    for (int i = 0; i < mappingCount; ++i) mapping[size_t(i)].m_gridY = mapping[size_t(i)].m_gridX = -1;
}

void BrickRecord::SetBreak(int gridY, int gridX) {
    for (int i = 0; i < mappingCount; ++i) {
        InGridData& m = mapping[size_t(i)];
        if (m.m_gridY == gridY && m.m_gridX == gridX) {
            // The form row and column stay in the record, but the -1 marks the cell as lost;
            // ChangeForm builds the new shape from the records still mapped.
            m.m_gridY = m.m_gridX = -1;
            return;
        }
    }
}

void BricksWell::Reset() {
    // Empty is -1 because 0 is a valid brick index. The arrays start out zeroed, so Reset has to
    // run before the cells are first read.
    for (auto& row : m_cells) row.fill(-1);
    m_rowBits.fill(0);
    for (BrickRecord& b : m_bricks) b.Reset();
}

uint8_t BricksWell::OwnBits(const BrickRecord& b, int row) const {
    uint8_t bits = 0;
    for (int i = 0; i < b.mappingCount; ++i) {
        const InGridData& m = b.mapping[size_t(i)];
        if (m.m_gridY == row && m.m_gridX >= 0) bits = uint8_t(bits | (1u << m.m_gridX));
    }
    return bits;
}

bool BricksWell::Fits(int form, int y, int x, int ignore) const {
    if (form < 0 || form >= kBrickFormCount) return false;
    const BrickForm& f = kBrickForms[size_t(form)];
    for (int r = 0; r <= f.maxR; ++r) {
        const unsigned bits = f.rowBits[size_t(r)];
        if (bits == 0) continue;
        const int gy = y + r;
        if (gy < 0 || gy >= kWellRows) return false;
        unsigned placed = 0;
        // An origin left of the well is allowed when the form's columns that would fall outside
        // are empty. With x = -1, row bits 110 pass the mask 1 and become 11; row bits 011 are
        // refused.
        if (x < 0) {
            if (x <= -kWellCols || (bits & ((1u << -x) - 1u)) != 0) return false;
            placed = bits >> -x;
        } else {
            placed = bits << x;
            // A bit pushed past column 7 makes the value exceed 0xFF: row bits 11 at x = 7 give
            // 0x180, so the form sticks out on the right.
            if (placed > kFullRow) return false;
        }
        unsigned occupied = m_rowBits[size_t(gy)];
        if (ignore >= 0) occupied &= ~unsigned(OwnBits(m_bricks[size_t(ignore)], gy));
        if (placed & occupied) return false;
    }
    return true;
}

// Finds the brick's own cells from its form and origin, not from its mapping as Fits does. The
// brick must therefore stand whole at its origin, or the cells of others could be masked out.
bool BricksWell::FitsMoved(int brick, int y, int x) const {
    const BrickRecord& b = m_bricks[size_t(brick)];
    if (b.form < 0 || x < 0 || y < 0) return false;
    const BrickForm& f = kBrickForms[size_t(b.form)];
    if (x + f.maxC >= kWellCols || y + f.maxR >= kWellRows) return false;
    for (int r = 0; r <= f.maxR; ++r) {
        const int gy = y + r;
        const unsigned placed = unsigned(f.rowBits[size_t(r)]) << x;
        // The form row the brick already has at this well row. A form two rows high at startY 4,
        // tested at y = 5, masks its own row 1 at well row 5 and nothing at row 6.
        const int own = gy - b.startY;
        unsigned occupied = m_rowBits[size_t(gy)];
        if (own >= 0 && own <= f.maxR) occupied &= ~(unsigned(f.rowBits[size_t(own)]) << b.startX);
        if (placed & occupied) return false;
    }
    return true;
}

// Does not test for a fit: it overwrites whatever covers the cells, so the caller checks first.
// Form cells outside the well are skipped and their mapping is left as it was.
void BricksWell::Place(int brick) {
    BrickRecord& b = m_bricks[size_t(brick)];
    if (b.form < 0) return;
    const BrickForm& f = kBrickForms[size_t(b.form)];
    for (int i = 0; i < f.count; ++i) {
        const int y = b.startY + f.cells[size_t(i)].R;
        const int x = b.startX + f.cells[size_t(i)].C;
        if (y < 0 || y >= kWellRows || x < 0 || x >= kWellCols) continue;
        m_cells[size_t(y)][size_t(x)] = int8_t(brick);
        m_rowBits[size_t(y)] = uint8_t(m_rowBits[size_t(y)] | (1u << x));
        // The mapping is in form order after SetForm: the record at i is the cell's.
        InGridData& m = b.mapping[size_t(i)];
        if (i < b.mappingCount && m.m_row == f.cells[size_t(i)].R && m.m_col == f.cells[size_t(i)].C) {
            m.m_gridY = int8_t(y);
            m.m_gridX = int8_t(x);
        } else {
            b.PlaceGridMapping(f.cells[size_t(i)].R, f.cells[size_t(i)].C, y, x);
        }
    }
}

// Goes by the mapping, so it empties just the cells the brick still holds, even after a break, and
// a brick with no mapped cells changes nothing.
void BricksWell::Remove(int brick) {
    BrickRecord& b = m_bricks[size_t(brick)];
    for (int i = 0; i < b.mappingCount; ++i) {
        const InGridData& m = b.mapping[size_t(i)];
        if (m.m_gridY < 0 || m.m_gridX < 0) continue;
        m_cells[size_t(m.m_gridY)][size_t(m.m_gridX)] = -1;
        m_rowBits[size_t(m.m_gridY)] = uint8_t(m_rowBits[size_t(m.m_gridY)] & ~(1u << m.m_gridX));
    }
    b.RemoveFromGrid();
}

bool BricksWell::ChangeForm(int brick) {
    BrickRecord& b = m_bricks[size_t(brick)];
    std::array<InGridData*, kBrickMaxCells> kept{};
    int count = 0;
    int minRow = 99999, minCol = 99999;
    for (int i = 0; i < b.mappingCount; ++i) {
        InGridData& m = b.mapping[size_t(i)];
        if (m.m_gridY < 0 || m.m_gridX < 0) continue;
        kept[size_t(count++)] = &m;
        if (m.m_row < minRow) minRow = m.m_row;
        if (m.m_col < minCol) minCol = m.m_col;
    }
    if (count == 0) {
        b.Reset();
        return false;
    }
    // Shifts the remaining cells so that their lowest row and column are 0, as matching needs, and
    // moves the origin by the same amount. Cells left in columns 1 and 2 with startX 3 become 0
    // and 1 with startX 4, so they keep their places in the well.
    if (minRow > 0 || minCol > 0) {
        for (int i = 0; i < count; ++i) {
            kept[size_t(i)]->m_row = int8_t(kept[size_t(i)]->m_row - minRow);
            kept[size_t(i)]->m_col = int8_t(kept[size_t(i)]->m_col - minCol);
        }
        b.startX = int8_t(b.startX + minCol);
        b.startY = int8_t(b.startY + minRow);
    }
    for (int f = 0; f < kBrickFormCount; ++f) {
        const BrickForm& form = kBrickForms[size_t(f)];
        // With equal counts and distinct cells, finding every form cell among the kept ones proves
        // the shapes are the same. Turned shapes do not match, and the first match in table order
        // wins.
        if (form.count != count) continue;
        bool match = true;
        for (int i = 0; i < form.count && match; ++i) {
            bool found = false;
            for (int k = 0; k < count && !found; ++k)
                found = kept[size_t(k)]->m_row == form.cells[size_t(i)].R && kept[size_t(k)]->m_col == form.cells[size_t(i)].C;
            match = found;
        }
        if (!match) continue;
        b.ResetForm();
        // SetForm rewrites the mapping that kept points into, so the kept cells must not be read
        // after this. The loop below maps the new form back onto the same well cells.
        b.SetForm(f);
        for (int i = 0; i < form.count; ++i) {
            const BrickCell c = form.cells[size_t(i)];
            b.PlaceGridMapping(c.R, c.C, b.startY + c.R, b.startX + c.C);
        }
        return true;
    }
    return true;
}

void BricksWell::Break(std::span<const int8_t> rows, bool force, BreakResult& out) {
    out.rows.count = 0;
    out.broken.Clear();
    out.score = 0;
    for (const int8_t y : rows) {
        if (y < 0 || y >= kWellRows) continue;
        // Without force, a row listed twice is refused the second time because its bits are
        // already 0. With force it would take another slot and add to the score, so each row
        // should be listed once.
        if (!force && m_rowBits[size_t(y)] != kFullRow) continue;
        const int slot = out.rows.count++;
        out.rows.items[size_t(slot)] = y;
        for (int x = 0; x < kWellCols; ++x) {
            const int b = m_cells[size_t(y)][size_t(x)];
            out.brickAt[size_t(slot)][size_t(x)] = int8_t(b);
            if (b < 0) continue;
            // A brick that crosses several broken rows is listed once, so the caller reshapes it
            // once, after all its lost cells are unmapped.
            if (!out.broken.Contains(b)) out.broken.Push(b);
            m_bricks[size_t(b)].SetBreak(y, x);
            m_cells[size_t(y)][size_t(x)] = -1;
        }
        m_rowBits[size_t(y)] = 0;
    }
    // Two rows give 16 points, whatever number of bricks they held; forced rows that were all
    // empty give 0.
    if (out.broken.count > 0) out.score = kWellCols * out.rows.count;
}

void BricksWell::Gravity(GravityResult& out) {
    out.count = 0;
    // A fresh order and fresh done flags every pass; an entry's flags are set when
    // it joins the order, so nothing is cleared in bulk.
    BrickList order;
    // Two 64-bit words cover the 100 brick indices, so a brick with several cells joins the order
    // only at its first one, scanning up from the bottom row and left to right.
    uint64_t seen[2] = {0, 0};
    std::array<bool, kBrickPoolSize> done;
    // An entry known to fail stays failing until a fall empties cells in the row
    // range and columns it needs; only then is it tested again, so the result is
    // the same as testing every entry on every sweep.
    std::array<bool, kBrickPoolSize> fails;
    for (int y = kWellRows - 1; y >= 0; --y) {
        for (unsigned bits = m_rowBits[size_t(y)]; bits != 0; bits &= bits - 1) {
            const int b = m_cells[size_t(y)][size_t(__builtin_ctz(bits))];
            uint64_t& word = seen[b >> 6];
            const uint64_t bit = uint64_t(1) << (b & 63);
            if (word & bit) continue;
            word |= bit;
            // Both flag arrays are indexed by position in the order, not by brick index, and are
            // not initialised: only entries below order.count may be read.
            done[size_t(order.count)] = false;
            fails[size_t(order.count)] = false;
            order.Push(b);
        }
    }
    for (int index = 0; index < order.count;) {
        if (done[size_t(index)] || fails[size_t(index)]) {
            ++index;
            continue;
        }
        const int b = order.items[size_t(index)];
        BrickRecord& brick = m_bricks[size_t(b)];
        // Steps down one row at a time and stops at the first obstacle, so a brick cannot jump
        // through another into a gap below it.
        int y = brick.startY;
        while (y + 1 <= kWellRows - 1 && FitsMoved(b, y + 1, brick.startX)) ++y;
        if (y == brick.startY) {
            fails[size_t(index)] = true;
            ++index;
            continue;
        }
        out.moves[size_t(out.count++)] = GravityMove{int8_t(b), brick.startY, int8_t(y)};
        // The old rows and columns are noted before the move, since they bound the cells the fall
        // can empty.
        const int top = brick.startY, bottom = brick.startY + brick.maxR;
        const int left = brick.startX, right = brick.startX + brick.maxC;
        // The old cells must be emptied before Place, which overwrites the mapping that Remove
        // needs to find them.
        Remove(b);
        brick.startY = int8_t(y);
        Place(b);
        done[size_t(index)] = true;
        // Back to the first entry: every entry before this one is done or known to
        // fail, so the sweep goes on from the first one the fall may have freed.
        int next = index + 1;
        for (int k = 0; k < order.count; ++k) {
            if (!fails[size_t(k)]) continue;
            const BrickRecord& o = m_bricks[size_t(order.items[size_t(k)])];
            // A failed entry needs only a single step down to succeed. If a one-row brick falls
            // from row 5 to row 8, a failed one-row brick at row 4 in the same column needs row 5
            // and is tested again.
            const int needTop = o.startY + 1, needBottom = o.startY + 1 + o.maxR;
            if (needBottom < top || needTop > bottom || o.startX + o.maxC < left || o.startX > right) continue;
            fails[size_t(k)] = false;
            if (k < next) next = k;
        }
        index = next;
    }
}

// Stops at the first blocked column even if a farther one would fit, because a slide cannot pass
// through other bricks.
int BricksWell::ReachLeft(int brick) const {
    const BrickRecord& b = m_bricks[size_t(brick)];
    int x = b.startX;
    while (x - 1 >= 0 && FitsMoved(brick, b.startY, x - 1)) --x;
    return x;
}

// The result is an origin column, so the brick's width counts: a brick two columns wide gets no
// farther than column 6.
int BricksWell::ReachRight(int brick) const {
    const BrickRecord& b = m_bricks[size_t(brick)];
    int x = b.startX;
    while (x + 1 <= kWellCols - 1 && FitsMoved(brick, b.startY, x + 1)) ++x;
    return x;
}

}  // namespace Fernwick::Blocks
