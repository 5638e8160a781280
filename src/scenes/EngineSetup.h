// The top-level engine object of the first scene and its system templates:
// persistence (the game save file, the language choice, the cross-promo catalogue,
// the rate state), audio (effects by name, music by scene), ads (the pretend video
// network), analytics (activations in a local file), localisation (a table per
// language), cross promotion, the rate prompt, scene transitions and the game's
// own system.
//
// Entering the first scene again builds a second engine, which destroys itself; the
// templates built beside it are dropped with the scene.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/World.h"
#include "scenes/PromptSetup.h"

namespace Fernwick::Blocks::Scenes {

// Outside links of the game (the maker's store page, the game's own page, support).
struct GameLinks {
    std::string moreGamesAndroid = "https://play.google.com/store/apps/developer?id=Fernwick";
    std::string moreGamesIOS = "https://apps.apple.com/developer/fernwick/id0";
    std::string moreGamesWeb = "https://fernwick.example/games";  // where there is no app store
    std::string rateGameAndroid = "https://play.google.com/store/apps/details?id=games.fernwick.tessalune";
    std::string rateGameIOS = "https://apps.apple.com/app/tessalune/id0";
    std::string emailTo = "support@fernwick.example";
};

// What a user may change from outside (the command line, the environment).
struct SetupOptions {
    std::optional<std::string> promoUrl;  // the catalogue address on every platform
    std::string scoresUrl = {};           // the daily score server's address; empty: none
};

struct EngineSettings {
    // Scene names in build order: the music playlist of each index is the loop of that name.
    std::vector<std::string> scenes;
    int effectPlayers = 12;          // sound-effect players in the pool
    float pretendVideoSeconds = 5.0f;
    float coverFadeSeconds = 0.3f;   // transition cover in and out
    GameLinks links;
    PromoSettings promo;           // catalogue address and interval, scenes of banner and popup
    int rateShowCounter = 3;       // finished games between two rate prompts
    std::string scoresUrl;         // the daily score server (empty: nothing is sent)
};

// Builds the engine object (top level, nothing else on it) with every system template.
Platform::SceneObject* BuildEngine(Platform::World& world, const EngineSettings& settings);

// The plain names of every file and folder the game keeps in its data folder: each
// persister's record, the analytics files, the picture cache, the folder lock.
std::vector<std::string> DataFileNames();

}  // namespace Fernwick::Blocks::Scenes
