// All sound goes through this system: it finds the audio managers below it (music,
// effects), loads their clips once at start, steps them every frame and tells them
// about scene loads.
#pragma once
#include <vector>

#include "framework/audio/IAudioManager.h"
#include "framework/core/ISystem.h"
#include "platform/SceneObject.h"

namespace Quillon::Audio {

class AudioSystem : public Platform::Component<AudioSystem>, public Core::ISystem {
public:
    void InitSystem() override;
    void StartSystem(Core::QuillonEngine&) override {}
    void UpdateSystem(float dt) override;
    void OnChangeScene(int index) override;
    void OnApplicationPause(bool) override {}
    // Clip files came after the start: each manager looks for them.
    void FilesArrived();

    // The first manager that is a T, or null.
    template <class T>
    T* GetManager() const {
        for (IAudioManager* m : m_audioManagers)
            if (T* t = dynamic_cast<T*>(m)) return t;
        return nullptr;
    }

    // No set-up: the managers are gathered again by the copy's InitSystem.
    AudioSystem() = default;
    AudioSystem(const AudioSystem&) = delete;

private:
    std::vector<IAudioManager*> m_audioManagers;
};

}  // namespace Quillon::Audio
