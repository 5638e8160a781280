// The simulator's block bots on the game model: random over every legal
// placement, or greedy (one ply: points, room left, holes, ragged edges, and
// whether the rest of the tray still fits). Tests replay their games through the
// scene, so the choice is public.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "framework/generic/Random.h"
#include "game/blocks/rules/Bits.h"
#include "game/blocks/rules/GameModel.h"
#include "game/blocks/rules/Simulation.h"

namespace Fernwick::Blocks {

template <class Board>
class BlocksBot {
public:
    using Game = BlocksGameModel<Board>;
    using Mask = typename Board::Mask;

    struct Move {
        int piece = -1;
        int orientation = 0;
        int anchor = -1;
    };

    BlocksBot(BotKind kind, uint64_t seed) { Reset(kind, seed); }
    void Reset(BotKind kind, uint64_t seed) {
        m_kind = kind;
        m_rand.Seed(seed);
    }

    // The next move; spends a rotation only when nothing fits as the pieces stand.
    std::optional<Move> Choose(Game& g, int64_t& rotationsSpent) {
        if (Collect(g) == 0) {
            if (g.tray.IsRotateMode() || !g.SpendRotation()) return std::nullopt;
            ++rotationsSpent;
            if (Collect(g) == 0) return std::nullopt;
        }
        return m_kind == BotKind::Random ? PickRandom() : PickGreedy(g);
    }

private:
    struct Option {
        int piece = -1;
        int orientation = 0;
        Mask anchors = 0;
        int count = 0;
    };

    // Every (piece, orientation) with the anchors where it fits; all orientations in rotation mode.
    int Collect(Game& g) {
        m_count = 0;
        m_total = 0;
        const bool all = g.tray.IsRotateMode();
        for (int piece : g.tray.Actives()) {
            const int cur = g.tray.RotationIndex(piece);
            const int from = all ? 0 : cur;
            const int to = all ? int(g.ShapesOf(piece).size()) : cur + 1;
            for (int k = from; k < to; ++k) {
                const Mask anchors = g.AnchorsOf(piece, k);
                if (!anchors || m_count == int(m_options.size())) continue;
                const int count = Bits::Popcount(anchors);
                m_options[m_count++] = Option{piece, k, anchors, count};
                m_total += count;
            }
        }
        return m_total;
    }

    // Uniform over every legal placement.
    Move PickRandom() {
        int n = m_rand.Range(0, m_total);
        for (int i = 0; i < m_count; ++i) {
            const int here = m_options[i].count;
            if (n < here) return Move{m_options[i].piece, m_options[i].orientation, Bits::Nth(m_options[i].anchors, n)};
            n -= here;
        }
        return Move{};
    }

    // One ply: points, room left, holes, ragged edges, and whether the rest of the tray still fits.
    Move PickGreedy(Game& g) {
        Move best;
        double bestValue = -1e300;
        for (int i = 0; i < m_count; ++i) {
            const Option& opt = m_options[i];
            const GridSelectData& o = g.tray.Shape(opt.piece).Selects[size_t(opt.orientation)];
            Bits::ForEach(opt.anchors, [&](int anchor) {
                Board after = g.board;
                const auto d = after.Drop(after.Collide(o, anchor, true), GridColor::Blue);
                int stuck = 0;
                for (int other : g.tray.Actives()) {
                    if (other == opt.piece) continue;
                    if (!after.CanPlaceOnGrid(g.ShapesOf(other), g.tray.RotationIndex(other), g.CanRotate()).fits)
                        ++stuck;
                }
                const double value = Evaluate(after, d.Points(), stuck);
                if (value > bestValue) {
                    bestValue = value;
                    best = Move{opt.piece, opt.orientation, anchor};
                }
            });
        }
        return best;
    }

    static double Evaluate(const Board& b, int points, int stuck) {
        constexpr const auto& t = Board::kT;
        const Mask filled = b.Filled();
        const Mask empty = b.Free();
        int ragged = 0;
        Mask hasEmptyNeighbour = 0;
        for (const auto& e : t.edges) {
            ragged += Bits::Popcount(Mask(filled ^ (filled >> e.shift)) & e.mask);
            hasEmptyNeighbour |= Mask(empty >> e.shift) & e.mask;
            hasEmptyNeighbour |= Mask((empty & e.mask) << e.shift);
        }
        const int holes = Bits::Popcount(Mask(empty & ~hasEmptyNeighbour));
        const int room = Bits::Popcount(empty);
        return 1.0 * points + 0.6 * room - 3.0 * holes - 0.7 * ragged - 60.0 * stuck;
    }

    BotKind m_kind = BotKind::Random;
    Quillon::Random m_rand;
    std::array<Option, 64> m_options{};
    int m_count = 0;
    int m_total = 0;
};

}  // namespace Fernwick::Blocks
