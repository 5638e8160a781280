// The "BricksFall" scene: background, top bar (home, score, best), the well with its
// bricks, column lights, start ghost, warning glow, blocker and continue flash, the
// break and game-over effects, the tutorial hand, the continue and end screens, and
// the controllers.
#pragma once
#include "platform/World.h"
#include "scenes/GameHud.h"
#include "scenes/Looks.h"

namespace Fernwick::Blocks::Scenes {

// Names of the scene's parts, for tests and tools.
inline constexpr const char* kWellObject = "Well";
inline constexpr const char* kBrickPlace = "Bricks";

void BuildBricksScene(Platform::World& world, const LookInfo& look);

}  // namespace Fernwick::Blocks::Scenes
