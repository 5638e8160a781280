// Background music: one playlist per scene index, its tracks in order and in a
// circle; a scene with another index fades the current track out (when audible)
// and starts the first track of its own playlist. A track whose file is not there is
// skipped without a word, and tried again as the playlist comes round: a file that
// arrives later (FilesArrived) plays from then on.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/audio/AudioData.h"
#include "framework/audio/CSound.h"
#include "framework/audio/IAudioManager.h"
#include "platform/SceneObject.h"

namespace Quillon::Audio {

class BgmManager : public Platform::Component<BgmManager>, public IAudioManager {
public:
    // Scene set-up.
    CSound* m_sourceSound = nullptr;     // the one music player
    std::vector<BgmLevelsData> m_bgms;   // playlist per scene index
    std::string m_path = "music";        // asset folder of the music clips

    // Music fades out and in at 1.0 volume per second.
    static constexpr float kFadeSpeed = 1.0f;

    void Play(const BgmLevelData& bgmData);
    void Fade(AudioFadeType fadeType, float fadeSpeed);
    // Music off until a scene with another index starts a playlist.
    void Stop();

    int PlayingIndex() const { return m_bgmIndex; }

    float Volume() const override;
    void SetVolume(float volume) override;
    void InitAudioManager() override;
    void FilesArrived() override;
    void OnChangeScene(int level) override;
    void UpdateAudio(float dt) override;

    void VisitSetup(Platform::SetupVisitor& v) override { v.Ref(m_sourceSound, "m_sourceSound"); }

private:
    void StartTrack(const Platform::SoundClip* clip, const BgmLevelData& bgmData);

    std::unordered_map<std::string, const Platform::SoundClip*> m_soundClips;
    int m_bgmIndex = -1;
    int m_bgmCount = 0;
    bool m_isMute = false;
};

}  // namespace Quillon::Audio
