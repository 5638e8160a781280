/*
 * Registers the lobby and one scene per mode with the world, and enters a scene by name outside
 * the lobby's own controls. EnterScene checks the name, loads the lobby, hands the game index and
 * the daily date to the engine's persisters, then loads the mode's scene. The lobby has to come
 * first because the persisters are reached through the engine instance.
 */
#include "scenes/Scenes.h"

#include "framework/core/QuillonEngine.h"
#include "framework/serialization/GamePersisters.h"
#include "game/blocks/BlocksPersister.h"
#include "game/blocks/DailyPersister.h"
#include "game/blocks/Constants.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "scenes/BlockScene.h"
#include "scenes/BricksScene.h"
#include "scenes/LobbyScene.h"
#include "scenes/Looks.h"

using namespace Fernwick::Blocks;

void RegisterScenes(Platform::World& world, const Scenes::SetupOptions& options) {
    world.RegisterScene(Constants::SceneLobby, [options](Platform::World& w) { Scenes::BuildLobby(w, options); });
    for (const ModeInfo& mode : kModes) {
        // The game index is used directly as a position in kLooks, so a mode added to kModes needs
        // an entry there at the same index.
        const Scenes::LookInfo& look = Scenes::kLooks[static_cast<size_t>(mode.gameIndex)];
        if (mode.IsBlockMode()) {
            // The capture refers to the table element, not to the loop's local name, so it holds
            // after the loop for as long as kLooks does.
            world.RegisterScene(look.Scene(), [&look](Platform::World& w) { Scenes::BuildBlockScene(w, look); });
        } else {
            world.RegisterScene(look.Scene(), [&look](Platform::World& w) { Scenes::BuildBricksScene(w, look); });
        }
    }
}

bool EnterScene(Platform::World& world, const std::string& name, std::optional<DailyDate> daily) {
    const std::string scene = name.empty() ? std::string(Constants::SceneLobby) : name;
    if (world.SceneIndex(scene) < 0) {
        Platform::Log::Error("scenes : no scene named \"" + scene + "\"");
        return false;
    }
    if (!world.LoadSceneNow(Constants::SceneLobby)) return false;
    if (scene == Constants::SceneLobby) return true;

    // The mode's game index, as the lobby's card sets it.
    auto* engine = Quillon::Core::QuillonEngine::Instance();
    auto* persisters = engine ? engine->GetSystem<Quillon::Serialization::GamePersisters>() : nullptr;
    auto* persister = persisters ? persisters->GetPersister<BlocksPersister>() : nullptr;
    if (const ModeInfo* mode = FindMode(scene); mode && persister) persister->SetGameIndex(mode->gameIndex);
    // Called without a date too, so entering a normal game passes an empty value instead of
    // leaving the last one in place.
    if (auto* dailyPersister = persisters ? persisters->GetPersister<DailyPersister>() : nullptr)
        dailyPersister->SetPlaying(daily);
    return world.LoadSceneNow(scene);
}
