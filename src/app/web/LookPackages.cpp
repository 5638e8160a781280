#include "app/web/LookPackages.h"

#include <emscripten.h>

#include <string>

#include "framework/audio/AudioSystem.h"
#include "framework/core/QuillonEngine.h"
#include "scenes/Looks.h"

namespace {

// What every game scene needs beyond its look (the pictures only games show) and the
// lobby's music, fetched first after the first frame (tools/web/pack_looks.py).
constexpr const char* kLater = "later";

// True when the package's files are in; otherwise asks for them first (looks.js).
bool PackageIn(const char* name) {
    return EM_ASM_INT({ return Module['tlLookIn'] ? Module['tlLookIn'](UTF8ToString($0)) : 1; }, name) != 0;
}

}  // namespace

// looks.js: a package's files are written. Music that could not start yet starts now.
extern "C" EMSCRIPTEN_KEEPALIVE void tessalune_files_arrived() {
    if (Quillon::Core::QuillonEngine* engine = Quillon::Core::QuillonEngine::Instance())
        if (auto* audio = engine->GetSystem<Quillon::Audio::AudioSystem>()) audio->FilesArrived();
}

void LookPackages::Install(Platform::World& world) {
    world.SetSceneGate([](const std::string& scene) {
        for (const auto& look : Fernwick::Blocks::Scenes::kLooks)
            if (scene == look.Scene()) {
                const bool later = PackageIn(kLater);  // both asked for at once
                return PackageIn(look.art) && later;
            }
        return true;  // the lobby and the rest are in the first package
    });
    std::string arts = kLater;
    for (const auto& look : Fernwick::Blocks::Scenes::kLooks) arts += std::string(",") + look.art;
    EM_ASM({ if (Module['tlLooksPrefetch']) Module['tlLooksPrefetch'](UTF8ToString($0).split(',')); }, arts.c_str());
}
