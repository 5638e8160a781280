// One sound player: a start delay, a number of starts and volume fades on top of
// the platform SoundSource on the same object. The object being inactive means the
// player is free.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "framework/audio/AudioData.h"
#include "framework/generic/Timer.h"
#include "platform/Audio.h"
#include "platform/SceneObject.h"

namespace Quillon::Audio {

using SoundCallback = std::function<void()>;

class CSound : public Platform::Component<CSound> {
public:
    // Scene set-up; none: the SoundSource on this object.
    Platform::SoundSource* m_soundSource = nullptr;

    // Prepares a clip; it starts at the first update after the delay. loopCount
    // counts starts (1 once, 2 twice, negative without end, 0 never: it just ends).
    void PlaySound(const Platform::SoundClip* soundClip, int loopCount, bool isFadeInOnPlay, float delay,
                   float fadeSpeed, SoundCallback onStopCallback = {});
    void UpdateSound(float dt);

    // The player's current volume (it moves during fades).
    float Volume() const;
    // The volume set from outside: target of fade-ins, restored on reset. In [0, 1].
    void SetVolume(float volume);

    // Stops, forgets the clip and the callbacks, and frees the player.
    void ResetSound();
    void StopSoundImmediate() { ResetSound(); }
    void StopFadeSound(float fadeSpeed, SoundCallback onFadeOutCallback);
    void FadeSound(AudioFadeType fadeType, float fadeSpeed);
    bool IsPlaying() const;
    // The clip's name, or "" without a clip.
    const std::string& GetAudioName() const;
    void ReplaySound();
    void SetFadeInOnPlay();

    AudioFadeType FadeState() const { return m_fadeState; }
    // Waiting for the start delay.
    bool IsDelayed() const { return m_delayTimer.has_value(); }

    void VisitSetup(Platform::SetupVisitor& v) override { v.Ref(m_soundSource, "m_soundSource"); }

private:
    Platform::SoundSource* Source() const;

    std::optional<Chrono::Timer> m_delayTimer;
    int m_loopCount = 0;
    float m_fadeSpeed = 0.0f;
    AudioFadeType m_fadeState = AudioFadeType::NONE;
    float m_maxVolume = 1.0f;
    bool m_isFadeInOnPlay = false;
    SoundCallback m_onDoneFadeOutCallback;
    SoundCallback m_onStopCallback;
};

}  // namespace Quillon::Audio
