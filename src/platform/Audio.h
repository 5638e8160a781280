// Sound output and the SoundSource component.
//
//  - AudioOutput keeps time for every voice with the frame time the app hands to
//    Update(dt): a clip ends after its length, with or without a sound device, so a
//    seeded run behaves the same on any machine.
//  - With a device (OpenDevice, SDL_mixer) voices are also heard. Without one the
//    output stays silent and nothing else changes.
//  - Clips are WAV or Ogg Vorbis files named by their file stem. The output owns them
//    for its whole life; everything else holds plain pointers. Long Ogg clips (music)
//    are streamed from their file by the mixer's one music stream, so they are never
//    decoded whole: a later streamed voice takes the stream, the older one goes on
//    unheard. Every other clip is decoded into memory when it is first played with a
//    device (a clip never played costs nothing but its name and length).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/SceneObject.h"

namespace Platform {

struct SoundClip {
    std::string name;     // file stem: "drop" for sounds/drop.wav
    std::string path;
    float length = 0.0f;  // seconds
    int id = -1;          // the output's own index
    bool streamed = false;  // heard through the music stream
};

class AudioOutput {
public:
    using Voice = uint32_t;  // 0: no voice
    static constexpr int kMaxVoices = 48;
    // Ogg clips at least this long (seconds) are streamed.
    static constexpr float kStreamFrom = 20.0f;

    AudioOutput();  // silent until OpenDevice succeeds
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    // Opens the sound device; false (logged) leaves the output silent.
    bool OpenDevice();
    bool HasDevice() const;

    // Where relative clip folders are looked up; empty (the default): AssetRoot().
    void SetAssetRoot(std::string root);

    // Every .wav and .ogg of a folder, by name (the Ogg when both are there); a relative folder is below the asset root.
    // A missing folder or a bad file is logged and skipped. Loading twice reuses clips.
    std::vector<const SoundClip*> LoadFolder(const std::string& folder);
    const SoundClip* LoadClip(const std::string& path);

    // Starts a clip from its beginning; 0 when no voice is free or the clip is null.
    Voice Play(const SoundClip* clip, float volume, bool loop);
    void Stop(Voice voice);
    bool IsPlaying(Voice voice) const;
    // Playing on the mixer, not only counted (false without a device).
    bool IsHeard(Voice voice) const;
    void SetVolume(Voice voice, float volume);
    int PlayingCount() const;
    // Clips held decoded in memory.
    int DecodedCount() const;

    // Advances every voice by frame time; call once per frame.
    void Update(float dt);
    // While paused, voices neither sound nor advance.
    void SetPaused(bool paused);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Clamps to [0, 1]; NaN is silence.
float ClampVolume(float volume);

// A sound player on a scene object: clip, volume, loop, play, stop, playing flag.
class SoundSource : public Component<SoundSource> {
public:
    const SoundClip* clip = nullptr;
    bool loop = false;
    AudioOutput* output = nullptr;  // none: the world's audio service

    SoundSource() = default;
    // A copy plays nothing yet. Kept by hand: clip and output are services, not scene
    // references a set-up list could carry.
    SoundSource(const SoundSource& other)
        : Component<SoundSource>(other), clip(other.clip), loop(other.loop), output(other.output), m_volume(other.m_volume) {}

    float Volume() const { return m_volume; }
    void SetVolume(float volume);
    // Starts the clip from its beginning (a playing voice is replaced).
    void Play();
    void Stop();
    bool IsPlaying() const;

    void OnDestroy() override { Stop(); }

private:
    AudioOutput* Output() const;
    AudioOutput::Voice m_voice = 0;
    float m_volume = 1.0f;
};

}  // namespace Platform
