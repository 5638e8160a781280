// The block-mode scene of the game (scenes/BlockScene.h) as the flow tests build it:
// the real builder with plain motion (the board's and the tray's animations end on
// their first update), the tests' own screen fades and a hidden gauge in the modes
// without one. Without an asset store the pictures are plain quads.
//
//   world.RegisterScene("FlowerBlocks", [&](Platform::World& w) {
//       scene = Testing::BuildMinimalBlockScene(w, {0});
//   });
//
// The engine (persisters, audio, ads, transitions, the game system) is not part
// of the scene: it comes from the first scene as usual.
#pragma once
#include "game/blocks/rules/Modes.h"
#include "platform/World.h"
#include "scenes/BlockScene.h"
#include "scenes/Looks.h"

namespace Fernwick::Blocks::Testing {

struct MinimalBlockSceneOptions {
    int gameIndex = 0;               // a block mode, 0 to 3: board kind and rotation gauge
    float screenFadeSeconds = 0.2f;  // show and hide fades of "continue" and "end"; 0: none
};

// The parts a test drives or looks at; the scene owns them all.
using MinimalBlockScene = Scenes::BlockSceneParts;

inline MinimalBlockScene BuildMinimalBlockScene(Platform::World& world, const MinimalBlockSceneOptions& options = {}) {
    const ModeInfo* mode = FindBlockMode(options.gameIndex);
    const Scenes::LookInfo& look = Scenes::kLooks[static_cast<size_t>(mode ? mode->gameIndex : kBlockModes[0].gameIndex)];
    return Scenes::BuildBlockScene(world, look, {.plainMotion = true, .screenFadeSeconds = options.screenFadeSeconds, .hiddenGauge = true});
}

}  // namespace Fernwick::Blocks::Testing
