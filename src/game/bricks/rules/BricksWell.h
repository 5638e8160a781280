// The bricks well on plain data: 12 rows of 8 cells, each holding the index of the
// brick that covers it (-1 when empty), row occupancy bytes for fast fit tests, and
// the 100 brick records with their per-cell mapping. It places and removes bricks,
// tests fits, reshapes a brick that lost cells, breaks rows and runs one gravity
// pass. It knows nothing of pictures; the scene reads it.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "game/bricks/rules/BrickForms.h"

namespace Fernwick::Blocks {

inline constexpr int kWellRows = 12;
inline constexpr int kWellCols = 8;
inline constexpr int kBrickPoolSize = 100;
inline constexpr uint8_t kFullRow = 0xFF;

// A small list of brick indices with room for every brick: no allocation.
struct BrickList {
    std::array<int8_t, kBrickPoolSize> items{};
    int count = 0;

    void Clear() { count = 0; }
    void Push(int b) { items[size_t(count++)] = int8_t(b); }
    bool Contains(int b) const;
    // Removes the first b, keeping the order of the rest.
    bool Remove(int b);
    std::span<const int8_t> View() const { return {items.data(), size_t(count)}; }
};

// One cell of a brick's form and the well cell it occupies (-1, -1 when none).
struct InGridData {
    int8_t m_row = 0;
    int8_t m_col = 0;
    int8_t m_gridY = -1;
    int8_t m_gridX = -1;
};

struct BrickRecord {
    int8_t form = -1;  // m_indexItemData
    int8_t maxR = -1;
    int8_t maxC = -1;
    int8_t startX = 0;
    int8_t startY = 0;
    int8_t colorIndex = 0;  // drawn once per game; kept through changes of form
    bool inGrid = false;
    bool candidate = false;
    int8_t mappingCount = 0;
    std::array<InGridData, kBrickMaxCells> mapping{};

    std::span<const InGridData> Mapping() const { return {mapping.data(), size_t(mappingCount)}; }
    // Form cleared, out of the well (its colour stays).
    void Reset();
    void ResetForm();
    // New form with an unplaced mapping, one record per form cell.
    void SetForm(int f);
    void PlaceGridMapping(int row, int col, int gridY, int gridX);
    void RemoveFromGrid();
    void SetBreak(int gridY, int gridX);
};

// Row indices handed to the break pass.
struct RowList {
    std::array<int8_t, kWellRows> items{};
    int count = 0;
};

// What one break pass did: rows broken, in order, with the brick that covered each
// of their cells just before (for the effect), and the bricks hit, first hit first.
struct BreakResult {
    RowList rows;
    std::array<std::array<int8_t, kWellCols>, kWellRows> brickAt{};  // indexed by rows slot
    BrickList broken;
    int score = 0;  // kWellCols per row, only when a brick was hit
};

// One fall of the gravity pass.
struct GravityMove {
    int8_t brick = -1;
    int8_t fromY = 0;
    int8_t toY = 0;
};

struct GravityResult {
    std::array<GravityMove, kBrickPoolSize> moves{};
    int count = 0;
    std::span<const GravityMove> View() const { return {moves.data(), size_t(count)}; }
};

class BricksWell {
public:
    void Reset();

    int Cell(int r, int c) const { return m_cells[size_t(r)][size_t(c)]; }
    uint8_t RowBits(int r) const { return m_rowBits[size_t(r)]; }
    BrickRecord& Brick(int i) { return m_bricks[size_t(i)]; }
    const BrickRecord& Brick(int i) const { return m_bricks[size_t(i)]; }

    // Every cell of the form at that origin lies inside the well on an empty cell;
    // the cells of brick `ignore` count as empty.
    bool Fits(int form, int y, int x, int ignore = -1) const;
    // The placed brick's form fits with its origin moved to (y, x), its own cells
    // counting as empty.
    bool FitsMoved(int brick, int y, int x) const;
    // The brick takes the cells of its form at its origin and maps them.
    void Place(int brick);
    // Empties the brick's mapped cells and clears its mapping.
    void Remove(int brick);
    // The bottom row has no covered cell.
    bool IsEmpty() const { return m_rowBits[kWellRows - 1] == 0; }

    // Reshapes a brick that lost cells in a break; false when it has none left (it
    // is reset and back in the pool).
    bool ChangeForm(int brick);

    // Breaks the listed rows that are full (all of them with `force`).
    void Break(std::span<const int8_t> rows, bool force, BreakResult& out);

    // One gravity pass: bottom-up first-seen order, each brick falls at most once,
    // the sweep restarts from the first entry after every fall.
    void Gravity(GravityResult& out);

    // Leftmost and rightmost origin column the brick reaches in its row, stepping
    // one column at a time from where it stands.
    int ReachLeft(int brick) const;
    int ReachRight(int brick) const;

private:
    uint8_t OwnBits(const BrickRecord& b, int row) const;

    std::array<std::array<int8_t, kWellCols>, kWellRows> m_cells{};
    std::array<uint8_t, kWellRows> m_rowBits{};
    std::array<BrickRecord, kBrickPoolSize> m_bricks{};
};

}  // namespace Fernwick::Blocks
