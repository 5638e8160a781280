// The real game, headless: every scene registered, a save folder of its own, the
// generated art, and a finger that presses, drags and releases in screen pixels.
#pragma once
#include <fstream>
#include <memory>
#include <string>

#include "framework/serialization/SettingsPersister.h"
#include "drive/Finger.h"
#include "framework/core/QuillonEngine.h"
#include "framework/generic/MathExtensions.h"
#include "framework/serialization/GamePersisters.h"
#include "game/blocks/BlocksPersister.h"
#include "game/blocks/rules/Modes.h"
#include "platform/HeadlessApp.h"
#include "platform/World.h"
#include "scenes/Scenes.h"
#include "support/TempFolder.h"

namespace SceneTest {

using Platform::PointerAction;
using Platform::Vector2;

// A save file of a player who finished every mode's tutorial.
inline const std::string kTutorialsDoneFile = [] {
    std::string high, done;
    for (size_t i = 0; i < Fernwick::Blocks::kModeCount; ++i) {
        high += i ? ",0" : "0";
        done += i ? ",false" : "false";
    }
    return R"({"high":[)" + high + R"(],"sfx":true,"bgm":true,"needTutorial":[)" + done + "]}";
}();
inline const char* const kTutorialsDone = kTutorialsDoneFile.c_str();

// A drag that keeps the finger down on its target, aimed in four moves.
inline constexpr Drive::DragPath kHeldDrag{{0.0f, 150.0f}, 3, 4, false};

// The running engine's persister of type P, or null.
template <class P>
P* EnginePersister() {
    auto* engine = Quillon::Core::QuillonEngine::Instance();
    auto* persisters = engine ? engine->GetSystem<Quillon::Serialization::GamePersisters>() : nullptr;
    return persisters ? persisters->GetPersister<P>() : nullptr;
}

struct SceneRig {
    explicit SceneRig(Vector2 screen = {540, 960}, const char* save = nullptr,
                      const Fernwick::Blocks::Scenes::SetupOptions& options = {}) {
        Quillon::MathExtensions::SetSeedSource(20261222);
        if (save) std::ofstream(data / "blocksdata.txt") << save;
        Platform::AppConfig config;
        config.screenSize = screen;
        config.dataFolder = data.Path();
        config.simulatedClock = true;
        app = std::make_unique<Platform::HeadlessApp>(config);
        RegisterScenes(World(), options);
    }
    ~SceneRig() {
        app.reset();
        Quillon::MathExtensions::ClearSeedSource();
    }

    Platform::World& World() { return app->GetWorld(); }
    void Seconds(float s) { app->Step(static_cast<int>(s * 60.0f + 0.5f)); }

    Fernwick::Blocks::BlocksPersister* Persister() const { return EnginePersister<Fernwick::Blocks::BlocksPersister>(); }
    Quillon::Serialization::SettingsPersister* Settings() const {
        return EnginePersister<Quillon::Serialization::SettingsPersister>();
    }

    // The finger (drive/Finger.h), in screen pixels (y up), one sample per frame.
    void Down(Vector2 p) { finger.Down(p); }
    void MoveTo(Vector2 to, int steps) { finger.MoveTo(to, steps); }
    void Up() { finger.Up(); }
    void Tap(Vector2 p) { finger.Tap(p); }
    // Taps the centre of a named object of the running scene; false when it is not there.
    bool TapObject(const std::string& name) {
        Platform::SceneObject* obj = World().Find(name);
        if (!obj) return false;
        Tap(obj->Rect().WorldPosition());
        return true;
    }

    TestSupport::TempFolder data;
    std::unique_ptr<Platform::HeadlessApp> app;
    Drive::Finger finger{[this](const Platform::PointerSample& s) { app->Pointer(s); }, [this] { app->Step(); }};
};

}  // namespace SceneTest
