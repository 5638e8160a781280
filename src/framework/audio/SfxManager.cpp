/*
 * Plays named effects on a fixed set of players, where an active object marks its player as taken.
 * InitAudioManager fills the clip table and frees the players, so it has to run before a play
 * request can find its clip. SfxData requests are turned into a stop or a start by name; a start
 * looks up the clip, claims a player and hands over the timing, fade and callback. UpdateAudio
 * then steps the players.
 */
#include "framework/audio/SfxManager.h"

#include "platform/World.h"

namespace Quillon::Audio {

void SfxManager::InitAudioManager() {
    m_soundClips.clear();
    if (Platform::AudioOutput* out = Object() ? GetWorld().GetServices().audio : nullptr) {
        for (const Platform::SoundClip* clip : out->LoadFolder(m_path)) m_soundClips[clip->name] = clip;
    }
    // Inactive is what GetAvailableSound looks for, so this puts the whole pool up for use.
    for (CSound* s : m_sources)
        if (s && s->Object()) s->Object()->SetActive(false);
}

void SfxManager::SetVolume(float volume) {
    m_volume = Platform::ClampVolume(volume);
    for (CSound* s : m_sources)
        if (s) s->SetVolume(m_volume);
}

void SfxManager::UpdateAudio(float dt) {
    for (CSound* s : m_sources)
        if (s) s->UpdateSound(dt);
}

CSound* SfxManager::GetAvailableSound() {
    for (CSound* s : m_sources) {
        if (!s || !s->Object() || s->Object()->ActiveSelf()) continue;
        // Activating is the claim itself: a second call before the sound starts already skips this
        // player.
        s->Object()->SetActive(true);
        return s;
    }
    return nullptr;
}

void SfxManager::PlaySound(const std::string& soundClipName, int loopCount, float delay, bool isFade,
                           SoundCallback onStopCallback) {
    const auto it = m_soundClips.find(soundClipName);
    // Checked before a player is claimed; otherwise an unknown name would leave one active with
    // nothing to play.
    if (it == m_soundClips.end()) return;
    CSound* player = GetAvailableSound();
    if (!player) return;
    player->PlaySound(it->second, loopCount, isFade, delay, kFadeSpeed, std::move(onStopCallback));
}

void SfxManager::PlaySound(const SfxData& sfxData) {
    if (sfxData.m_sfxName.empty()) return;
    if (sfxData.m_shouldStop) {
        // The 1.0 goes unused here, because without a fade the matching players are reset at once.
        StopAudioByName(sfxData.m_sfxName, false, 1.0f);
        return;
    }
    if (sfxData.m_shouldUnique && IsSoundPlaying(sfxData.m_sfxName)) return;
    // The data counts repeats after the first play, the player counts starts: 0 gives 1, 2 gives
    // 3, and any negative value becomes -1.
    const int starts = sfxData.m_loopCount < 0 ? -1 : sfxData.m_loopCount + 1;
    PlaySound(sfxData.m_sfxName, starts, sfxData.m_delay, sfxData.m_isFadeOnPlay);
}

void SfxManager::PlaySound(const std::vector<SfxData>& sfxData) {
    for (const SfxData& d : sfxData) PlaySound(d);
}

void SfxManager::StopAudioByName(const std::string& soundClipName, bool isFade, float delay) {
    if (soundClipName.empty()) return;  // free players have no clip name
    // Collect first: a reset changes what the players hold.
    m_matches.clear();
    for (CSound* s : m_sources)
        if (s && s->GetAudioName() == soundClipName) m_matches.push_back(s);
    for (CSound* s : m_matches) {
        // One still waiting for its delay has nothing to fade: it must not start.
        if (isFade && !s->IsDelayed()) {
            // The player keeps its clip while fading; the callback resets it afterwards.
            s->StopFadeSound(delay, [s] { s->ResetSound(); });
        } else {
            s->ResetSound();
        }
    }
    m_matches.clear();
}

void SfxManager::StopAllAudio() {
    for (CSound* s : m_sources)
        if (s) s->ResetSound();
}

bool SfxManager::IsSoundPlaying(const std::string& soundClipName) const {
    for (const CSound* s : m_sources)
        if (s && s->IsPlaying() && s->GetAudioName() == soundClipName) return true;
    return false;
}

}  // namespace Quillon::Audio
