// Headless BricksFall games played by a slide bot on the rules model: the mode's
// part of tessalune-sim. A move (a "placement" in the report) is one slide.
#pragma once
#include <cstdint>

#include "game/blocks/rules/Simulation.h"

namespace Fernwick::Blocks {

// Plays one game; the tutorial is not played.
GameResult PlayBricksGame(uint64_t seed, BotKind bot, bool allowContinue, int64_t maxMoves);

// Plays options.games games on options.threads threads.
ModeStats SimulateBricks(const SimOptions& options);

}  // namespace Fernwick::Blocks
