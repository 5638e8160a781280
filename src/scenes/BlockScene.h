// The block-mode scenes ("FlowerBlocks", "Hexa", "Glitter", "FlowerHexa"): background,
// top bar (home, score, best with its crown), board, tray, rotation gauge (flower
// looks), the continue and end screens, the tutorial hand, and the controllers.
#pragma once
#include "platform/World.h"
#include "scenes/GameHud.h"
#include "scenes/Looks.h"

namespace Fernwick::Blocks::Scenes {

// The rotation gauge's button (the shared buttons' names are in GameHud.h).
inline constexpr const char* kRotateButton = "rotate";

void BuildBlockScene(Platform::World& world, const LookInfo& look);

}  // namespace Fernwick::Blocks::Scenes
