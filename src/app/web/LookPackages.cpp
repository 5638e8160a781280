#include "app/web/LookPackages.h"

#include <emscripten.h>

#include <string>

#include "scenes/Looks.h"

namespace {

// True when the look's files are in; otherwise asks for them first (looks.js).
bool LookIn(const char* art) {
    return EM_ASM_INT({ return Module['tlLookIn'] ? Module['tlLookIn'](UTF8ToString($0)) : 1; }, art) != 0;
}

}  // namespace

void LookPackages::Install(Platform::World& world) {
    world.SetSceneGate([](const std::string& scene) {
        for (const auto& look : Fernwick::Blocks::Scenes::kLooks)
            if (scene == look.Scene()) return LookIn(look.art);
        return true;  // the lobby and the rest are in the first package
    });
    std::string arts;
    for (const auto& look : Fernwick::Blocks::Scenes::kLooks) arts += std::string(arts.empty() ? "" : ",") + look.art;
    EM_ASM({ if (Module['tlLooksPrefetch']) Module['tlLooksPrefetch'](UTF8ToString($0).split(',')); }, arts.c_str());
}
