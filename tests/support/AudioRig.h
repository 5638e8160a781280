// A small audio set-up for tests: a silent stepped output, clip folders of WAV files,
// an audio system with an effect pool and a music player.
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "framework/audio/AudioSystem.h"
#include "framework/audio/BgmManager.h"
#include "framework/audio/SfxManager.h"
#include "platform/Audio.h"
#include "platform/World.h"
#include "support/TempFolder.h"
#include "support/Wav.h"

namespace TestSupport {

struct AudioRig {
    TempFolder tmp;
    Platform::AudioOutput out;
    Platform::World world;
    Quillon::Audio::AudioSystem* system = nullptr;
    Quillon::Audio::SfxManager* sfx = nullptr;
    Quillon::Audio::BgmManager* bgm = nullptr;

    // clips: (name, seconds) of sounds/ and music/.
    AudioRig(const std::vector<std::pair<std::string, float>>& sounds, const std::vector<std::pair<std::string, float>>& music,
             int poolSize) {
        world.GetServices().audio = &out;
        std::filesystem::create_directories(tmp / "sounds");
        std::filesystem::create_directories(tmp / "music");
        for (const auto& [name, seconds] : sounds) WriteSilentWav(tmp / ("sounds/" + name + ".wav"), seconds);
        for (const auto& [name, seconds] : music) WriteSilentWav(tmp / ("music/" + name + ".wav"), seconds);

        Platform::SceneObject* root = world.CreateObject("audio");
        system = root->AddComponent<Quillon::Audio::AudioSystem>();
        Platform::SceneObject* sfxObj = root->AddChild("sfx");
        sfx = sfxObj->AddComponent<Quillon::Audio::SfxManager>();
        sfx->m_path = tmp / "sounds";
        for (int i = 0; i < poolSize; ++i) sfx->m_sources.push_back(MakePlayer(sfxObj, "player" + std::to_string(i)));
        Platform::SceneObject* bgmObj = root->AddChild("bgm");
        bgm = bgmObj->AddComponent<Quillon::Audio::BgmManager>();
        bgm->m_path = tmp / "music";
        bgm->m_sourceSound = MakePlayer(bgmObj, "music");
    }

    static Quillon::Audio::CSound* MakePlayer(Platform::SceneObject* parent, const std::string& name) {
        Platform::SceneObject* obj = parent->AddChild(name);
        obj->AddComponent<Platform::SoundSource>();
        return obj->AddComponent<Quillon::Audio::CSound>();
    }

    void Init() { system->InitSystem(); }

    // One frame: the output keeps time, then the system steps the managers.
    void Frame(float dt) {
        out.Update(dt);
        system->UpdateSystem(dt);
    }
    void Run(float seconds, float dt) {
        for (float t = 0.0f; t < seconds - 1e-6f; t += dt) Frame(dt);
    }

    int Busy() const {
        int n = 0;
        for (const auto* s : sfx->m_sources) n += s->Object()->ActiveSelf() ? 1 : 0;
        return n;
    }
    // Names held by busy players, in pool order.
    std::vector<std::string> BusyNames() const {
        std::vector<std::string> names;
        for (const auto* s : sfx->m_sources)
            if (s->Object()->ActiveSelf()) names.push_back(s->GetAudioName());
        return names;
    }
};

}  // namespace TestSupport
