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
    // Clip files may have arrived in its folder since it loaded it (the browser fetches
    // some after the start): it looks again.
    virtual void FilesArrived() {}
};

}  // namespace Quillon::Audio
