// Recorded moves applied to a live game model, one at a time, each checked first:
// the step of Replay (MoveRecord.h) and of a resumed game. A move that is not legal
// on the model as it stands changes nothing and says why.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/blocks/rules/GameModel.h"
#include "game/blocks/rules/MoveRecord.h"
#include "game/bricks/rules/BricksGame.h"

namespace Fernwick::Blocks {

// FNV-1a over small integers: the end state's hash.
class StateHash {
public:
    // Takes the eight bytes of v lowest first by shifting, so the result does not depend on the
    // machine's byte order. Add(1) feeds the bytes 1,0,0,0,0,0,0,0 and Add(-1) feeds 0xff eight
    // times. A narrower value or a bool is widened first and costs eight bytes too. The hash
    // depends on order, so the sequence of Add calls in an EndState is part of its result.
    void Add(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            m_h ^= (uint64_t(v) >> (8 * i)) & 0xffu;
            m_h *= 1099511628211ull;
        }
    }
    uint64_t Value() const { return m_h; }

private:
    uint64_t m_h = 14695981039346656037ull;
};

inline ReplayError Fault(ReplayFault fault, int move, std::string reason) {
    return ReplayError{fault, move, std::move(reason)};
}

// Steps one block game through a record. It keeps a reference to the game, not a copy, so the game
// must outlive it. The counters below start at zero with the replayer, not with the game.
template <class Board>
class BlockMoveReplayer {
public:
    using Game = BlocksGameModel<Board>;

    explicit BlockMoveReplayer(Game& game) : m_game(game) {}

    // The colour a placed piece leaves on the board (the scene's own when resuming).
    std::function<GridColor(int piece)> colorOf;

    // Checks run from cheap to specific, and each one makes the next call's arguments valid: slot,
    // then piece, then orientation, then anchor. An empty ReplayError (fault None) means the move
    // was applied; `index` is only passed through to the error.
    ReplayError Apply(const RecordedMove& m, int index) {
        Game& g = m_game;
        if (m.kind == MoveKind::Slide) return Fault(ReplayFault::WrongMode, index, "a brick slide in a block mode");
        if (m.kind == MoveKind::Continue) {
            if (!g.IsGameOver()) return Fault(ReplayFault::NotOver, index, "a continue while the game is on");
            if (continued) return Fault(ReplayFault::SecondContinue, index, "a second continue");
            g.Continue();
            continued = true;
            return {};
        }
        // Stands after the Continue branch because a continue is the one move that needs a
        // finished game.
        if (g.IsGameOver()) return Fault(ReplayFault::GameOver, index, "a move after the game is over");
        const auto& actives = g.tray.Actives();
        if (m.slot < 0 || m.slot >= TrayModel::kPiecesPerDeal || m.rotationsSpent < 0 || m.rotationsSpent > 1)
            return Fault(ReplayFault::OutOfRange, index, "slot or rotations spent out of range");
        // The record names a slot, the model a piece id, so the id is looked up among the active
        // pieces. Bombs are passed over, and -1 stays when nothing matches.
        int piece = -1;
        for (int id : actives)
            if (g.tray.PieceAt(id).slot == m.slot && !g.tray.IsBomb(id)) piece = id;
        if (piece < 0) return Fault(ReplayFault::NeverDealt, index, "no dealt piece in that slot");
        const int orientations = int(g.tray.Shape(piece).Selects.size());
        if (m.orientation < 0 || m.orientation >= orientations)
            return Fault(ReplayFault::OutOfRange, index, "orientation out of range");
        if (m.kind == MoveKind::Place && (m.anchor < 0 || m.anchor >= Board::kCells))
            return Fault(ReplayFault::OutOfRange, index, "anchor cell out of range");
        // Whether the piece can turn and fit there is known before the spend, so an
        // illegal move changes nothing.
        const bool turns = m.orientation != g.tray.RotationIndex(piece);
        // Rotate mode already being on means a rotation was spent this turn, so a second spend is
        // refused here just like a spend with none earned.
        if (m.rotationsSpent > 0 && (g.tray.IsRotateMode() || !g.CanRotate()))
            return Fault(ReplayFault::NoRotation, index, "a rotation spent with none to spend");
        if (turns && m.rotationsSpent == 0 && !g.tray.PieceAt(piece).rotatable)
            return Fault(ReplayFault::CannotTurn, index, "a piece turned with no rotation spent");
        // The fit is asked for the recorded orientation, not the one the piece has now, since the
        // turn itself happens further down.
        if (m.kind == MoveKind::Place && !Bits::Has(g.AnchorsOf(piece, m.orientation), m.anchor))
            return Fault(ReplayFault::CellFull, index, "the piece does not fit there");
        // Spending must come before RotateTo: a piece that is not rotatable yet was let through
        // above only because this move pays for the turn.
        if (m.rotationsSpent > 0) {
            g.SpendRotation();
            ++rotationsSpent;
        }
        if (!g.RotateTo(piece, m.orientation)) return Fault(ReplayFault::CannotTurn, index, "the piece cannot turn so");
        if (m.kind == MoveKind::Turn) return {};
        const auto p = g.Collide(piece, m.anchor);
        g.Drop(piece, p, colorOf ? colorOf(piece) : GridColor::Blue);
        // Settles the gauge at once, as the simulator does after each drop, so a rotation earned
        // by this placement can be spent by the next recorded move.
        g.SettleGauge();
        ++moves;
        return {};
    }

    // Two games compare equal only if the same values are added in the same order, so adding,
    // dropping or reordering a field changes every hash.
    uint64_t EndState() const {
        const Game& g = m_game;
        StateHash h;
        // Only whether a cell is filled counts. The colours from colorOf stay out, so a resumed
        // game with its own colours hashes like a plain replay.
        for (int c = 0; c < Board::kCells; ++c) h.Add(Bits::Has(g.board.Filled(), c) ? 1 : 0);
        for (int id : g.tray.Actives()) {
            h.Add(id);
            h.Add(g.tray.RotationIndex(id));
            h.Add(g.tray.PieceAt(id).slot);
        }
        h.Add(g.tray.IsRotateMode());
        h.Add(g.Score());
        h.Add(g.gauge.Count());
        h.Add(g.dealer.PlacedCount());
        h.Add(g.dealer.CurrentMax());
        h.Add(g.IsGameOver());
        return h.Value();
    }

    int64_t moves = 0;
    int64_t rotationsSpent = 0;
    // Set by the first accepted continue; it makes a later one a SecondContinue fault.
    bool continued = false;

private:
    Game& m_game;
};

class BricksMoveReplayer {
public:
    explicit BricksMoveReplayer(BricksFallGame& game) : m_game(game) {}

    // Resolve runs before the checks, so a move is judged on the resolved well, and again after a
    // slide or continue, so EndState reads a resolved game.
    ReplayError Apply(const RecordedMove& m, int index) {
        BricksFallGame& g = m_game;
        g.Resolve();
        if (m.kind == MoveKind::Place || m.kind == MoveKind::Turn)
            return Fault(ReplayFault::WrongMode, index, "a block move in BricksFall");
        if (m.kind == MoveKind::Continue) {
            if (!g.IsGameOver()) return Fault(ReplayFault::NotOver, index, "a continue while the game is on");
            // A continue can be refused by this flag or by the game itself. With the flag set, the
            // game's Continue is not called.
            if (continued || !g.Continue()) return Fault(ReplayFault::SecondContinue, index, "a second continue");
            continued = true;
            g.Resolve();
            return {};
        }
        if (g.IsGameOver()) return Fault(ReplayFault::GameOver, index, "a move after the game is over");
        // Keeps the index inside the brick pool before CanPress and Brick use it.
        if (m.brick < 0 || m.brick >= kBrickPoolSize || m.column < 0 || m.column >= kWellCols)
            return Fault(ReplayFault::OutOfRange, index, "brick or column out of range");
        if (!g.CanPress(m.brick)) return Fault(ReplayFault::NeverDealt, index, "no settled brick with that index");
        const BricksWell& w = g.Well();
        // The brick's own column is refused as well, since staying put is no slide. A brick at
        // startX 3 with a reach of 1 to 5 may go to 1, 2, 4 or 5.
        if (m.column == w.Brick(m.brick).startX || m.column < w.ReachLeft(m.brick) || m.column > w.ReachRight(m.brick))
            return Fault(ReplayFault::CellFull, index, "the brick cannot slide to that column");
        if (!g.Slide(m.brick, m.column).moved)
            return Fault(ReplayFault::CellFull, index, "the brick cannot slide to that column");
        ++moves;
        g.Resolve();
        return {};
    }

    uint64_t EndState() const {
        const BricksFallGame& g = m_game;
        StateHash h;
        for (int r = 0; r < kWellRows; ++r)
            for (int c = 0; c < kWellCols; ++c) h.Add(g.Well().Cell(r, c));
        // Covers the whole pool by index, not only the bricks in the grid, so the same well built
        // from differently numbered bricks hashes differently.
        for (int i = 0; i < kBrickPoolSize; ++i) {
            const BrickRecord& b = g.Brick(i);
            for (int v : {int(b.form), int(b.startX), int(b.startY), int(b.inGrid), int(b.candidate)}) h.Add(v);
        }
        // The spawner's counters are included so that two wells that look alike but stand at
        // different points of the spawning do not match.
        for (int v : {g.Score(), g.RowsBroken(), g.Turns(), g.Spawner().m_move, g.Spawner().m_maxLevel}) h.Add(v);
        h.Add(g.Warning());
        h.Add(int(g.Phase()));
        return h.Value();
    }

    int64_t moves = 0;
    bool continued = false;

private:
    BricksFallGame& m_game;
};

}  // namespace Fernwick::Blocks
