#include "framework/audio/BgmManager.h"

#include "platform/World.h"

namespace Quillon::Audio {

void BgmManager::InitAudioManager() {
    m_soundClips.clear();
    FilesArrived();
}

void BgmManager::FilesArrived() {
    // The output knows the clips it loaded already: only new files are read.
    if (Platform::AudioOutput* out = Object() ? GetWorld().GetServices().audio : nullptr) {
        for (const Platform::SoundClip* clip : out->LoadFolder(m_path)) m_soundClips[clip->name] = clip;
    }
}

void BgmManager::OnChangeScene(int level) {
    // Same index, or an index without a playlist: the current music goes on.
    if (level < 0 || level >= static_cast<int>(m_bgms.size()) || level == m_bgmIndex) return;
    if (m_bgms[level].m_bgmLevels.empty()) return;
    m_isMute = false;
    m_bgmIndex = level;
    m_bgmCount = 0;
    Play(m_bgms[level].m_bgmLevels[0]);
}

void BgmManager::Play(const BgmLevelData& bgmData) {
    const auto it = m_soundClips.find(bgmData.m_name);
    if (it == m_soundClips.end() || !m_sourceSound) return;
    const Platform::SoundClip* clip = it->second;
    if (m_sourceSound->IsPlaying() && m_sourceSound->Volume() > 0.0f) {
        // Copied because the callback runs in a later update, when the caller's reference may no
        // longer hold.
        const BgmLevelData next = bgmData;
        m_sourceSound->StopFadeSound(kFadeSpeed, [this, clip, next] { StartTrack(clip, next); });
        return;
    }
    StartTrack(clip, bgmData);
}

void BgmManager::StartTrack(const Platform::SoundClip* clip, const BgmLevelData& bgmData) {
    // A player freed by Stop() is taken again, or the update would skip this track.
    if (Platform::SceneObject* obj = m_sourceSound->Object()) obj->SetActive(true);
    m_sourceSound->PlaySound(clip, bgmData.m_loopCount, bgmData.m_isFadeOnStart, bgmData.m_fadeSpeed, kFadeSpeed);
}

void BgmManager::UpdateAudio(float dt) {
    if (m_bgmIndex < 0 || m_bgmIndex >= static_cast<int>(m_bgms.size()) || !m_sourceSound) return;
    Platform::SceneObject* obj = m_sourceSound->Object();
    // After Stop() the object is inactive as well; m_isMute keeps that from being taken for the
    // end of a track.
    if ((obj && obj->ActiveSelf()) || m_isMute) {
        m_sourceSound->UpdateSound(dt);
        return;
    }
    // The last track ended (its reset freed the player): on to the next, in a circle.
    const auto& playlist = m_bgms[m_bgmIndex].m_bgmLevels;
    if (playlist.empty()) return;
    // With three tracks the count goes 0, 1, 2, 0; a single track follows itself.
    m_bgmCount = (m_bgmCount + 1) % static_cast<int>(playlist.size());
    // Activated even if Play then ignores the track: the idle player frees itself again at its
    // next update, and the playlist moves on past the missing clip.
    if (obj) obj->SetActive(true);
    Play(playlist[m_bgmCount]);
}

float BgmManager::Volume() const { return m_sourceSound ? m_sourceSound->Volume() : 0.0f; }

void BgmManager::SetVolume(float volume) {
    if (m_sourceSound) m_sourceSound->SetVolume(volume);
}

void BgmManager::Fade(AudioFadeType fadeType, float fadeSpeed) {
    if (m_sourceSound) m_sourceSound->FadeSound(fadeType, fadeSpeed);
}

void BgmManager::Stop() {
    m_isMute = true;
    if (m_sourceSound) m_sourceSound->ResetSound();
}

}  // namespace Quillon::Audio
