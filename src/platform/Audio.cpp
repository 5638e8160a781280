#include "platform/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "platform/AssetRoot.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace Platform {

float ClampVolume(float volume) {
    // The negated test is what catches NaN, since any comparison with NaN is false.
    if (!(volume > 0.0f)) return 0.0f;  // also NaN
    return volume < 1.0f ? volume : 1.0f;
}

namespace {

// Maps [0, 1] to the mixer's whole steps, 0 to MIX_MAX_VOLUME (128): 0.5 gives 64.
int MixerVolume(float volume) { return static_cast<int>(std::lround(ClampVolume(volume) * MIX_MAX_VOLUME)); }

// One voice. While active is true, clip is not null and elapsed is the position within the clip;
// both hold whether or not the voice is heard.
struct VoiceSlot {
    const SoundClip* clip = nullptr;
    float elapsed = 0.0f;
    float volume = 1.0f;
    bool loop = false;
    bool active = false;
    // Stamped by Play and compared by Find, so a handle to an earlier user of this slot no longer
    // matches.
    uint32_t generation = 0;
    int channel = -1;  // mixer channel, kStreamChannel on the music stream, -1 when unheard
};

// Negative, so tests for channel >= 0 skip it, and distinct from -1, which marks an unheard voice.
constexpr int kStreamChannel = -2;

bool IsOgg(const std::filesystem::path& p) { return p.extension() == ".ogg"; }

// An Ogg Vorbis file's length in seconds, read from its stream headers; negative when
// it is not one.
double OggSeconds(const std::string& path) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return -1.0;
    // The -1 asks for the whole file rather than one logical stream. An error comes back as a
    // negative value, which LoadClip rejects along with the -1.0 above.
    const double seconds = ov_time_total(&file, -1);
    ov_clear(&file);
    return seconds;
}

// A handle keeps slot + 1 in its low 8 bits and the generation in the upper 24. Slot 0 with
// generation 1 gives 1 * 256 + 1 = 257. As slot + 1 is at least 1, a handle is never 0. kMaxVoices
// must stay below 256.
constexpr uint32_t kSlotBits = 8;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1u;

}  // namespace

struct AudioOutput::Impl {
    std::vector<std::unique_ptr<SoundClip>> clips;
    std::vector<Mix_Chunk*> chunks;  // by clip id; null until first played with a device
    std::vector<bool> decodeTried;   // by clip id: a failed decode is reported once
    std::vector<Mix_Music*> streams;  // by clip id; set for streamed clips with a device
    int streamOwner = -1;             // the voice slot the music stream plays
    std::unordered_map<std::string, const SoundClip*> byPath;
    std::array<VoiceSlot, kMaxVoices> voices{};
    std::array<int, kMaxVoices> channelOwner{};  // mixer channel -> voice slot, -1 free
    uint32_t nextGeneration = 1;
    std::string assetRoot;  // empty: AssetRoot()
    bool device = false;
    bool audioSubsystem = false;  // SDL's audio is up (kept without a device: quitting it stalls)
    bool paused = false;

    Impl() { channelOwner.fill(-1); }

    // Turns a handle into its live slot, or null for 0, an index out of range, an ended voice or a
    // slot since reused. The public calls that take a voice go through here, so stale handles are
    // harmless to pass.
    VoiceSlot* Find(Voice voice) {
        const uint32_t slot = (voice & kSlotMask);
        if (slot == 0 || slot > static_cast<uint32_t>(kMaxVoices)) return nullptr;
        VoiceSlot& v = voices[slot - 1];
        return (v.active && v.generation == (voice >> kSlotBits)) ? &v : nullptr;
    }

    void Silence(VoiceSlot& v) {
        // Found by pointer distance, so v must be an element of voices.
        const int slot = static_cast<int>(&v - voices.data());
        if (v.channel == kStreamChannel && streamOwner == slot) {
            if (device) Mix_HaltMusic();
            streamOwner = -1;
        }
        // Ownership is checked so that ending an old voice cannot halt a channel a newer one now
        // plays on.
        if (device && v.channel >= 0 && channelOwner[v.channel] == slot) {
            Mix_HaltChannel(v.channel);
            channelOwner[v.channel] = -1;
        }
        v.channel = -1;
    }
    void End(VoiceSlot& v) {
        Silence(v);
        v.active = false;
        v.clip = nullptr;
    }

    // Streamed clips get their stream as soon as there is a device (opening one reads
    // only its headers); the others are decoded when first played, so neither start-up
    // nor clips a run never plays pay for their samples.
    void LoadForPlayback(const SoundClip& clip) {
        const size_t id = static_cast<size_t>(clip.id);
        if (!clip.streamed || streams[id]) return;
        streams[id] = Mix_LoadMUS(clip.path.c_str());
        if (!streams[id]) Log::Warning("audio : sound " + clip.path + " not loaded for playback: " + Mix_GetError());
    }
    // Puts an active voice on the mixer: a stream from its elapsed time, a chunk from
    // its start. Without a device (or when the mixer refuses) it goes on unheard.
    void Sound(int slot) {
        VoiceSlot& v = voices[static_cast<size_t>(slot)];
        if (!device) return;
        if (v.clip->streamed && streams[static_cast<size_t>(v.clip->id)]) {
            // The one music stream: an older streamed voice goes on unheard.
            if (streamOwner >= 0 && streamOwner != slot) voices[static_cast<size_t>(streamOwner)].channel = -1;
            if (Mix_PlayMusic(streams[static_cast<size_t>(v.clip->id)], v.loop ? -1 : 1) == 0) {
                streamOwner = slot;
                v.channel = kStreamChannel;
                if (v.elapsed > 0.0f) Mix_SetMusicPosition(v.elapsed);
                Mix_VolumeMusic(MixerVolume(v.volume));
                if (paused) Mix_PauseMusic();
            } else {
                streamOwner = -1;
            }
        } else if (Mix_Chunk* chunk = v.clip->streamed ? nullptr : Chunk(*v.clip)) {
            const int channel = Mix_PlayChannel(-1, chunk, v.loop ? -1 : 0);
            if (channel >= 0 && channel < kMaxVoices) {
                // The mixer may hand back a channel that an older voice still counts as its own.
                if (const int old = channelOwner[channel]; old >= 0 && old != slot) voices[old].channel = -1;
                channelOwner[channel] = slot;
                v.channel = channel;
                Mix_Volume(channel, MixerVolume(v.volume));
                if (paused) Mix_Pause(channel);
            }
        }
    }
    Mix_Chunk* Chunk(const SoundClip& clip) {
        const size_t id = static_cast<size_t>(clip.id);
        if (chunks[id] || decodeTried[id]) return chunks[id];
        decodeTried[id] = true;
        chunks[id] = Mix_LoadWAV(clip.path.c_str());
        if (!chunks[id]) Log::Warning("audio : sound " + clip.path + " not loaded for playback: " + Mix_GetError());
        return chunks[id];
    }
};

AudioOutput::AudioOutput() : m_impl(std::make_unique<Impl>()) {}

AudioOutput::~AudioOutput() {
    if (!m_impl->device) return;  // a subsystem kept up without a device ends with the process
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (Mix_Chunk* chunk : m_impl->chunks)
        if (chunk) Mix_FreeChunk(chunk);
    for (Mix_Music* stream : m_impl->streams)
        if (stream) Mix_FreeMusic(stream);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {
constexpr int kMixerRate = 22050;  // the generated clips' sample rate
}  // namespace

bool AudioOutput::OpenDevice() {
    if (m_impl->device) return true;
    if (!m_impl->audioSubsystem) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning(std::string("audio : no sound device, sound is off: ") + SDL_GetError());
            return false;
        }
        m_impl->audioSubsystem = true;
    }
    // The mixer runs at the clips' own rate and in mono like them, so decoding converts
    // no samples and holds half the bytes (resampling every clip to 44.1 kHz stereo cost
    // about 350 ms at start-up).
    if (Mix_OpenAudio(kMixerRate, MIX_DEFAULT_FORMAT, 1, 512) != 0) {
        // The subsystem stays up: quitting it waits about 100 ms for SDL's device
        // thread, in front of the first frame.
        Log::Warning(std::string("audio : no sound device, sound is off: ") + Mix_GetError());
        return false;
    }
    Mix_AllocateChannels(kMaxVoices);
    Mix_Init(MIX_INIT_OGG);
    m_impl->device = true;
    // Clips loaded while silent get their sound now.
    for (const auto& clip : m_impl->clips) m_impl->LoadForPlayback(*clip);
    // A loop started while silent (the lobby's music, when the device opens after the
    // first frame) is heard from where it is; a one-shot that late is left unheard.
    for (int slot = 0; slot < kMaxVoices; ++slot)
        if (VoiceSlot& v = m_impl->voices[slot]; v.active && v.loop && v.channel == -1) m_impl->Sound(slot);
    return true;
}

bool AudioOutput::HasDevice() const { return m_impl->device; }

void AudioOutput::SetAssetRoot(std::string root) { m_impl->assetRoot = std::move(root); }

const SoundClip* AudioOutput::LoadClip(const std::string& path) {
    if (auto it = m_impl->byPath.find(path); it != m_impl->byPath.end()) return it->second;
    double seconds = 0.0;
    if (IsOgg(path)) {
        seconds = OggSeconds(path);
        if (!(seconds >= 0.0)) {
            Log::Warning("audio : sound " + path + " not loaded: not an Ogg Vorbis file");
            return nullptr;
        }
    } else {
        SDL_AudioSpec wavFormat{};
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        if (!SDL_LoadWAV(path.c_str(), &wavFormat, &buffer, &bytes)) {
            Log::Warning("audio : sound " + path + " not loaded: " + SDL_GetError());
            return nullptr;
        }
        SDL_FreeWAV(buffer);
        const double frameBytes = double(wavFormat.channels) * double(SDL_AUDIO_BITSIZE(wavFormat.format) / 8);
        if (wavFormat.freq <= 0 || frameBytes <= 0.0) {
            Log::Warning("audio : sound " + path + " not loaded: no sample format");
            return nullptr;
        }
        seconds = double(bytes) / frameBytes / double(wavFormat.freq);
    }
    auto clip = std::make_unique<SoundClip>();
    clip->name = std::filesystem::path(path).stem().string();
    clip->path = path;
    clip->length = static_cast<float>(seconds);
    clip->id = static_cast<int>(m_impl->clips.size());
    clip->streamed = IsOgg(path) && clip->length >= kStreamFrom;
    m_impl->chunks.push_back(nullptr);
    m_impl->decodeTried.push_back(false);
    m_impl->streams.push_back(nullptr);
    if (m_impl->device) m_impl->LoadForPlayback(*clip);
    const SoundClip* raw = clip.get();
    m_impl->clips.push_back(std::move(clip));
    m_impl->byPath[path] = raw;
    return raw;
}

std::vector<const SoundClip*> AudioOutput::LoadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path root = m_impl->assetRoot.empty() ? fs::path(AssetRoot()) : fs::path(m_impl->assetRoot);
    const fs::path dir = fs::path(folder).is_absolute() ? fs::path(folder) : root / folder;
    std::vector<const SoundClip*> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        Log::Warning("audio : no sound folder " + dir.string());
        return out;
    }
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const fs::path& p = entry.path();
        if (p.extension() == ".ogg") files.push_back(p.string());
        // A WAV left beside its Ogg (an older build) is not loaded twice.
        if (p.extension() == ".wav" && !fs::exists(fs::path(p).replace_extension(".ogg"), ec))
            files.push_back(p.string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
        if (const SoundClip* clip = LoadClip(file)) out.push_back(clip);
    return out;
}

AudioOutput::Voice AudioOutput::Play(const SoundClip* clip, float volume, bool loop) {
    if (!clip) return 0;
    Impl& m = *m_impl;
    for (int slot = 0; slot < kMaxVoices; ++slot) {
        VoiceSlot& v = m.voices[slot];
        if (v.active) continue;
        v = VoiceSlot{};
        v.clip = clip;
        v.volume = ClampVolume(volume);
        v.loop = loop;
        v.active = true;
        v.generation = m.nextGeneration++ & ((1u << (32 - kSlotBits)) - 1u);
        m.Sound(slot);
        return (v.generation << kSlotBits) | static_cast<uint32_t>(slot + 1);
    }
    Log::Warning("audio : no free voice for sound " + clip->name);
    return 0;
}

void AudioOutput::Stop(Voice voice) {
    if (VoiceSlot* v = m_impl->Find(voice)) m_impl->End(*v);
}

bool AudioOutput::IsPlaying(Voice voice) const { return m_impl->Find(voice) != nullptr; }

bool AudioOutput::IsHeard(Voice voice) const {
    const VoiceSlot* v = m_impl->Find(voice);
    return v != nullptr && v->channel != -1;
}

void AudioOutput::SetVolume(Voice voice, float volume) {
    VoiceSlot* v = m_impl->Find(voice);
    if (!v) return;
    // Stored even when the voice is unheard or there is no device.
    v->volume = ClampVolume(volume);
    if (m_impl->device && v->channel >= 0) Mix_Volume(v->channel, MixerVolume(v->volume));
    if (m_impl->device && v->channel == kStreamChannel) Mix_VolumeMusic(MixerVolume(v->volume));
}

int AudioOutput::DecodedCount() const {
    int n = 0;
    for (const Mix_Chunk* chunk : m_impl->chunks) n += chunk ? 1 : 0;
    return n;
}

int AudioOutput::PlayingCount() const {
    int n = 0;
    // Counts voices by time, so unheard ones are included.
    for (const VoiceSlot& v : m_impl->voices) n += v.active ? 1 : 0;
    return n;
}

void AudioOutput::Update(float dt) {
    // Also ignores a zero, negative or NaN dt.
    if (m_impl->paused || !(dt > 0.0f)) return;
    for (VoiceSlot& v : m_impl->voices) {
        if (!v.active) continue;
        v.elapsed += dt;
        if (v.elapsed < v.clip->length) continue;
        // With length 1.0, an elapsed 0.9 plus dt 0.25 gives 1.15: a loop carries on at 0.15, a
        // single play ends and halts its channel. A looping clip of length 0 ends too, as fmod by
        // 0 would give NaN.
        if (v.loop && v.clip->length > 0.0f) {
            v.elapsed = std::fmod(v.elapsed, v.clip->length);
        } else {
            m_impl->End(v);
        }
    }
}

void AudioOutput::SetPaused(bool paused) {
    if (m_impl->paused == paused) return;
    // Set even without a device, since Update and Play read it.
    m_impl->paused = paused;
    if (!m_impl->device) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

// --- SoundSource ---

AudioOutput* SoundSource::Output() const {
    // An output set on the source wins over the world's. A source with neither an output nor an
    // object gets null, and the methods below then do without sound.
    if (output) return output;
    return Object() ? GetWorld().GetServices().audio : nullptr;
}

void SoundSource::SetVolume(float volume) {
    // Kept for the next Play, even if no voice is running.
    m_volume = ClampVolume(volume);
    if (AudioOutput* out = Output(); out && m_voice) out->SetVolume(m_voice, m_volume);
}

void SoundSource::Play() {
    AudioOutput* out = Output();
    if (!out) return;
    // Stopping first frees the slot, so replacing a sound works even when all voices are in use.
    if (m_voice) out->Stop(m_voice);
    m_voice = out->Play(clip, m_volume, loop);
}

void SoundSource::Stop() {
    if (AudioOutput* out = Output(); out && m_voice) out->Stop(m_voice);
    // Cleared even when no output is found, so the source never keeps a handle past Stop.
    m_voice = 0;
}

bool SoundSource::IsPlaying() const {
    const AudioOutput* out = Output();
    // A voice that ran out leaves m_voice set, but the output no longer recognises the handle, so
    // this turns false by itself.
    return out && m_voice && out->IsPlaying(m_voice);
}

}  // namespace Platform
