// What the player sees, read from the running scene: the state dump, the autoplay
// bot, the tests and the benchmarks read the same things through this.
//
// A button is a scene object whose event trigger listens for a click; its name is
// the one a driver taps by (the constants of scenes/LobbyScene.h and
// scenes/BlockScene.h: "home", "restart", "continue", "rotate", "settings", ...; in
// the lobby, the scene name of each mode card, e.g. "FlowerBlocks").
//
// Screen points are pixels with y up from the bottom; window points have their
// origin top-left.
#pragma once
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/World.h"

namespace Fernwick::Blocks {
class BricksFallGameController;
class GameController;
class BlocksGameController;
class BlocksGrid;
class BlocksSelect;
class BlocksSelectItem;
class BlocksSelectRotator;
class BlocksTutorialController;
}  // namespace Fernwick::Blocks
namespace Quillon::UI {
class CScreen;
}
namespace Quillon::Pretend {
class PretendVideoAdNetwork;
}

namespace Drive {

// The parts of the running scene that drivers read; any may be null (the lobby has
// no board).
struct SceneView {
    Platform::World* world = nullptr;
    // The game scene's controller, of either kind.
    Fernwick::Blocks::GameController* controller = nullptr;
    Fernwick::Blocks::BlocksGameController* game = nullptr;
    Fernwick::Blocks::BricksFallGameController* bricks = nullptr;
    Fernwick::Blocks::BlocksGrid* board = nullptr;
    Fernwick::Blocks::BlocksSelect* tray = nullptr;
    Fernwick::Blocks::BlocksSelectRotator* rotator = nullptr;
    Fernwick::Blocks::BlocksTutorialController* tutorial = nullptr;
    Quillon::Pretend::PretendVideoAdNetwork* ad = nullptr;
    std::vector<Quillon::UI::CScreen*> screens;

    static SceneView Of(Platform::World& world);
    // A block game whose board and tray are built.
    bool InBlockGame() const;
    // A BricksFall game whose well is built.
    bool InBricksGame() const;
    bool ScreenShown(std::string_view id) const;
    bool AdShowing() const;
    // The piece's fit in its current orientation (another one while a rotation is
    // held), from the board's rules: nothing on screen changes.
    bool Fits(const Fernwick::Blocks::BlocksSelectItem& piece) const;
    // Screen point of a board cell's centre (the cell's index in the board's rules).
    Platform::Vector2 CellCentre(int cell) const;
    // Screen point of a well cell's centre.
    Platform::Vector2 WellCellCentre(int r, int c) const;
};

// Whether the object is a button: active, with a trigger that listens for a click.
bool IsButton(const Platform::SceneObject& obj);
// Every active button of the scene, in tree order.
std::vector<Platform::SceneObject*> Buttons(const Platform::World& world);
// The active button of that name, or null.
Platform::SceneObject* FindButton(const Platform::World& world, std::string_view name);
// The object a press at this screen point would go to (the picked graphic's
// nearest object with an event trigger, when its alpha groups let events
// through), or null.
Platform::SceneObject* TapTarget(const Platform::World& world, Platform::Vector2 screen);
// Whether a press at the object's centre would reach it (on screen, nothing over it).
bool Reaches(const Platform::World& world, const Platform::SceneObject& obj);

// Centre of a rect in screen pixels (y up).
Platform::Vector2 ScreenCentre(const Platform::UiRect& rect);
// Screen pixels (y up) to window pixels (top-left origin).
Platform::Vector2 ToWindow(const Platform::World& world, Platform::Vector2 screen);

}  // namespace Drive
