// A headless world with the engine and the systems the shell talks to: persistence
// (save file in a temp folder), audio (silent, with clips written to a temp folder),
// ads (the pretend network), scene transitions and BlocksSystem.
//
// Scenes are registered by the test: "Lobby" must be first and is built with
// BuildFirstScene(); every scene gets a SceneStarter over the controllers the test
// adds through `controllers`.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/audio/AudioSystem.h"
#include "framework/audio/BgmManager.h"
#include "framework/audio/CSound.h"
#include "framework/audio/SfxManager.h"
#include "framework/core/QuillonEngine.h"
#include "framework/core/SceneStarter.h"
#include "framework/serialization/GamePersisters.h"
#include "framework/serialization/SettingsPersister.h"
#include "game/blocks/BlocksPersister.h"
#include "game/shell/BlocksSystem.h"
#include "game/shell/ShellFakes.h"
#include "game/shell/ShellSetup.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Graphics.h"
#include "platform/World.h"
#include "support/TempFolder.h"
#include "support/Wav.h"

namespace ShellTest {

using Platform::SceneObject;

struct ShellWorld {
    ShellWorld() : files(data.Path()), world({540, 960}) {
        for (const char* clip : {"button", "pop"}) TestSupport::WriteSilentWav(clips / (std::string(clip) + ".wav"), 0.2f);
        // The services hold plain addresses of members, so a ShellWorld has to stay where it was
        // built: a copy's world would still point at the first one's files, clock and audio.
        world.GetServices().files = &files;
        world.GetServices().clock = &clock;
        world.GetServices().audio = &audio;
        world.GetServices().urls = &urls;
    }

    // The first scene's engine and its system templates; configure(BlocksSystem&) sets it up.
    void BuildEngine(Platform::World& w, const std::function<void(Fernwick::Blocks::BlocksSystem&)>& configure) {
        SceneObject* holder = w.CreateObject("SystemTemplates");

        SceneObject* persist = w.CreateObject("GamePersisters", holder);
        // The holder stays active here, so this template is switched off itself, before its
        // component and child persisters are added.
        persist->SetActive(false);
        persist->AddComponent<Quillon::Serialization::GamePersisters>();
        w.CreateObject("BlocksPersister", persist)->AddComponent<Fernwick::Blocks::BlocksPersister>();
        w.CreateObject("SettingsPersister", persist)->AddComponent<Quillon::Serialization::SettingsPersister>();

        SceneObject* audioTpl = w.CreateObject("AudioSystem", holder);
        audioTpl->SetActive(false);
        audioTpl->AddComponent<Quillon::Audio::AudioSystem>();
        auto* sfx = w.CreateObject("SfxManager", audioTpl)->AddComponent<Quillon::Audio::SfxManager>();
        sfx->m_path = clips.Path();
        // Three separate players go into m_sources by hand, each with its SoundSource added ahead
        // of its CSound, as for the music player below.
        for (int i = 0; i < 3; ++i) {
            SceneObject* p = w.CreateObject("SfxPlayer", sfx->Object());
            p->AddComponent<Platform::SoundSource>();
            sfx->m_sources.push_back(p->AddComponent<Quillon::Audio::CSound>());
        }
        auto* bgm = w.CreateObject("BgmManager", audioTpl)->AddComponent<Quillon::Audio::BgmManager>();
        bgm->m_path = clips.Path();
        SceneObject* music = w.CreateObject("MusicPlayer", bgm->Object());
        music->AddComponent<Platform::SoundSource>();
        bgm->m_sourceSound = music->AddComponent<Quillon::Audio::CSound>();

        SceneObject* system = Fernwick::Blocks::ShellSetup::BlocksSystemTemplate(w, holder);
        // Runs on the template, before the engine is given its list, so a test's settings are in
        // place by then. An empty function is skipped.
        if (configure) configure(*system->GetComponent<Fernwick::Blocks::BlocksSystem>());

        auto* engine = w.CreateObject("Engine")->AddComponent<Quillon::Core::QuillonEngine>();
        // The list is assigned after AddComponent has returned. Persistence stands first and
        // BlocksSystem last; the braces evaluate left to right, so the ad template is created
        // before the transition one.
        engine->m_systemTemplates = {persist, audioTpl, Fernwick::Blocks::ShellSetup::AdSystemTemplate(w, holder, 2.0f),
                                     Fernwick::Blocks::ShellSetup::SceneTransitionTemplate(w, holder, 0.2f), system};
    }

    // A SceneStarter over the given controller objects.
    static void AddStarter(Platform::World& w, std::vector<SceneObject*> controllers) {
        w.CreateObject("SceneStarter")->AddComponent<Quillon::Core::SceneStarter>()->m_sceneControllerObjs =
            std::move(controllers);
    }

    Quillon::Core::QuillonEngine* Engine() const { return Quillon::Core::QuillonEngine::Instance(); }
    template <class T>
    T* System() const {
        // Null without an engine, which lets the accessors below chain lookups and test only their
        // own step.
        return Engine() ? Engine()->GetSystem<T>() : nullptr;
    }
    Fernwick::Blocks::BlocksPersister* Persister() const {
        auto* p = System<Quillon::Serialization::GamePersisters>();
        return p ? p->GetPersister<Fernwick::Blocks::BlocksPersister>() : nullptr;
    }
    Quillon::Serialization::SettingsPersister* Settings() const {
        auto* p = System<Quillon::Serialization::GamePersisters>();
        return p ? p->GetPersister<Quillon::Serialization::SettingsPersister>() : nullptr;
    }
    Quillon::Audio::SfxManager* Sfx() const {
        auto* a = System<Quillon::Audio::AudioSystem>();
        return a ? a->GetManager<Quillon::Audio::SfxManager>() : nullptr;
    }
    Quillon::Audio::BgmManager* Bgm() const {
        auto* a = System<Quillon::Audio::AudioSystem>();
        return a ? a->GetManager<Quillon::Audio::BgmManager>() : nullptr;
    }
    // The same folder that `files` is rooted at, so a test can read or plant the save directly.
    std::string SavePath() const { return data / "blocksdata.txt"; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // World, audio and clock take the same step, with the clock last, so a frame still
            // sees the time from before it. Frames(12) passes 0.2 s, the length of the written
            // clips.
            world.Frame(1.0f / 60.0f);
            audio.Update(1.0f / 60.0f);
            clock.Advance(1.0 / 60.0);
        }
    }

    // Declared ahead of `files`, which is initialised from its path; members are built in
    // declaration order.
    TestSupport::TempFolder data;
    TestSupport::TempFolder clips;
    Platform::Files files;
    Platform::Clock clock = Platform::Clock::Simulated();
    Platform::AudioOutput audio;
    FakeUrlOpener urls;
    Platform::World world;  // last: it goes first, while the services still exist
};

}  // namespace ShellTest
