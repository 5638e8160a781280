// One block game of either board behind one interface: the game model the scene's
// game controller owns (board, tray, dealer, gauge, score) and the turn it asks of
// it for every drop. The turn counts its points in the model, and the controller
// shows and saves that score (IGameModel). The board, tray and gauge components
// work on its parts and show the turn's result; the simulator plays the very same
// turn on BlocksGameModel directly.
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "game/blocks/rules/BoardRules.h"
#include "game/blocks/rules/GameModel.h"
#include "game/blocks/rules/IGameModel.h"
#include "game/blocks/rules/Modes.h"
#include "game/blocks/rules/MoveReplay.h"

namespace Fernwick::Blocks {

// A drop's result on either board, all the board, tray, HUD, gauge and effects show
// of it: the score before it, the board before it (the bomb empties what it covers),
// points, complete lines and their cells (in line search order through the board's
// LineCellsInOrder), the gauge step, whether the tray dealt again, whether the game
// is over.
struct BlocksTurn {
    bool placed = false;
    int scoreBefore = 0;
    BoardRules::Mask filledBefore = 0;
    BoardRules::Drop drop;
    bool dealt = false;
    bool gameOver = false;
};

class BlocksGame : public IGameModel {
public:
    using Fits = std::function<bool(int piece)>;

    virtual ~BlocksGame() = default;

    virtual BoardRules& Board() = 0;
    virtual const BoardRules& Board() const = 0;
    virtual TrayModel& Tray() = 0;
    virtual const TrayModel& Tray() const = 0;
    virtual Dealer& DealerModel() = 0;
    virtual RotationGauge& Gauge() = 0;
    virtual const RotationGauge& Gauge() const = 0;

    // A game on this catalogue: empty board, zero score (the components start the
    // tray, dealer and gauge their way).
    virtual void Prepare(const BlocksItemData& items, bool haveRotateFeature) = 0;
    // The turn of a drop at a placement from the board's preview; fits(id) is the
    // scene's fit test of each dealt piece (it shows the rotation hint).
    virtual BlocksTurn PlayTurn(int piece, const BoardRules::Placement& p, GridColor color, const Fits& fits) = 0;
    // The result of the last PlayTurn.
    virtual const BlocksTurn& LastTurn() const = 0;
    // The one continue after game over: empty board, new deal; score, the dealer's
    // window and rotations stay.
    virtual void Continue() = 0;
    // The model writes every move to `record` from now on (null: nowhere).
    virtual void RecordMovesTo(MoveRecord* record) = 0;
    // Spends and turns not yet shown by a written move (see BlocksGameModel).
    virtual void PendingMoves(std::vector<RecordedMove>& out) const = 0;
    // Plays recorded moves on the model as they come, each checked first (a resumed
    // game); colorOf gives a placed piece's colour. Stops at the first illegal one.
    virtual ReplayError PlayMoves(std::span<const RecordedMove> moves, const std::function<GridColor(int)>& colorOf) = 0;
};

template <class BoardModel>
class BlocksGameOf final : public BlocksGame {
public:
    BoardRules& Board() override { return m_rules; }
    const BoardRules& Board() const override { return m_rules; }
    TrayModel& Tray() override { return m_model.tray; }
    const TrayModel& Tray() const override { return m_model.tray; }
    Dealer& DealerModel() override { return m_model.dealer; }
    RotationGauge& Gauge() override { return m_model.gauge; }
    const RotationGauge& Gauge() const override { return m_model.gauge; }

    void Prepare(const BlocksItemData& items, bool haveRotateFeature) override { m_model.Prepare(items, haveRotateFeature); }

    BlocksTurn PlayTurn(int piece, const BoardRules::Placement& p, GridColor color, const Fits& fits) override {
        BlocksTurn out;
        out.scoreBefore = m_model.Score();
        out.filledBefore = m_rules.Filled();
        const auto t = m_model.PlayTurn(piece, static_cast<typename BoardModel::Placement>(p), color, fits);
        out.placed = p.ok;
        out.drop = {t.drop.piecePoints, t.drop.linePoints,  t.drop.cleared.lines, t.drop.cleared.count,
                    BoardRules::Mask(t.drop.cleared.cells), t.drop.gaugeIncrement};
        out.dealt = t.dealt;
        out.gameOver = t.gameOver;
        m_last = out;
        return out;
    }
    const BlocksTurn& LastTurn() const override { return m_last; }
    void Continue() override { m_model.Continue(); }
    void RecordMovesTo(MoveRecord* record) override { m_model.RecordMovesTo(record); }
    void PendingMoves(std::vector<RecordedMove>& out) const override { m_model.PendingMoves(out); }
    ReplayError PlayMoves(std::span<const RecordedMove> moves, const std::function<GridColor(int)>& colorOf) override {
        BlockMoveReplayer<BoardModel> r(m_model);
        r.colorOf = colorOf;
        for (size_t i = 0; i < moves.size(); ++i) {
            ReplayError e = r.Apply(moves[i], int(i));
            if (e.fault != ReplayFault::None) return e;
        }
        return {};
    }

    int Score() const override { return m_model.Score(); }
    void AddPoints(int points) override { m_model.AddPoints(points); }
    bool IsGameOver() const override { return m_model.IsGameOver(); }

    BlocksGameModel<BoardModel>& Model() { return m_model; }

private:
    BlocksGameModel<BoardModel> m_model;
    BoardRulesOf<BoardModel> m_rules{m_model.board};
    BlocksTurn m_last;
};

// The game model of a block board kind.
inline std::unique_ptr<BlocksGame> MakeBlocksGame(BoardKind board) {
    if (board == BoardKind::Hexagon) return std::make_unique<BlocksGameOf<HexBoard>>();
    return std::make_unique<BlocksGameOf<SquareBoard>>();
}

}  // namespace Fernwick::Blocks
