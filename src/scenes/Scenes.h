// Every scene of the game, registered with the World in build-index order: "Lobby"
// first (it holds the engine), then the modes in game index order (kModes),
// those whose scene is built.
#pragma once
#include <optional>
#include <string>

#include "game/blocks/rules/Daily.h"
#include "scenes/EngineSetup.h"

void RegisterScenes(Platform::World& world, const Fernwick::Blocks::Scenes::SetupOptions& options = {});

// Enters a scene the way the game reaches it: the lobby is built first (it holds
// the engine); a mode's scene is then loaded at once with its game index set, as
// the lobby's card would. An empty name enters the lobby. False (logged) for a
// name that is not registered; nothing is loaded then. With `daily` set the mode
// plays that day's deal.
bool EnterScene(Platform::World& world, const std::string& name,
                std::optional<Fernwick::Blocks::DailyDate> daily = std::nullopt);
