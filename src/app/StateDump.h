// What the player sees, read from the running scene: for --dump-state (one JSON
// object after the last frame) and for the autoplay bot, which aims at the same
// positions.
//
// Buttons are found by name. The convention, shared with the scene builders: a
// button is a scene object that carries a UiEventTrigger and whose name is one of
// ButtonNames() ("home", "restart", "continue", "no_thanks", "rotate", "settings",
// "sfx", "bgm", "mail", ... and, in the lobby, the scene name of each mode card,
// e.g. "FlowerBlocks"). The names are the constants of scenes/LobbyScene.h and
// scenes/BlockScene.h; a new button is listed once its name is added there and here.
//
// Positions are window pixels, origin top-left (the world is y-up from the bottom).
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/World.h"

namespace Fernwick::Blocks {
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

namespace AppState {

// The parts of the running scene that the dump and the bot read; any may be null
// (the lobby has no board).
struct SceneView {
    Platform::World* world = nullptr;
    Fernwick::Blocks::BlocksGameController* game = nullptr;
    Fernwick::Blocks::BlocksGrid* board = nullptr;
    Fernwick::Blocks::BlocksSelect* tray = nullptr;
    Fernwick::Blocks::BlocksSelectRotator* rotator = nullptr;
    Fernwick::Blocks::BlocksTutorialController* tutorial = nullptr;
    Quillon::Pretend::PretendVideoAdNetwork* ad = nullptr;
    std::vector<Quillon::UI::CScreen*> screens;

    static SceneView Of(Platform::World& world);
    // A block game whose board and tray are built.
    bool InBlockGame() const;
    bool ScreenShown(std::string_view id) const;
    bool AdShowing() const;
    // The piece's fit in its current orientation (another one while a rotation is
    // held), from the board's rules: nothing on screen changes.
    bool Fits(const Fernwick::Blocks::BlocksSelectItem& piece) const;
};

std::span<const std::string_view> ButtonNames();
// The active button of that name, or null.
Platform::SceneObject* FindButton(const Platform::World& world, std::string_view name);
// The object a press at this screen point would go to (the picked graphic's
// nearest object with an event trigger, when its alpha groups let events
// through), or null.
Platform::SceneObject* TapTarget(const Platform::World& world, Platform::Vector2 screen);

// Centre of a rect in screen pixels (y up).
Platform::Vector2 ScreenCentre(const Platform::UiRect& rect);
// Screen pixels (y up) to window pixels (top-left origin), and back.
Platform::Vector2 ToWindow(const Platform::World& world, Platform::Vector2 screen);
Platform::Vector2 FromWindow(const Platform::World& world, Platform::Vector2 window);

// The whole state as one JSON object (keys in a fixed order).
std::string DumpJson(Platform::World& world);
// Writes DumpJson to a file; false with `error` set when it cannot.
bool WriteDump(const std::string& path, Platform::World& world, std::string& error);

}  // namespace AppState
