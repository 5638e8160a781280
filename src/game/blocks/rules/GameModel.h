// One block game on plain data: board, tray, dealer, rotation gauge and score,
// and the turn (PlayTurn), the one piece of code both the simulator and the
// scene's game controller (through BlocksGame) run for a drop.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "game/blocks/rules/Board.h"
#include "game/blocks/rules/Dealer.h"
#include "game/blocks/rules/MoveRecord.h"
#include "game/blocks/rules/RotationGauge.h"
#include "game/blocks/rules/Tray.h"

namespace Fernwick::Blocks {

template <class Board>
class BlocksGameModel {
public:
    using Placement = typename Board::Placement;
    using DropResult = typename Board::DropResult;
    using FitResult = typename Board::FitResult;
    using Mask = typename Board::Mask;

    static constexpr float kFrameStep = 1.0f / 60.0f;

    // What one drop did, for the board, the tray and the HUD to show.
    struct Turn {
        DropResult drop;      // points, complete lines and their cells, the gauge step
        bool dealt = false;   // the tray was empty and dealt again
        bool gameOver = false;  // no dealt piece fits any more
    };

    // A game on this catalogue with an empty board and score; the parts are not
    // started (Start does that, or a scene's components do it their way).
    void Prepare(const BlocksItemData& items, bool haveRotateFeature) {
        m_haveRotateFeature = haveRotateFeature;
        m_score = 0;
        m_isGameOver = false;
        m_written.Dealt();
        board.Reset();
        if (m_shapes.source != &items) m_shapes.Build(items);
        m_cache.assign(items.GetItems().size() * TrayModel::m_maxClonedPerItem + 1, Cached{});
    }

    // A fresh game: empty board, first deal. Every generator is seeded from `seed`.
    void Start(const BlocksItemData& items, bool haveRotateFeature, uint64_t seed) {
        Prepare(items, haveRotateFeature);
        gauge.InitRotator();
        dealer.InitBlockSelectRandom(TrayModel::kPiecesPerDeal, Quillon::Random::Mix(seed, 1));
        tray.InitSelect(items, dealer, Quillon::Random::Mix(seed, 2));
        tray.StartDealing();
    }

    bool CanRotate() const { return gauge.CanRotate(); }
    // The board's fit test of a tray piece, hint included.
    FitResult CanPlaceOnGrid(int piece) const {
        return board.CanPlaceOnGrid(ShapesOf(piece), tray.RotationIndex(piece), CanRotate());
    }
    // Compiled orientations of a tray piece.
    std::span<const typename Board::Shape> ShapesOf(int piece) const { return m_shapes.Of(tray.PieceAt(piece).shape); }

    // Anchors where orientation k of the piece fits now. The current orientation's
    // answer is kept from the fit test after the last drop for as long as the
    // board's cells and the piece's orientation stay the same.
    Mask AnchorsOf(int piece, int k) {
        const bool current = k == tray.RotationIndex(piece);
        Cached& c = m_cache[size_t(piece)];
        if (current && c.valid && c.rotation == k && c.filled == board.Filled()) return c.anchors;
        const Mask anchors = board.FitAnchors(ShapesOf(piece)[size_t(k)]);
        if (current) c = Cached{true, k, board.Filled(), anchors};
        return anchors;
    }

    // Where the dealt piece's current orientation would land with its first cell on `anchor`.
    Placement Collide(int piece, int anchor) {
        if (tray.IsBomb(piece)) return board.Collide(tray.CurrentGridData(piece), anchor, false);
        const int k = tray.RotationIndex(piece);
        if (anchor < 0 || anchor >= Board::kCells || !Bits::Has(AnchorsOf(piece, k), anchor)) return Placement{};
        const auto& shape = ShapesOf(piece)[size_t(k)];
        return Placement{true, false, anchor, Board::CellsAt(shape, anchor), shape.count};
    }

    // The turn: the board takes the piece at a position (from Collide, or the scene's
    // preview) and clears lines; the score and the gauge follow; then the tray takes
    // the piece back, deals when empty and tests every dealt piece with fits(id).
    template <class Fits>
    Turn PlayTurn(int piece, const Placement& p, GridColor color, Fits&& fits) {
        Turn t;
        if (p.ok) WritePlace(piece, p.anchor);
        t.drop = board.Drop(p, color);
        if (!p.ok) return t;
        AddPoints(t.drop.Points());
        if (m_haveRotateFeature) gauge.AddGauge(t.drop.gaugeIncrement);
        const int deals = tray.DealCount();
        t.gameOver = tray.OnPlaced(piece, fits);
        if (t.gameOver) m_isGameOver = true;
        t.dealt = tray.DealCount() != deals;
        if (t.dealt) m_written.Dealt();
        return t;
    }

    // The simulator's turn: what fits is the model's own fast test.
    DropResult Drop(int piece, const Placement& p, GridColor color = GridColor::Blue) {
        return PlayTurn(piece, p, color, [this](int id) { return FitsNow(id); }).drop;
    }

    // A tap on the gauge: spends a rotation to turn rotation mode on.
    bool SpendRotation() {
        if (!gauge.CanRotate() || !tray.OnRotate()) return false;
        gauge.UpdateCount(-1);
        return true;
    }

    // Turns a rotatable piece to orientation k by taps; false when it cannot.
    bool RotateTo(int piece, int k) {
        const int n = int(tray.Shape(piece).Selects.size());
        if (k < 0 || k >= n) return false;
        for (int taps = 0; tray.RotationIndex(piece) != k; ++taps)
            if (taps >= n || !tray.Rotate(piece)) return false;
        return true;
    }

    // Frames pass until the gauge is still, as while a player thinks.
    int SettleGauge() { return gauge.Settle(kFrameStep); }

    // The one continue after game over: empty board, new deal; score, window and rotations stay.
    void Continue() {
        board.Reset();
        tray.Reset();
        m_isGameOver = false;
        m_written.sink.Write(RecordedMove::Continue());
        m_written.Dealt();
    }

    // Every move from now on is written to `record` (null: nowhere). The caller
    // keeps it alive; a copy of the model writes nowhere.
    void RecordMovesTo(MoveRecord* record) {
        m_written.sink.to = record;
        m_written.Dealt();
        for (int id : tray.Actives()) m_written.SetOrientation(tray.PieceAt(id).slot, tray.RotationIndex(id));
    }
    // What the player did since the last written move and no move shows yet (a
    // rotation spent, pieces turned), as moves: a stopped game resumes with them.
    void PendingMoves(std::vector<RecordedMove>& out) const {
        const int spent = TurnsSinceWritten(-1, tray.IsRotateMode() ? 1 : 0, &out);
        if (spent == 0) return;
        for (int id : tray.Actives())
            if (!tray.IsBomb(id)) {
                out.push_back(RecordedMove::Turn(tray.PieceAt(id).slot, tray.RotationIndex(id), spent));
                return;
            }
    }

    int Score() const { return m_score; }
    // Points won outside a turn.
    void AddPoints(int points) { m_score += points; }
    bool IsGameOver() const { return m_isGameOver; }
    bool HaveRotateFeature() const { return m_haveRotateFeature; }

    Board board;
    TrayModel tray;
    Dealer dealer;
    RotationGauge gauge;

private:
    // Where the moves go, and each deal slot's orientation as last written (a turn
    // of a piece that is not placed is written before the next placement).
    struct Writer {
        MoveSink sink;
        std::array<int8_t, TrayModel::kPiecesPerDeal> written{};

        void Dealt() { written.fill(0); }
        void SetOrientation(int slot, int k) {
            if (slot >= 0 && slot < int(written.size())) written[size_t(slot)] = int8_t(k);
        }
        int Orientation(int slot) const { return slot >= 0 && slot < int(written.size()) ? written[size_t(slot)] : 0; }
    };

    // Turns of dealt pieces (but `except`) not yet written, the turn's spent
    // rotation on the first; returns the spend still to write (0 or 1).
    int TurnsSinceWritten(int except, int spent, std::vector<RecordedMove>* out) const {
        for (int id : tray.Actives()) {
            const auto& p = tray.PieceAt(id);
            if (id == except || tray.IsBomb(id) || p.rotation == m_written.Orientation(p.slot)) continue;
            if (out) out->push_back(RecordedMove::Turn(p.slot, p.rotation, spent));
            spent = 0;
        }
        return spent;
    }

    // The placement of a dealt piece as moves: the turns of the other pieces since
    // the last one, then the placement itself.
    void WritePlace(int piece, int anchor) {
        MoveRecord* to = m_written.sink.to;
        if (!to || tray.IsBomb(piece)) return;
        const int spent = TurnsSinceWritten(piece, tray.IsRotateMode() ? 1 : 0, &to->moves);
        for (int id : tray.Actives()) m_written.SetOrientation(tray.PieceAt(id).slot, tray.RotationIndex(id));
        const auto& placed = tray.PieceAt(piece);
        to->moves.push_back(RecordedMove::Place(placed.slot, placed.rotation, anchor, spent));
    }

    struct Cached {
        bool valid = false;
        int rotation = -1;
        Mask filled = 0;
        Mask anchors = 0;
    };

    // The fit test's answer (orientation order only matters for the hint, which
    // the tray does not need): the current orientation first, then the others
    // while a rotation is held.
    bool FitsNow(int piece) {
        const int cur = tray.RotationIndex(piece);
        if (AnchorsOf(piece, cur)) return true;
        if (!CanRotate()) return false;
        const auto shapes = ShapesOf(piece);
        for (int k = 0; k < int(shapes.size()); ++k)
            if (k != cur && board.FitAnchors(shapes[size_t(k)])) return true;
        return false;
    }

    typename Board::ShapeTable m_shapes;
    std::vector<Cached> m_cache;
    int m_score = 0;
    bool m_isGameOver = false;
    bool m_haveRotateFeature = false;
    Writer m_written;
};

}  // namespace Fernwick::Blocks
