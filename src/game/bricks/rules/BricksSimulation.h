// Headless BricksFall games played by a slide bot on the rules model: the mode's
// part of tessalune-sim. A move (a "placement" in the report) is one slide.
#pragma once
#include <array>
#include <cstdint>

#include "framework/generic/Random.h"
#include "game/blocks/rules/Simulation.h"
#include "game/bricks/rules/BricksGame.h"

namespace Fernwick::Blocks {

// Picks a slide on the rules model: random over every reachable column, or greedy
// (each slide resolved on a copy up to the next spawn, which it does not peek at:
// points, a low stack, few covered holes). The autoplay bot uses it too.
class BricksSlideBot {
public:
    struct Move {
        int brick = -1;
        int column = -1;
    };

    void Reset(BotKind kind, uint64_t seed);
    // The next slide, or false when no settled brick can move.
    bool Choose(const BricksFallGame& g, Move& out);

private:
    void Collect(const BricksFallGame& g);
    Move PickGreedy(const BricksFallGame& g);

    BotKind m_kind = BotKind::Random;
    Quillon::Random m_rand;
    std::array<Move, kBrickPoolSize * kWellCols> m_moves{};
    int m_count = 0;
    BricksFallGame m_trial;
};

// Plays one game; the tutorial is not played. Its moves go to `record` when one is given.
GameResult PlayBricksGame(uint64_t seed, BotKind bot, bool allowContinue, int64_t maxMoves,
                          MoveRecord* record = nullptr);

// Plays options.games games on options.threads threads.
ModeStats SimulateBricks(const SimOptions& options);

}  // namespace Fernwick::Blocks
