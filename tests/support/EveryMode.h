// The scene names of every mode (and of every scene, the lobby first) from the mode
// table, for the tests that run each mode: a new mode is tested with no list to extend.
#pragma once
#include <vector>

#include "game/blocks/Constants.h"
#include "game/blocks/rules/Modes.h"

namespace TestSupport {

inline std::vector<const char*> ModeScenes() {
    std::vector<const char*> names;
    for (const Fernwick::Blocks::ModeInfo& m : Fernwick::Blocks::kModes) names.push_back(m.name.data());
    return names;
}

inline std::vector<const char*> EveryScene() {
    std::vector<const char*> names = {Fernwick::Blocks::Constants::SceneLobby};
    for (const char* mode : ModeScenes()) names.push_back(mode);
    return names;
}

}  // namespace TestSupport
