// The block-mode scenes ("FlowerBlocks", "Hexa", "Glitter", "FlowerHexa"): background,
// top bar (home, score, best with its crown), board, tray, rotation gauge (flower
// looks), the continue and end screens, the tutorial hand, and the controllers.
#pragma once
#include "platform/World.h"
#include "scenes/Looks.h"

namespace Fernwick::Blocks::Scenes {

// Names of the block scenes' buttons (scene objects), for tests and tools.
inline constexpr const char* kHomeButton = "home";
inline constexpr const char* kRestartButton = "restart";
inline constexpr const char* kEndHomeButton = "end_home";
inline constexpr const char* kRateButton = "rate";
inline constexpr const char* kContinueButton = "continue";
inline constexpr const char* kNoThanksButton = "no_thanks";
inline constexpr const char* kRotateButton = "rotate";

void BuildBlockScene(Platform::World& world, const LookInfo& look);

}  // namespace Fernwick::Blocks::Scenes
