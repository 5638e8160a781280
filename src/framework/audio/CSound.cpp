/*
 * Takes one sound through delay, starts, fades and end. PlaySound only prepares it; UpdateSound,
 * called every frame, does the work in a fixed order: delay, then fade, then, once the source is
 * silent, another start or the reset. m_maxVolume holds the set volume, while the source holds the
 * current one that fades move. Each callback is moved out of its member before it runs, so it runs
 * once and can register a successor without losing it.
 */
#include "framework/audio/CSound.h"

#include <algorithm>

namespace Quillon::Audio {

Platform::SoundSource* CSound::Source() const {
    return m_soundSource ? m_soundSource : GetComponent<Platform::SoundSource>();
}

void CSound::PlaySound(const Platform::SoundClip* soundClip, int loopCount, bool isFadeInOnPlay, float delay,
                       float fadeSpeed, SoundCallback onStopCallback) {
    if (Platform::SoundSource* src = Source()) {
        // A new clip replaces what the player was doing; it starts after the delay.
        src->Stop();
        src->clip = soundClip;
        // Back to the set volume: a fade-out that led here must not leave it silent.
        src->SetVolume(m_maxVolume);
    }
    // Set even for a delay of zero, so the sound counts as delayed until an update has run the
    // timer out.
    m_delayTimer.emplace(delay);
    m_loopCount = loopCount;
    m_fadeSpeed = fadeSpeed;
    m_isFadeInOnPlay = isFadeInOnPlay;
    // Has to follow the volume reset above, as it lowers the volume to zero for a fade-in.
    SetFadeInOnPlay();
    if (onStopCallback) m_onStopCallback = std::move(onStopCallback);
}

void CSound::UpdateSound(float dt) {
    if (m_delayTimer) {
        if (m_delayTimer->UpdateTimer(dt)) return;
        m_delayTimer.reset();
    }

    Platform::SoundSource* src = Source();
    if (m_fadeState == AudioFadeType::IN) {
        const float volume = src ? src->Volume() : 0.0f;
        if (src && volume < m_maxVolume) {
            // Capped at the set volume: from 0.95 at speed 1 and a step of 0.1 the sum is 1.05,
            // and the source gets 1 if that is the set volume.
            src->SetVolume(std::min(volume + m_fadeSpeed * dt, m_maxVolume));
        } else {
            m_fadeState = AudioFadeType::NONE;
        }
    } else if (m_fadeState == AudioFadeType::OUT) {
        if (src && src->Volume() > 0.0f) {
            // The callback waits for the next update, which finds the volume no longer above zero.
            src->SetVolume(src->Volume() - m_fadeSpeed * dt);
        } else {
            m_fadeState = AudioFadeType::NONE;
            if (m_onDoneFadeOutCallback) {
                SoundCallback done = std::move(m_onDoneFadeOutCallback);
                m_onDoneFadeOutCallback = nullptr;
                done();
                // The callback may have queued the next clip: its delay counts from now.
                if (m_delayTimer) return;
            }
        }
    }

    if (IsPlaying()) return;
    if (m_loopCount > 0) {
        // Counted down at each start. A count of 2 becomes 1 at the first start and 0 at the
        // second; the next silence finds 0 and ends the sound.
        --m_loopCount;
        ReplaySound();
    } else if (m_loopCount == 0) {
        if (m_onStopCallback) {
            SoundCallback stop = std::move(m_onStopCallback);
            m_onStopCallback = nullptr;
            // Runs before the reset, so a new sound started on this player from here would be
            // wiped by it.
            stop();
        }
        ResetSound();
    } else if (m_fadeState != AudioFadeType::OUT) {
        // An endless sound that falls silent during a fade-out is not started again; the fade goes
        // on to its callback.
        ReplaySound();
    }
}

float CSound::Volume() const {
    const Platform::SoundSource* src = Source();
    return src ? src->Volume() : 0.0f;
}

void CSound::SetVolume(float volume) {
    m_maxVolume = Platform::ClampVolume(volume);
    // Moves the current volume at once as well, so a fade-in under way jumps to its target and
    // ends.
    if (Platform::SoundSource* src = Source()) src->SetVolume(m_maxVolume);
}

void CSound::ResetSound() {
    if (Platform::SoundSource* src = Source()) {
        src->Stop();
        src->clip = nullptr;
        src->SetVolume(m_maxVolume);
    }
    m_delayTimer.reset();
    m_isFadeInOnPlay = false;
    m_loopCount = 0;
    m_onDoneFadeOutCallback = nullptr;
    m_onStopCallback = nullptr;
    m_fadeState = AudioFadeType::NONE;
    // Marks the player as free; BgmManager reads this as the end of the track.
    if (Object()) Object()->SetActive(false);
}

void CSound::StopFadeSound(float fadeSpeed, SoundCallback onFadeOutCallback) {
    m_fadeSpeed = fadeSpeed;
    m_fadeState = AudioFadeType::OUT;
    // Replaces a callback still waiting, so of two requests during one fade only the later is
    // carried out. The source itself is not stopped here; that is left to the callback.
    m_onDoneFadeOutCallback = std::move(onFadeOutCallback);
}

void CSound::FadeSound(AudioFadeType fadeType, float fadeSpeed) {
    // Registers no callback: with none waiting, a fade-out leaves the source playing on at zero
    // volume.
    m_fadeState = fadeType;
    m_fadeSpeed = fadeSpeed;
}

bool CSound::IsPlaying() const {
    const Platform::SoundSource* src = Source();
    return src && src->IsPlaying();
}

const std::string& CSound::GetAudioName() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string kNone;
    const Platform::SoundSource* src = Source();
    return (src && src->clip) ? src->clip->name : kNone;
}

void CSound::ReplaySound() {
    if (Platform::SoundSource* src = Source()) src->Play();
    // Repeats fade in as well, not just the first start.
    SetFadeInOnPlay();
}

void CSound::SetFadeInOnPlay() {
    if (!m_isFadeInOnPlay) return;
    if (Platform::SoundSource* src = Source()) src->SetVolume(0.0f);
    m_fadeState = AudioFadeType::IN;
}

}  // namespace Quillon::Audio
