// Board model shared by the square and the hexagon boards: filled cells as a bit
// mask over a fixed geometry, fit tests, line search, placement and scoring.
// It knows nothing of pictures or positions; the board component owns one and
// translates fingers and cells to and from it.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "game/blocks/rules/Bits.h"
#include "game/blocks/rules/BoardGeometry.h"
#include "game/blocks/rules/Pieces.h"

namespace Fernwick::Blocks {

inline constexpr int GridLineScore = 10;
inline constexpr float kGaugeIncPlain = 0.04f;   // a drop that completes no line
inline constexpr float kGaugeIncLines = 0.14f;   // a drop that completes at least one

// Points for n distinct cleared cells, in integer arithmetic.
constexpr int LinePoints(int clearedCells) { return GridLineScore * ((clearedCells + clearedCells / 8) / 8); }

// Cells of one position of a piece (from Collide or the fit test), on a board's mask;
// the same record on another width by an explicit conversion.
template <class Mask>
struct PiecePlacement {
    bool ok = false;
    bool bomb = false;
    int anchor = -1;
    Mask cells = 0;
    int count = 0;
    template <class Other>
    explicit operator PiecePlacement<Other>() const {
        return {ok, bomb, anchor, Other(cells), count};
    }
};

// Answer of the tray's fit test.
template <class Mask>
struct PieceFit {
    bool fits = false;
    bool hint = false;     // fits only in another orientation and a rotation is held
    int orientation = -1;  // the orientation that fit
    int anchor = -1;       // its first fitting anchor, row by row
    Mask cells = 0;        // cells of that position: where the hint is shown
    template <class Other>
    explicit operator PieceFit<Other>() const {
        return {fits, hint, orientation, anchor, Other(cells)};
    }
};

template <class Geometry>
class BoardModel {
public:
    using Tables = typename Geometry::Tables;
    using Mask = typename Tables::Mask;
    static constexpr int kRows = Tables::kRows;
    static constexpr int kCols = Tables::kCols;
    static constexpr int kCells = Tables::kCells;
    static constexpr bool kHex = Geometry::kHex;
    static constexpr const Tables& kT = Geometry::kTables;

    using Placement = PiecePlacement<Mask>;
    using FitResult = PieceFit<Mask>;
    // The complete lines for one set of counted cells.
    struct LineResult {
        Mask cells = 0;  // union of the complete lines
        int count = 0;   // distinct cells
        int lines = 0;   // complete lines
        int first = -1;  // first cell in the search's insertion order
    };
    struct DropResult {
        int piecePoints = 0;  // one per cell of the piece
        int linePoints = 0;
        LineResult cleared;
        float gaugeIncrement = kGaugeIncPlain;
        int Points() const { return piecePoints + linePoints; }
    };
    // Cells in a fixed order (line search order, piece order, ...).
    struct CellList {
        std::array<int16_t, kCells> cells{};
        int count = 0;
        const int16_t* begin() const { return cells.data(); }
        const int16_t* end() const { return cells.data() + count; }
    };

    static constexpr int kMaxShapeCells = 32;
    // One orientation compiled for this board: its cells as index steps from the
    // anchor. Pieces of more than kMaxShapeCells cells never fit.
    struct Shape {
        int count = 0;            // cells; 0 for an orientation that cannot lie on this board
        int upCount = 0;          // delta[0, upCount) are upward cells, the rest downward
        Mask columnFits = 0;      // anchors for which every cell's column is on the board
        std::array<int16_t, kMaxShapeCells> delta{};
    };
    // Every orientation of every catalogue piece, compiled once.
    struct ShapeTable {
        const BlocksItemData* source = nullptr;
        std::vector<Shape> shapes;   // all orientations, piece after piece, the bomb last
        std::vector<int> first;      // where piece s starts; the bomb after the pieces, then the end
        void Build(const BlocksItemData& items) {
            source = &items;
            shapes.clear();
            first.clear();
            auto add = [&](const GridSelectsData& piece) {
                first.push_back(int(shapes.size()));
                for (const GridSelectData& o : piece.Selects) shapes.push_back(Compile(o));
            };
            for (const GridSelectsData& piece : items.GetItems()) add(piece);
            add(items.GetBomb());
            first.push_back(int(shapes.size()));
        }
        // Orientations of catalogue piece `shape`; -1 is the bomb.
        std::span<const Shape> Of(int shape) const {
            const size_t s = shape < 0 ? first.size() - 2 : size_t(shape);
            return std::span<const Shape>(shapes).subspan(size_t(first[s]), size_t(first[s + 1] - first[s]));
        }
    };

    static Shape Compile(const GridSelectData& o) {
        Shape s;
        if (o.Cells.empty() || int(o.Cells.size()) > kMaxShapeCells) return s;
        s.columnFits = kT.all;
        for (const GridItemData& item : o.Cells) {
            if (item.R <= -kRows || item.R >= kRows || item.C <= -kCols || item.C >= kCols) return Shape{};
            s.columnFits &= kT.ColumnFits(item.C);
            if (item.isYScale) s.upCount++;
        }
        int up = 0, down = s.upCount;
        for (const GridItemData& item : o.Cells)
            s.delta[size_t(item.isYScale ? up++ : down++)] = int16_t(item.R * kCols + item.C);
        s.count = int(o.Cells.size());
        return s;
    }

    // Cell helpers.
    static constexpr bool InBounds(int r, int c) { return r >= 0 && r < kRows && c >= 0 && c < kCols; }
    static constexpr int IndexOf(int r, int c) { return r * kCols + c; }
    static constexpr int RowOf(int cell) { return cell / kCols; }
    static constexpr int ColOf(int cell) { return cell % kCols; }
    static constexpr GridItemData ItemOf(int cell) { return {RowOf(cell), ColOf(cell), IsUpward(cell)}; }
    static constexpr bool IsPlayable(int cell) { return Bits::Has(kT.playable, cell); }
    static constexpr bool IsUpward(int cell) { return Bits::Has(kT.upward, cell); }
    static constexpr Mask PlayableMask() { return kT.playable; }
    static constexpr int PlayableCount() { return Bits::Popcount(kT.playable); }
    // Board cell under piece cell `item` for `anchor`; -1 off the array (no wrap-around).
    static constexpr int CellAt(int anchor, const GridItemData& item) {
        const int r = RowOf(anchor) + item.R, c = ColOf(anchor) + item.C;
        return InBounds(r, c) ? IndexOf(r, c) : -1;
    }

    Mask Filled() const { return m_filled; }
    Mask Free() const { return kT.playable & ~m_filled; }
    bool IsFilled(int cell) const { return Bits::Has(m_filled, cell); }
    int FilledCount() const { return Bits::Popcount(m_filled); }
    GridColor ColorOf(int cell) const { return m_colors[cell]; }

    // Every anchor where orientation `o` lies on empty playable cells of its own facing.
    Mask FitAnchors(const Shape& s) const { return AnchorsOver(s, Free(), true); }
    Mask FitAnchors(const GridSelectData& o) const { return FitAnchors(Compile(o)); }
    // Every anchor where all cells of `o` exist: the bomb takes cells whatever their state.
    static Mask BombAnchors(const GridSelectData& o) { return AnchorsOver(Compile(o), kT.all, false); }
    // Cells of a compiled orientation at an anchor where it fits.
    static Mask CellsAt(const Shape& s, int anchor) {
        Mask m = 0;
        for (int i = 0; i < s.count; ++i) m |= Bits::One<Mask>(anchor + s.delta[size_t(i)]);
        return m;
    }

    // Cells of `o` at `anchor`. With shouldAvailable false (the bomb) every cell only
    // has to exist; otherwise each must be empty, playable and of the piece cell's facing.
    Placement Collide(const GridSelectData& o, int anchor, bool shouldAvailable) const {
        Placement p;
        if (anchor < 0 || anchor >= kCells || o.Cells.empty()) return p;
        const Mask usable = shouldAvailable ? Free() : kT.all;
        for (const GridItemData& item : o.Cells) {
            const int cell = CellAt(anchor, item);
            if (cell < 0 || !Bits::Has(usable, cell)) return p;
            if (shouldAvailable && item.isYScale != IsUpward(cell)) return p;
            p.cells |= Bits::One<Mask>(cell);
        }
        p.ok = true;
        p.bomb = !shouldAvailable;
        p.anchor = anchor;
        p.count = int(o.Cells.size());
        return p;
    }

    // The tray's fit test, anchors row by row. The current orientation fitting is a
    // plain yes; otherwise another one fitting (index order) is a yes with a hint,
    // only while a rotation is held. No side effects.
    FitResult CanPlaceOnGrid(const GridSelectsData& piece, int rotationIndex, bool canRotate) const {
        return FitTest(int(piece.Selects.size()), rotationIndex, canRotate,
                       [&](int k) { return Compile(piece.Selects[size_t(k)]); });
    }
    FitResult CanPlaceOnGrid(std::span<const Shape> piece, int rotationIndex, bool canRotate) const {
        return FitTest(int(piece.size()), rotationIndex, canRotate,
                       [&](int k) -> const Shape& { return piece[size_t(k)]; });
    }

    // Whether some orientation of the piece fits somewhere.
    bool FitsAnywhere(const GridSelectsData& piece) const {
        for (const GridSelectData& o : piece.Selects)
            if (FitAnchors(o)) return true;
        return false;
    }

    // Complete lines when the cells of `counted` count as filled (unplayable
    // cells never count). Union, distinct count and the first cell in insertion order.
    static LineResult GetPossibleLines(Mask counted) {
        counted &= kT.playable;
        LineResult r;
        for (int i = 0; i < kT.lineCount; ++i) {
            const auto& line = kT.lines[i];
            if ((line.mask & ~counted) != 0) continue;
            if (r.first < 0) r.first = line.cells[0];
            r.cells |= line.mask;
            ++r.lines;
        }
        r.count = Bits::Popcount(r.cells);
        return r;
    }

    // The same lines as a list of cells in the search's insertion order, each once.
    static CellList LineCellsInOrder(Mask counted) {
        counted &= kT.playable;
        CellList out;
        Mask seen = 0;
        for (int i = 0; i < kT.lineCount; ++i) {
            const auto& line = kT.lines[i];
            if ((line.mask & ~counted) != 0) continue;
            for (int j = 0; j < line.count; ++j) {
                const int cell = line.cells[j];
                if (Bits::Has(seen, cell)) continue;
                seen |= Bits::One<Mask>(cell);
                out.cells[out.count++] = int16_t(cell);
            }
        }
        return out;
    }

    // Filled cells row by row: what the game-over animation takes.
    CellList FilledCells() const {
        CellList out;
        Bits::ForEach(m_filled, [&](int cell) { out.cells[out.count++] = int16_t(cell); });
        return out;
    }

    // A drop: fill the piece's cells (the bomb empties them), clear the complete
    // lines, and score one point per piece cell plus the line points.
    DropResult Drop(const Placement& p, GridColor color) {
        DropResult d;
        if (!p.ok) return d;
        d.piecePoints = p.count;
        if (p.bomb) {
            m_filled &= ~p.cells;
        } else {
            Fill(p.cells, color);
        }
        d.cleared = GetPossibleLines(m_filled);
        if (d.cleared.lines > 0) {
            m_filled &= ~d.cleared.cells;
            d.linePoints = LinePoints(d.cleared.count);
            d.gaugeIncrement = kGaugeIncLines;
        }
        return d;
    }

    // Raw edits, for set-ups and tests. Only playable cells can be filled.
    void Fill(Mask cells, GridColor color) {
        cells &= kT.playable;
        m_filled |= cells;
        Bits::ForEach(cells, [&](int cell) { m_colors[cell] = color; });
    }
    void Fill(int cell, GridColor color) { Fill(Bits::One<Mask>(cell), color); }
    void Unfill(Mask cells) { m_filled &= ~cells; }
    // Empties the board; colours are kept, as an emptied cell keeps its colour.
    void Reset() { m_filled = 0; }

private:
    // Anchors where every cell lands on a cell of `usable` (and, when facing
    // counts, one pointing the same way). Bit-parallel over all anchors; rows off
    // the board shift out, columns off it are cut by columnFits.
    static Mask AnchorsOver(const Shape& s, Mask usable, bool facing) {
        if (s.count == 0) return 0;
        Mask acc = s.columnFits;
        const Mask up = facing ? Mask(usable & kT.upward) : usable;
        int i = 0;
        // Compile keeps every step within the board, so shorter than the mask.
        for (; i < s.upCount && acc; ++i) acc &= Bits::ToAnchor(up, s.delta[size_t(i)]);
        const Mask down = facing ? Mask(usable & ~kT.upward) : usable;
        for (; i < s.count && acc; ++i) acc &= Bits::ToAnchor(down, s.delta[size_t(i)]);
        return acc;
    }

    // The current orientation first: when it fits there is nothing to hint. Only
    // then the others, in index order, and only while a rotation is held.
    template <class ShapeOf>
    FitResult FitTest(int orientations, int rotationIndex, bool canRotate, ShapeOf&& shapeOf) const {
        FitResult result;
        const Mask free = Free();
        auto tryOrientation = [&](int k) {
            const auto& shape = shapeOf(k);
            const Mask anchors = AnchorsOver(shape, free, true);
            if (!anchors) return false;
            result.fits = true;
            result.hint = k != rotationIndex;
            result.orientation = k;
            result.anchor = Bits::Lowest(anchors);
            result.cells = CellsAt(shape, result.anchor);
            return true;
        };
        if (rotationIndex >= 0 && rotationIndex < orientations && tryOrientation(rotationIndex)) return result;
        if (!canRotate) return result;
        for (int k = 0; k < orientations; ++k)
            if (k != rotationIndex && tryOrientation(k)) return result;
        return result;
    }

    Mask m_filled = 0;
    std::array<GridColor, kCells> m_colors{};
};

using SquareBoard = BoardModel<SquareGeometry>;
using HexBoard = BoardModel<HexaGeometry>;

}  // namespace Fernwick::Blocks
