// The board model behind one small interface, so that the shared board component
// and the game model serve the square and the hexagon boards alike. Masks are 128 bits wide here;
// the square model's 64 bits widen without loss.
#pragma once
#include <memory>
#include <vector>

#include "game/blocks/rules/Board.h"

namespace Fernwick::Blocks {

class BoardRules {
public:
    using Mask = Bits128;

    // The cells one position of a piece covers, and the tray's fit test (fits, and
    // whether only another orientation does: the hint).
    using Placement = PiecePlacement<Mask>;
    using Fit = PieceFit<Mask>;
    struct Drop {
        int piecePoints = 0;
        int linePoints = 0;
        int lines = 0;
        int clearedCount = 0;
        Mask cleared = 0;
        float gaugeIncrement = kGaugeIncPlain;
    };

    virtual ~BoardRules() = default;

    virtual int Rows() const = 0;
    virtual int Cols() const = 0;
    int Cells() const { return Rows() * Cols(); }
    int IndexOf(int r, int c) const { return r * Cols() + c; }

    virtual bool IsPlayable(int cell) const = 0;
    virtual bool IsUpward(int cell) const = 0;
    virtual bool IsFilled(int cell) const = 0;
    virtual GridColor ColorOf(int cell) const = 0;
    virtual Mask Filled() const = 0;

    virtual void Fill(int cell, GridColor color) = 0;
    virtual void Unfill(int cell) = 0;
    virtual void Reset() = 0;

    // Orientation `o` with its first cell on `anchor`; with shouldAvailable false (the
    // bomb) the cells only have to exist.
    virtual Placement Collide(const GridSelectData& o, int anchor, bool shouldAvailable) const = 0;
    // Orientations in index order, anchors row by row; no side effects.
    virtual Fit CanPlaceOnGrid(const GridSelectsData& piece, int rotationIndex, bool canRotate) const = 0;
    // Cells of the complete lines when `counted` counts as filled, each once, in the
    // line search's order of first insertion.
    virtual void LineCellsInOrder(Mask counted, std::vector<int>& out) const = 0;
    // Fills the placement (the bomb empties it) and clears the complete lines.
    virtual Drop DropPiece(const Placement& p, GridColor color) = 0;

    static bool Has(Mask m, int cell) { return Bits::Has(m, cell); }
};

// A view of a board model owned elsewhere (the game model).
template <class Board>
class BoardRulesOf final : public BoardRules {
public:
    using M = typename Board::Mask;

    explicit BoardRulesOf(Board& board) : m_model(board) {}

    int Rows() const override { return Board::kRows; }
    int Cols() const override { return Board::kCols; }
    bool IsPlayable(int cell) const override { return Board::IsPlayable(cell); }
    bool IsUpward(int cell) const override { return Board::IsUpward(cell); }
    bool IsFilled(int cell) const override { return m_model.IsFilled(cell); }
    GridColor ColorOf(int cell) const override { return m_model.ColorOf(cell); }
    Mask Filled() const override { return Mask(m_model.Filled()); }
    void Fill(int cell, GridColor color) override { m_model.Fill(cell, color); }
    void Unfill(int cell) override { m_model.Unfill(Bits::One<M>(cell)); }
    void Reset() override { m_model.Reset(); }

    Placement Collide(const GridSelectData& o, int anchor, bool shouldAvailable) const override {
        return static_cast<Placement>(m_model.Collide(o, anchor, shouldAvailable));
    }
    Fit CanPlaceOnGrid(const GridSelectsData& piece, int rotationIndex, bool canRotate) const override {
        return static_cast<Fit>(m_model.CanPlaceOnGrid(piece, rotationIndex, canRotate));
    }
    void LineCellsInOrder(Mask counted, std::vector<int>& out) const override {
        out.clear();
        for (int16_t cell : Board::LineCellsInOrder(M(counted))) out.push_back(cell);
    }
    Drop DropPiece(const Placement& p, GridColor color) override {
        const auto d = m_model.Drop(static_cast<typename Board::Placement>(p), color);
        return Drop{d.piecePoints, d.linePoints, d.cleared.lines, d.cleared.count, Mask(d.cleared.cells),
                    d.gaugeIncrement};
    }

    Board& Model() { return m_model; }
    const Board& Model() const { return m_model; }

private:
    Board& m_model;
};

}  // namespace Fernwick::Blocks
