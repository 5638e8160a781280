// Fixed shapes of the block boards as bit masks: which cells exist, which are
// playable, which point up, and every line in the order the line search adds it.
// Cell index = row * columns + column, so ascending bits run row by row.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "game/blocks/rules/Bits.h"

namespace Fernwick::Blocks {


// The walk directions of the hexagon's line search.
enum class LineDirection { Horizontal, DiagonalLeftDown, DiagonalDownLeft, DiagonalRightDown, DiagonalDownRight, None };

inline constexpr std::array<std::string_view, 5> kLineDirectionNames = {
    "horizontal", "diagonalLeftDown", "diagonalDownLeft", "diagonalRightDown", "diagonalDownRight"};

// Unknown names give None, whose walk stands still.
constexpr LineDirection DirectionFromName(std::string_view name) {
    for (size_t i = 0; i < kLineDirectionNames.size(); ++i)
        if (kLineDirectionNames[i] == name) return LineDirection(i);
    return LineDirection::None;
}

struct GridPos {
    int row = 0;
    int col = 0;
    constexpr bool operator==(const GridPos&) const = default;
};

// Next cell of a hexagon walk; count is the number of cells accepted so far.
constexpr GridPos GetNextGrid(int row, int col, int count, LineDirection direction) {
    const bool even = count % 2 == 0;
    switch (direction) {
        case LineDirection::Horizontal: return {row, col + 1};
        case LineDirection::DiagonalLeftDown: return even ? GridPos{row, col - 1} : GridPos{row + 1, col};
        case LineDirection::DiagonalDownLeft: return even ? GridPos{row + 1, col} : GridPos{row, col - 1};
        case LineDirection::DiagonalRightDown: return even ? GridPos{row, col + 1} : GridPos{row + 1, col};
        case LineDirection::DiagonalDownRight: return even ? GridPos{row + 1, col} : GridPos{row, col + 1};
        case LineDirection::None: break;
    }
    return {row, col};
}

// Whether (row, col) lies inside the hexagon.
constexpr bool CheckPlayable(int row, int col, int halfRow, int totalCol) {
    const int inset = row > halfRow ? row - halfRow : halfRow - row - 1;
    return col >= inset && totalCol - col > inset;
}

template <int Rows, int Cols>
struct BoardTables {
    static constexpr int kRows = Rows;
    static constexpr int kCols = Cols;
    static constexpr int kCells = Rows * Cols;
    static constexpr int kMaxLines = 2 * (Rows + Cols);
    static constexpr int kMaxLineCells = Rows + Cols;
    using Mask = MaskFor<kCells>;

    struct Line {
        Mask mask = 0;
        int count = 0;
        std::array<int16_t, kMaxLineCells> cells{};  // in walk order; cells[0] is its start
    };
    // A pair of neighbouring playable cells (a, a + shift) for every bit a of mask.
    struct Edge {
        int shift = 0;
        Mask mask = 0;
    };

    Mask all = 0;
    Mask playable = 0;
    Mask upward = 0;
    std::array<Mask, 2 * Cols - 1> colFits{};  // [C + Cols - 1]: anchors whose column + C stays on the board
    std::array<Line, kMaxLines> lines{};
    int lineCount = 0;
    std::array<Edge, 2> edges{};

    constexpr Mask Bit(int r, int c) const { return Bits::One<Mask>(r * Cols + c); }
    constexpr Mask ColumnFits(int dc) const {
        return (dc <= -Cols || dc >= Cols) ? Mask(0) : colFits[dc + Cols - 1];
    }

    constexpr void AddLine(const Line& line) {
        if (line.count > 0 && lineCount < kMaxLines) lines[lineCount++] = line;
    }
    constexpr void FillCommon() {
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c) all |= Bit(r, c);
        for (int dc = -(Cols - 1); dc <= Cols - 1; ++dc) {
            Mask m = 0;
            for (int r = 0; r < Rows; ++r)
                for (int c = 0; c < Cols; ++c)
                    if (c + dc >= 0 && c + dc < Cols) m |= Bit(r, c);
            colFits[dc + Cols - 1] = m;
        }
    }
};

// Square board: every cell playable, lines are rows and columns, added as
// row 0, column 0, row 1, column 1, ...
template <int Rows, int Cols>
struct RectGeometry {
    static_assert(Rows == Cols, "the square board has as many rows as columns");
    static_assert(Rows * Cols <= 128, "board masks hold at most 128 cells");
    using Tables = BoardTables<Rows, Cols>;
    using Mask = typename Tables::Mask;
    static constexpr bool kHex = false;

    static constexpr Tables Build() {
        Tables t;
        t.FillCommon();
        t.playable = t.all;
        t.upward = 0;
        for (int i = 0; i < Rows; ++i) {
            typename Tables::Line row, col;
            for (int j = 0; j < Cols; ++j) {
                row.mask |= t.Bit(i, j);
                row.cells[row.count++] = int16_t(i * Cols + j);
            }
            for (int j = 0; j < Rows; ++j) {
                col.mask |= t.Bit(j, i);
                col.cells[col.count++] = int16_t(j * Cols + i);
            }
            t.AddLine(row);
            t.AddLine(col);
        }
        Mask right = 0, down = 0;
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c) {
                if (c + 1 < Cols) right |= t.Bit(r, c);
                if (r + 1 < Rows) down |= t.Bit(r, c);
            }
        t.edges = {{{1, right}, {Cols, down}}};
        return t;
    }
    static constexpr Tables kTables = Build();
};

// Hexagon of triangles laid out in a Rows x Cols array.
template <int Rows, int Cols>
struct HexGeometry {
    static_assert(Rows >= 1 && Cols >= 1);
    static_assert(Rows * Cols <= 128, "board masks hold at most 128 cells");
    using Tables = BoardTables<Rows, Cols>;
    using Mask = typename Tables::Mask;
    static constexpr bool kHex = true;
    static constexpr int kHalfRow = int(Rows * 0.5);
    static constexpr int kWalkLimit = 200;

    struct StartList {
        std::array<GridPos, Rows + Cols> cells{};
        int count = 0;
        constexpr void Add(int r, int c) { cells[count++] = {r, c}; }
    };
    // In search order: horizontal, diagonalLeftDown, diagonalDownLeft,
    // diagonalRightDown, diagonalDownRight.
    using StartLists = std::array<StartList, 5>;

    static constexpr bool Playable(int r, int c) {
        return r >= 0 && r < Rows && c >= 0 && c < Cols && CheckPlayable(r, c, kHalfRow, Cols);
    }

    static constexpr StartLists BuildStarts() {
        StartLists s;
        for (int r = 0; r < Rows; ++r) {
            bool started = false;
            for (int c = 0; c < Cols; ++c) {
                if (!Playable(r, c)) continue;
                if (!started) {
                    s[0].Add(r, c);
                    started = true;
                }
                if (r == 0 && c % 2 == 0) {
                    s[1].Add(r, c);
                    s[3].Add(r, c);
                }
                if (r < kHalfRow) {
                    if (c + 1 >= Cols || !Playable(r, c + 1)) s[2].Add(r, c);
                    if (c - 1 < 0 || !Playable(r, c - 1)) s[4].Add(r, c);
                }
            }
        }
        return s;
    }
    static constexpr StartLists kStarts = BuildStarts();

    // The cells a walk accepts when every playable cell counts: from the start to
    // the rim (an unplayable cell) or the edge of the array. A line is complete
    // exactly when all of these count, so it is fixed per start.
    static constexpr typename Tables::Line Walk(GridPos start, LineDirection dir) {
        typename Tables::Line line;
        int row = start.row, col = start.col;
        for (int accepted = 0;; ++accepted) {
            if (!Playable(row, col)) return line;  // rim: complete
            if (accepted == kWalkLimit) {
                // The 201st cell ends the walk; it counts only if the next step leaves the array.
                const GridPos next = GetNextGrid(row, col, accepted, dir);
                const bool off = next.row < 0 || next.row >= Rows || next.col < 0 || next.col >= Cols;
                return off ? line : typename Tables::Line{};
            }
            line.mask |= Bits::One<Mask>(row * Cols + col);
            if (line.count < Tables::kMaxLineCells) line.cells[line.count] = int16_t(row * Cols + col);
            ++line.count;
            const GridPos next = GetNextGrid(row, col, accepted, dir);
            row = next.row;
            col = next.col;
        }
    }

    static constexpr Tables Build() {
        Tables t;
        t.FillCommon();
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c) {
                if (Playable(r, c)) t.playable |= t.Bit(r, c);
                if ((r * Cols + c) % 2 == 1) t.upward |= t.Bit(r, c);
            }
        const StartLists starts = BuildStarts();
        for (int list = 0; list < 5; ++list)
            for (int i = 0; i < starts[list].count; ++i) t.AddLine(Walk(starts[list].cells[i], LineDirection(list)));
        // Neighbours: sideways, and an upward triangle with the downward one below it.
        Mask right = 0, down = 0;
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c) {
                if (!Playable(r, c)) continue;
                if (Playable(r, c + 1)) right |= t.Bit(r, c);
                if (Playable(r + 1, c) && ((r * Cols + c) % 2 == 1)) down |= t.Bit(r, c);
            }
        t.edges = {{{1, right}, {Cols, down}}};
        return t;
    }
    static constexpr Tables kTables = Build();
};

using SquareGeometry = RectGeometry<8, 8>;
using HexaGeometry = HexGeometry<8, 15>;

}  // namespace Fernwick::Blocks
