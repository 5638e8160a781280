// A plain but complete block-mode scene: every object and set-up field the game
// flow, the displays, the board, the tray and the tutorial need, laid out on a
// 540 x 960 canvas with plain pictures. The flow tests build it headless; it is
// also a worked example for the real scene builders (which add the art).
//
//   world.RegisterScene("FlowerBlocks", [&](Platform::World& w) {
//       scene = Testing::BuildMinimalBlockScene(w, {0});
//   });
//
// The engine (persisters, audio, ads, transitions, the game system) is not part
// of the scene: it comes from the first scene as usual.
#pragma once
#include "platform/World.h"

namespace Quillon::UI {
class CScreen;
class CScreenManager;
}  // namespace Quillon::UI

namespace Fernwick::Blocks {

class BlocksGameController;
class BlocksGrid;
class BlocksSelect;
class BlocksSelectRotator;
class BlocksTutorialController;
class BlocksUIController;

namespace Testing {

struct MinimalBlockSceneOptions {
    int gameIndex = 0;               // a block mode, 0 to 3: board kind and rotation gauge
    float screenFadeSeconds = 0.2f;  // show and hide fades of "continue" and "end"; 0: none
};

// The parts a test drives or looks at; the scene owns them all.
struct MinimalBlockScene {
    Platform::SceneObject* canvas = nullptr;
    Platform::SceneObject* mainScreen = nullptr;
    BlocksGameController* controller = nullptr;
    BlocksUIController* ui = nullptr;
    BlocksTutorialController* tutorial = nullptr;
    BlocksGrid* grid = nullptr;
    BlocksSelect* tray = nullptr;
    BlocksSelectRotator* rotator = nullptr;
    Quillon::UI::CScreenManager* screens = nullptr;
    Quillon::UI::CScreen* continueScreen = nullptr;
    Quillon::UI::CScreen* endScreen = nullptr;
    Platform::SceneObject* continueButton = nullptr;
    Platform::SceneObject* declineButton = nullptr;
    Platform::SceneObject* restartButton = nullptr;
    Platform::SceneObject* homeButton = nullptr;
    Platform::SceneObject* rateButton = nullptr;
    Platform::SceneObject* hand = nullptr;
};

MinimalBlockScene BuildMinimalBlockScene(Platform::World& world, const MinimalBlockSceneOptions& options = {});

}  // namespace Testing
}  // namespace Fernwick::Blocks
