// One kind of sound under the audio system (effects, music).
#pragma once

namespace Quillon::Audio {

class IAudioManager {
public:
    virtual ~IAudioManager() = default;
    virtual float Volume() const = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void InitAudioManager() = 0;
    virtual void OnChangeScene(int idx) = 0;
    virtual void UpdateAudio(float dt) = 0;
};

}  // namespace Quillon::Audio
