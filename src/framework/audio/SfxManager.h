// Short sound effects by name on a fixed pool of players. A request for a name
// that has no clip, or one that finds every player busy, is dropped: nothing is
// queued and no player is made at run time.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/audio/AudioData.h"
#include "framework/audio/CSound.h"
#include "framework/audio/IAudioManager.h"
#include "platform/SceneObject.h"

namespace Quillon::Audio {

class SfxManager : public Platform::Component<SfxManager>, public IAudioManager {
public:
    // Scene set-up.
    std::vector<CSound*> m_sources;  // the player pool, each on an object of its own
    std::string m_path = "sounds";   // asset folder of the effect clips

    // Effects always fade in at 0.5 volume per second when isFade is set.
    static constexpr float kFadeSpeed = 0.5f;

    void PlaySound(const std::string& soundClipName, int loopCount = 1, float delay = 0.0f, bool isFade = false,
                   SoundCallback onStopCallback = {});
    void PlaySound(const SfxData& sfxData);
    void PlaySound(const std::vector<SfxData>& sfxData);

    // Every player holding that clip, playing or still waiting; with isFade one that
    // sounds fades out at `delay` volume per second and is freed when silent, one
    // still waiting is freed at once.
    void StopAudioByName(const std::string& soundClipName, bool isFade, float delay);
    void StopAllAudio();
    // Some player sounds it now (one still waiting for its delay does not count).
    bool IsSoundPlaying(const std::string& soundClipName) const;
    // The first free player, now taken; null when all are busy.
    CSound* GetAvailableSound();
    bool HasClip(const std::string& name) const { return m_soundClips.count(name) != 0; }

    float Volume() const override { return m_volume; }
    void SetVolume(float volume) override;
    void InitAudioManager() override;
    void OnChangeScene(int) override {}  // effects run on across scenes
    void UpdateAudio(float dt) override;

    void VisitSetup(Platform::SetupVisitor& v) override { v.Ref(m_sources, "m_sources"); }

private:
    std::unordered_map<std::string, const Platform::SoundClip*> m_soundClips;
    float m_volume = 1.0f;
    std::vector<CSound*> m_matches;  // reused by StopAudioByName
};

}  // namespace Quillon::Audio
