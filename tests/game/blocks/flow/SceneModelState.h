// The whole state of a block game, read once from a running scene and once from
// the game model the simulator plays on, so the two can be compared field by field
// after every move and hashed at the end: board cells and colours, score, game
// over, the deal (ids, shapes, orientations, what fits, what turns), rotation and
// bomb modes, the dealer's window and count, the gauge and the rotations held.
//
// The scene side also checks its pictures against its rules: every board cell shows
// its filled picture (in its colour's sprite) exactly when it is filled, and the
// gauge shows the rotations held.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/blocks/board/BlocksGrid.h"
#include "game/blocks/board/BlocksGridItem.h"
#include "game/blocks/flow/BlocksGameController.h"
#include "game/blocks/rules/GameModel.h"
#include "game/blocks/tray/BlocksSelect.h"
#include "game/blocks/tray/BlocksSelectRotator.h"

namespace SceneModel {

using namespace Fernwick::Blocks;

struct DealtPiece {
    int id = -1;
    int shape = -1;
    int rotation = 0;
    bool canPlace = false;
    bool rotatable = false;
    friend bool operator==(const DealtPiece&, const DealtPiece&) = default;
};

struct BlocksState {
    std::vector<int> cells;  // per cell: -2 not playable, -1 empty, else the colour
    int score = 0;
    bool gameOver = false;
    std::vector<DealtPiece> dealt;  // tray order
    bool rotateMode = false;
    bool bombMode = false;
    int deals = 0;
    int placedCount = 0;  // the dealer's count towards the next level
    int windowMax = 0;    // the dealer's highest level
    int rotationsHeld = 0;
    float gaugeCount = 0.0f;
    float gaugeFill = 0.0f;
    bool gaugeRising = false;
    friend bool operator==(const BlocksState&, const BlocksState&) = default;

    // FNV-1a over every field, floats by their bits.
    uint64_t Hash() const {
        uint64_t h = 14695981039346656037ull;
        auto mix = [&h](uint64_t v) {
            for (int i = 0; i < 8; ++i) {
                h ^= (v >> (8 * i)) & 0xffu;
                h *= 1099511628211ull;
            }
        };
        auto bits = [](float f) {
            uint32_t u = 0;
            std::memcpy(&u, &f, sizeof u);
            return uint64_t(u);
        };
        for (int c : cells) mix(uint64_t(int64_t(c)));
        mix(uint64_t(score));
        mix(gameOver);
        for (const DealtPiece& p : dealt) {
            mix(uint64_t(p.id));
            mix(uint64_t(int64_t(p.shape)));
            mix(uint64_t(p.rotation));
            mix(p.canPlace);
            mix(p.rotatable);
        }
        mix(rotateMode);
        mix(bombMode);
        mix(uint64_t(deals));
        mix(uint64_t(placedCount));
        mix(uint64_t(windowMax));
        mix(uint64_t(rotationsHeld));
        mix(bits(gaugeCount));
        mix(bits(gaugeFill));
        mix(gaugeRising);
        return h;
    }
};

// The parts both sides share the types of.
inline void ReadTray(const TrayModel& tray, const Dealer& dealer, const RotationGauge& gauge, BlocksState& s) {
    for (int id : tray.Actives()) {
        const TrayModel::Piece& p = tray.PieceAt(id);
        s.dealt.push_back({id, p.shape, p.rotation, p.canPlace, p.rotatable});
    }
    s.rotateMode = tray.IsRotateMode();
    s.bombMode = tray.IsBombMode();
    s.deals = tray.DealCount();
    s.placedCount = dealer.PlacedCount();
    s.windowMax = dealer.CurrentMax();
    s.rotationsHeld = gauge.Count();
    s.gaugeCount = gauge.GaugeCount();
    s.gaugeFill = gauge.Fill();
    s.gaugeRising = gauge.IsRising();
}

template <class Board>
BlocksState ModelState(const BlocksGameModel<Board>& model) {
    BlocksState s;
    for (int cell = 0; cell < Board::kCells; ++cell)
        s.cells.push_back(!Board::IsPlayable(cell)        ? -2
                          : model.board.IsFilled(cell) ? int(model.board.ColorOf(cell))
                                                       : -1);
    s.score = model.Score();
    s.gameOver = model.IsGameOver();
    ReadTray(model.tray, model.dealer, model.gauge, s);
    return s;
}

// The scene's state, from its game controller's model; the pictures are checked on the way.
inline BlocksState SceneState(BlocksGameController& controller) {
    BlocksState s;
    BlocksGrid& grid = *controller.m_grid;
    const BoardRules& rules = grid.Rules();
    for (int cell = 0; cell < rules.Cells(); ++cell)
        s.cells.push_back(!rules.IsPlayable(cell) ? -2 : rules.IsFilled(cell) ? int(rules.ColorOf(cell)) : -1);
    for (BlocksGridItem* item : grid.Grids()) {
        if (!item->Playable() || !item->m_imgFilled) continue;
        const int cell = item->CellIndex();
        const bool shown = item->m_imgFilled->Object()->ActiveSelf();
        EXPECT_EQ(shown, rules.IsFilled(cell)) << "the picture of cell " << cell;
        if (shown && rules.IsFilled(cell)) {
            EXPECT_EQ(item->m_imgFilled->sprite, controller.GetPieceSprite(rules.ColorOf(cell)))
                << "the colour of cell " << cell;
        }
    }
    s.score = controller.Score();
    s.gameOver = controller.IsGameOver();
    BlocksGame& game = controller.Game();
    ReadTray(game.Tray(), game.DealerModel(), game.Gauge(), s);
    if (const BlocksSelectRotator* rotator = controller.m_selection->m_rotator; rotator && rotator->m_txtCount) {
        EXPECT_EQ(rotator->m_txtCount->text, std::to_string(s.rotationsHeld)) << "the rotations shown";
    }
    return s;
}

// Field by field, so a failure names what differs. Scripted deals name shapes, not
// pieces: which copy of a shape each side deals is then theirs (sameCopies false).
inline void ExpectSame(const BlocksState& scene, const BlocksState& model, bool sameCopies = true) {
    const bool failedBefore = testing::Test::HasFailure();
    ASSERT_EQ(scene.cells.size(), model.cells.size());
    for (size_t cell = 0; cell < scene.cells.size(); ++cell)
        ASSERT_EQ(scene.cells[cell], model.cells[cell]) << "cell " << cell << " (-1 empty, else its colour)";
    ASSERT_EQ(scene.score, model.score);
    EXPECT_EQ(scene.gameOver, model.gameOver);
    ASSERT_EQ(scene.dealt.size(), model.dealt.size()) << "pieces dealt";
    for (size_t i = 0; i < scene.dealt.size(); ++i) {
        const DealtPiece& a = scene.dealt[i];
        const DealtPiece& b = model.dealt[i];
        if (sameCopies) {
            EXPECT_EQ(a.id, b.id) << "slot " << i;
        }
        EXPECT_EQ(a.shape, b.shape) << "slot " << i;
        EXPECT_EQ(a.rotation, b.rotation) << "slot " << i;
        EXPECT_EQ(a.canPlace, b.canPlace) << "slot " << i << ": what fits";
        EXPECT_EQ(a.rotatable, b.rotatable) << "slot " << i;
    }
    EXPECT_EQ(scene.rotateMode, model.rotateMode);
    EXPECT_EQ(scene.bombMode, model.bombMode);
    EXPECT_EQ(scene.deals, model.deals);
    EXPECT_EQ(scene.placedCount, model.placedCount) << "the dealer's count";
    EXPECT_EQ(scene.windowMax, model.windowMax) << "the dealer's window";
    EXPECT_EQ(scene.rotationsHeld, model.rotationsHeld) << "rotations held";
    EXPECT_EQ(scene.gaugeCount, model.gaugeCount) << "the gauge";
    EXPECT_EQ(scene.gaugeFill, model.gaugeFill) << "the gauge's fill";
    EXPECT_EQ(scene.gaugeRising, model.gaugeRising);
    if (sameCopies && !failedBefore && !testing::Test::HasFailure()) {
        EXPECT_TRUE(scene == model) << "a field the messages above do not name differs";
    }
}

}  // namespace SceneModel
