/*
 * Plays whole games on the rules model with no scene. A loop asks the bot for a slide, plays it
 * and advances the phases until the turn returns, tallying the rows each break pass took. The bot
 * lists the reachable slides, then draws one or tries each on its own copy of the game. One player
 * object holds game and bot, and both are set up anew at the start of each game.
 */
#include "game/bricks/rules/BricksSimulation.h"

#include <algorithm>
#include <array>
#include <memory>

#include "game/bricks/rules/BricksGame.h"

namespace Fernwick::Blocks {

namespace {

// Points, a low stack and few covered holes.
double Evaluate(const BricksWell& w, int points) {
    int height = 0, holes = 0, filled = 0;
    for (int x = 0; x < kWellCols; ++x) {
        bool covered = false;
        for (int y = 0; y < kWellRows; ++y) {
            const bool full = w.Cell(y, x) >= 0;
            if (full && !covered) {
                covered = true;
                height = std::max(height, kWellRows - y);
            }
            if (full) ++filled;
            if (!full && covered) ++holes;
        }
    }
    // A column filled at rows 9 and 11 but not 10 has height 12 - 9 = 3, one hole and two filled
    // cells: with no points that is -4.5 - 2 - 0.6 = -7.1.
    return 2.0 * points - 1.5 * height - 2.0 * holes - 0.3 * filled;
}

// A game and a bot, reused from game to game.
struct BricksPlayer {
    BricksFallGame g;
    BricksSlideBot bot;

    GameResult Play(uint64_t dealSeed, uint64_t botSeed, BotKind kind, bool allowContinue, int64_t maxMoves,
                    MoveRecord* record = nullptr) {
        GameResult r;
        g.Start(dealSeed, false, 1);
        g.RecordMovesTo(record);
        bot.Reset(kind, botSeed);
        for (;;) {
            // Count() has already resolved the later turns, so this mainly settles what Start()
            // left pending.
            g.Resolve();
            if (g.IsGameOver()) {
                if (allowContinue && g.Continue()) {
                    r.continued = true;
                    Count(r);
                    continue;
                }
                break;
            }
            // Tested after game over, so a game that ends on its last allowed move is not marked
            // as capped.
            if (r.moves >= maxMoves) {
                r.capped = true;
                break;
            }
            BricksSlideBot::Move m;
            // A slide that moves nothing must end the game too, or the loop could repeat it
            // forever.
            if (!bot.Choose(g, m) || !g.Slide(m.brick, m.column).moved) {
                r.stalled = true;
                break;
            }
            ++r.moves;
            Count(r);
        }
        r.score = g.Score();
        r.rowsBroken = g.RowsBroken();
        // The game may be reused after this call while the record belongs to the caller, so the
        // pointer must not stay behind.
        g.RecordMovesTo(nullptr);
        return r;
    }

    // Resolves the turn pass by pass, counting the rows each break pass took.
    void Count(GameResult& r) {
        // LastBreak() is valid only while Breaking, so it is read before Advance(). Each pass of a
        // chain is tallied on its own, and passes above kMaxLinesAtOnce share the last slot.
        while (g.Phase() != BricksPhase::PlayerTurn && g.Phase() != BricksPhase::GameOver) {
            if (g.Phase() == BricksPhase::Breaking)
                ++r.linesByCount[size_t(std::min(g.LastBreak().rows.count, kMaxLinesAtOnce))];
            if (!g.Advance()) break;
        }
    }
};

}  // namespace

void BricksSlideBot::Reset(BotKind kind, uint64_t seed) {
    m_kind = kind;
    m_rand.Seed(seed);
}

bool BricksSlideBot::Choose(const BricksFallGame& g, Move& out) {
    Collect(g);
    if (m_count == 0) return false;
    out = m_kind == BotKind::Random ? m_moves[size_t(m_rand.Range(0, m_count))] : PickGreedy(g);
    return true;
}

void BricksSlideBot::Collect(const BricksFallGame& g) {
    m_count = 0;
    const BricksWell& w = g.Well();
    for (int i = 0; i < kBrickPoolSize; ++i) {
        if (!g.CanPress(i)) continue;
        const BrickRecord& b = w.Brick(i);
        // The brick's own column lies inside this range and is skipped as no move: at column 3
        // with reach 1 to 5 it adds 1, 2, 4 and 5.
        const int lo = w.ReachLeft(i), hi = w.ReachRight(i);
        for (int x = lo; x <= hi; ++x)
            if (x != b.startX && m_count < int(m_moves.size())) m_moves[size_t(m_count++)] = Move{i, x};
    }
}

BricksSlideBot::Move BricksSlideBot::PickGreedy(const BricksFallGame& g) {
    Move best = m_moves[0];
    double bestValue = -1e300;
    for (int i = 0; i < m_count; ++i) {
        m_trial = g;
        m_trial.Slide(m_moves[size_t(i)].brick, m_moves[size_t(i)].column);
        // Stopping at Settled matters because the copy also holds the spawner's state, and going
        // on would reveal the real next spawn.
        while (m_trial.Phase() != BricksPhase::Settled && m_trial.Phase() != BricksPhase::GameOver &&
               m_trial.Phase() != BricksPhase::PlayerTurn && m_trial.Advance()) {
        }
        const double value = Evaluate(m_trial.Well(), m_trial.Score() - g.Score());
        // On equal values the first slide listed wins: lowest brick index, then leftmost column.
        if (value > bestValue) {
            bestValue = value;
            best = m_moves[size_t(i)];
        }
    }
    return best;
}

GameResult PlayBricksGame(uint64_t seed, BotKind bot, bool allowContinue, int64_t maxMoves, MoveRecord* record) {
    auto player = std::make_unique<BricksPlayer>();
    return player->Play(seed, Quillon::Random::Mix(seed, 3), bot, allowContinue, maxMoves, record);
}

ModeStats SimulateBricks(const SimOptions& options) {
    ModeStats s = RunGames(GameName[kBricksGameIndex], kBricksGameIndex, options, [&]() -> GamePlayer {
        // Each call of the outer lambda makes its own player, which the returned callable keeps
        // alive and reuses from game to game.
        auto player = std::make_shared<BricksPlayer>();
        return [player, &options](uint64_t seed) {
            MoveRecord moves;
            GameResult r = player->Play(DealSeed(options, kBricksGameIndex, seed), Quillon::Random::Mix(seed, 3),
                                        options.bot, options.allowContinue, options.maxMoves,
                                        options.recordMoves ? &moves : nullptr);
            r.record = std::move(moves);
            return r;
        };
    });
    s.hasRotations = false;
    return s;
}

}  // namespace Fernwick::Blocks
