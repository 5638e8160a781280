// The block-mode scenes ("FlowerBlocks", "Hexa", "Glitter", "FlowerHexa"): background,
// top bar (home, score, best with its crown), board, tray, rotation gauge (flower
// looks), the continue and end screens, the tutorial hand, and the controllers.
//
// Tests build the same scene with options (plain motion, their own screen fades) and
// drive it through the parts the builder hands back:
//
//   BlockSceneParts parts = BuildBlockScene(world, kLooks[0], {.plainMotion = true});
//   parts.tray->GetActives() ...
#pragma once
#include "platform/World.h"
#include "scenes/GameHud.h"
#include "scenes/Looks.h"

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
}  // namespace Fernwick::Blocks

namespace Fernwick::Blocks::Scenes {

// The rotation gauge's button (the shared buttons' names are in GameHud.h).
inline constexpr const char* kRotateButton = "rotate";

struct BlockSceneOptions {
    // The board's and the tray's base animators: breaks, the game over, placements
    // and deals end on their first update, so a test counts no animation frames.
    bool plainMotion = false;
    // The "continue" and "end" screens show and hide with a fade of that many seconds
    // and no other motion (0: at once); negative: the look's own motion.
    float screenFadeSeconds = -1.0f;
    // Modes without the rotation gauge get one too, hidden: a test reads the gauge's
    // model in every mode.
    bool hiddenGauge = false;
    // Only the canvas, the play column, the board with its animators, the tray (with
    // its gauge) and the drag area: no controllers, top bar, screens or tutorial hand.
    // The caller hands board and tray their game host and runs their updates.
    bool boardAndTrayOnly = false;
};

// What the builder made that a test or a tool drives or reads; the scene owns all of it.
struct BlockSceneParts {
    Platform::SceneObject* canvas = nullptr;
    Platform::SceneObject* mainScreen = nullptr;  // the play column
    BlocksGameController* controller = nullptr;
    BlocksUIController* ui = nullptr;
    BlocksTutorialController* tutorial = nullptr;
    BlocksGrid* grid = nullptr;
    BlocksSelect* tray = nullptr;
    BlocksSelectRotator* rotator = nullptr;  // null without the gauge (unless hiddenGauge)
    Quillon::UI::CScreenManager* screens = nullptr;
    Quillon::UI::CScreen* continueScreen = nullptr;
    Quillon::UI::CScreen* endScreen = nullptr;
    Platform::SceneObject* continueButton = nullptr;
    Platform::SceneObject* declineButton = nullptr;
    Platform::SceneObject* restartButton = nullptr;
    Platform::SceneObject* homeButton = nullptr;  // the end screen's
    Platform::SceneObject* rateButton = nullptr;
    Platform::SceneObject* hand = nullptr;
    Platform::SceneObject* dragArea = nullptr;  // where a dragged piece goes
    // The board's layout from its rect's top-left corner (BlocksGrid::InitGrid).
    Platform::Vector2 gridPosOffset{};
    Platform::Vector2 gridSpace{};
};

BlockSceneParts BuildBlockScene(Platform::World& world, const LookInfo& look, const BlockSceneOptions& options = {});

}  // namespace Fernwick::Blocks::Scenes
