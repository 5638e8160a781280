/*
 * Gathers the audio managers below its object and forwards frames, scene loads and late clip files
 * to each in turn.
 */
#include "framework/audio/AudioSystem.h"

namespace Quillon::Audio {

void AudioSystem::InitSystem() {
    // Without an object the list stays empty and the later calls do nothing.
    m_audioManagers.clear();
    if (Object()) Object()->GetComponentsInChildren(m_audioManagers, true);
    for (IAudioManager* m : m_audioManagers) m->InitAudioManager();
}

void AudioSystem::UpdateSystem(float dt) {
    for (IAudioManager* m : m_audioManagers) m->UpdateAudio(dt);
}

void AudioSystem::FilesArrived() {
    for (IAudioManager* m : m_audioManagers) m->FilesArrived();
}

void AudioSystem::OnChangeScene(int index) {
    for (IAudioManager* m : m_audioManagers) m->OnChangeScene(index);
}

}  // namespace Quillon::Audio
