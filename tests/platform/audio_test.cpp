// Sound output: clips from folders, voices that end in stepped frame time, the
// SoundSource component, and the device fallback.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "game/blocks/rules/Modes.h"
#include "platform/AssetRoot.h"
#include "platform/Audio.h"
#include "platform/World.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/Wav.h"

using namespace Platform;
using TestSupport::LogCapture;
using TestSupport::TempFolder;
using TestSupport::WriteSilentWav;

namespace {

// Sets an environment variable for one scope.
class EnvVar {
public:
    // Passing null as value removes the variable for the scope, which is how a test gets the "not
    // set" case even when the shell running it has the variable set.
    EnvVar(const char* name, const char* value) : m_name(name) {
        // The old value is copied into m_old before the variable is changed, because the pointer
        // from getenv may stop being valid once setenv or unsetenv runs.
        if (const char* old = std::getenv(name)) m_old = old, m_had = true;
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    // m_had tells a variable that was set to empty text from one that was not set at all; the
    // first is put back as empty, the second is removed again.
    ~EnvVar() {
        if (m_had) ::setenv(m_name.c_str(), m_old.c_str(), 1); else ::unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

// Two good clips of different lengths next to two files that must not become clips: one with the
// wrong extension, and one with the right extension but no valid content. The folder is a member,
// so it exists before the constructor body writes into it and lasts as long as the fixture.
struct Clips {
    TempFolder tmp;
    Clips() {
        std::filesystem::create_directories(tmp / "sounds");
        WriteSilentWav(tmp / "sounds/drop.wav", 0.25f);
        WriteSilentWav(tmp / "sounds/button.wav", 0.5f);
        TestSupport::WriteText(tmp / "sounds/readme.txt", "not a clip");
        TestSupport::WriteText(tmp / "sounds/broken.wav", "RIFF....junk");
    }
};

}  // namespace

TEST(AudioOutput, ShippedMusicIsStreamedAndKnowsItsLengthWithoutADevice) {
    AudioOutput out;
    const std::vector<const SoundClip*> music = out.LoadFolder(Platform::AssetPath("music"));
    ASSERT_EQ(music.size(), Fernwick::Blocks::kModeCount + 1);  // one loop per scene (the lobby's too), each file once
    for (const SoundClip* clip : music) {
        SCOPED_TRACE(clip->path);
        EXPECT_GE(clip->length, 60.0f);
        // An Ogg loop goes through the music stream; a WAV build plays it from memory.
        EXPECT_EQ(clip->streamed, clip->path.ends_with(".ogg"));
    }
    // Short effects are decoded whole, whichever format is smaller for them.
    for (const SoundClip* clip : out.LoadFolder(Platform::AssetPath("sounds"))) {
        EXPECT_FALSE(clip->streamed) << clip->path;
        EXPECT_GT(clip->length, 0.0f) << clip->path;
    }
}

TEST(AudioOutput, AnOggThatIsNotOneIsSkippedAndLogged) {
    TestSupport::TempFolder tmp;
    // The text begins with OggS, the real marker of an Ogg page, so looking at the first four
    // bytes alone would not be enough to reject it.
    TestSupport::WriteText(tmp / "fake.ogg", "OggS but not really");
    TestSupport::LogCapture log;
    AudioOutput out;
    EXPECT_EQ(out.LoadClip(tmp / "fake.ogg"), nullptr);
    EXPECT_TRUE(log.HasPart("not an Ogg Vorbis file"));
}

TEST(AssetRoot, EnvironmentFirstThenBesideTheExecutable) {
    {
        // This override sits in its own block, so it is undone before the next one for the same
        // variable records what to restore.
        EnvVar env("TESSALUNE_ASSETS", "/some/assets");
        EXPECT_EQ(AssetRoot(), "/some/assets");
        EXPECT_EQ(AssetPath("sounds"), "/some/assets/sounds");
    }
    // With the variable removed, the root has to come from the folder of the running binary, which
    // Linux exposes as the link /proc/self/exe.
    EnvVar env("TESSALUNE_ASSETS", nullptr);
    const std::string exeDir = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    EXPECT_EQ(AssetRoot(), exeDir + "/assets");
}

TEST(Audio, LoadFolderNamesClipsByStemAndSkipsBadFiles) {
    Clips clips;
    AudioOutput out;
    LogCapture log;
    const auto loaded = out.LoadFolder(clips.tmp / "sounds");
    // Two of the four files count. The ASSERT stops the test here on a wrong count, before the
    // lines below index into the list.
    ASSERT_EQ(loaded.size(), 2u);
    // button comes first although the fixture wrote drop first, so the result goes by name and not
    // by order of creation.
    EXPECT_EQ(loaded[0]->name, "button");
    EXPECT_NEAR(loaded[0]->length, 0.5f, 1e-4);
    EXPECT_EQ(loaded[1]->name, "drop");
    EXPECT_NEAR(loaded[1]->length, 0.25f, 1e-4);
    EXPECT_TRUE(log.HasPart("broken.wav"));
    EXPECT_EQ(log.Errors(), 0);  // a bad clip is a warning, the game goes on

    // Loading again hands out the same clips.
    const auto again = out.LoadFolder(clips.tmp / "sounds");
    ASSERT_EQ(again.size(), 2u);
    // This compares pointers, not contents: a second load must not replace the clip objects that
    // callers already hold.
    EXPECT_EQ(again[0], loaded[0]);

    // A relative folder is found below the asset root.
    EnvVar env("TESSALUNE_ASSETS", clips.tmp.Path().c_str());
    EXPECT_EQ(out.LoadFolder("sounds").size(), 2u);

    // A root set on the output itself wins over the environment: the variable points to a folder
    // without sounds, and the relative name still finds both clips.
    AudioOutput rooted;
    rooted.SetAssetRoot(clips.tmp.Path());
    {
        EnvVar elsewhere("TESSALUNE_ASSETS", "/nowhere");
        EXPECT_EQ(rooted.LoadFolder("sounds").size(), 2u);
    }

    // A missing folder gives an empty list and a log entry, so callers can loop over the result
    // without a check of their own.
    EXPECT_TRUE(out.LoadFolder("no-such-folder").empty());
    EXPECT_TRUE(log.HasPart("no sound folder"));
}

TEST(Audio, VoiceEndsAfterTheClipLengthInFrameTime) {
    Clips clips;
    AudioOutput out;
    const SoundClip* drop = out.LoadClip(clips.tmp / "sounds/drop.wav");  // 0.25 s
    ASSERT_NE(drop, nullptr);
    const AudioOutput::Voice v = out.Play(drop, 1.0f, false);
    ASSERT_NE(v, 0u);
    // 0.125 has an exact binary form, so two such steps add up to exactly 0.25 and the voice must
    // end on the second one, with no tolerance needed. The paused second in between would have
    // ended it many times over if it counted.
    out.Update(0.125f);
    EXPECT_TRUE(out.IsPlaying(v));
    out.SetPaused(true);
    out.Update(1.0f);  // paused: no time passes
    EXPECT_TRUE(out.IsPlaying(v));
    out.SetPaused(false);
    out.Update(0.125f);
    EXPECT_FALSE(out.IsPlaying(v));
    EXPECT_EQ(out.PlayingCount(), 0);

    // At 60 frames a second it ends on the 15th frame, give or take rounding.
    const AudioOutput::Voice w = out.Play(drop, 1.0f, false);
    // The cap of 100 frames in the loop condition keeps the test from hanging if the voice never
    // ends.
    int frames = 0;
    while (out.IsPlaying(w) && frames < 100) out.Update(1.0f / 60.0f), ++frames;
    // 15 / 60 is exactly 0.25, but 1/60 is rounded as a float, so the sum of 15 steps may fall
    // just short of the clip length and need a 16th.
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 16);
}

TEST(Audio, LoopsRunUntilStoppedAndOldVoiceIdsGoStale) {
    Clips clips;
    AudioOutput out;
    const SoundClip* drop = out.LoadClip(clips.tmp / "sounds/drop.wav");
    const AudioOutput::Voice loop = out.Play(drop, 0.5f, true);
    // 100 steps of 0.1 s make about 10 s, some 40 times the length of the clip, so only the loop
    // flag can keep this voice alive.
    for (int i = 0; i < 100; ++i) out.Update(0.1f);
    EXPECT_TRUE(out.IsPlaying(loop));
    out.Stop(loop);
    EXPECT_FALSE(out.IsPlaying(loop));

    // The freed slot is reused; the old id must not see the new voice.
    const AudioOutput::Voice next = out.Play(drop, 1.0f, false);
    EXPECT_NE(next, loop);
    EXPECT_TRUE(out.IsPlaying(next));
    EXPECT_FALSE(out.IsPlaying(loop));
    out.Stop(loop);  // stopping a stale id leaves the new voice alone
    EXPECT_TRUE(out.IsPlaying(next));
    // A null clip is refused with id 0, the same value a full voice table returns, so callers have
    // one failure value to check.
    EXPECT_EQ(out.Play(nullptr, 1.0f, false), 0u);
}

TEST(Audio, AFullVoiceTableRefusesMoreAndSaysSo) {
    Clips clips;
    AudioOutput out;
    const SoundClip* drop = out.LoadClip(clips.tmp / "sounds/drop.wav");
    // The voices loop and Update is never called, so no slot can come free while the table fills
    // up.
    for (int i = 0; i < AudioOutput::kMaxVoices; ++i) ASSERT_NE(out.Play(drop, 1.0f, true), 0u);
    LogCapture log;
    EXPECT_EQ(out.Play(drop, 1.0f, false), 0u);
    EXPECT_TRUE(log.HasPart("no free voice"));
}

TEST(Audio, VolumeIsClampedToZeroOne) {
    struct Case {
        float in, out;
    };
    // NaN needs its own case because every ordered comparison with it is false, so a clamp built
    // from plain comparisons can let it through. It has to become silence, while infinity becomes
    // full volume.
    const Case cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {3.0f, 1.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          {std::numeric_limits<float>::infinity(), 1.0f}};
    SoundSource source;
    for (const Case& c : cases) {
        EXPECT_EQ(ClampVolume(c.in), c.out) << c.in;
        source.SetVolume(c.in);
        EXPECT_EQ(source.Volume(), c.out) << c.in;
    }
}

TEST(Audio, SoundSourcePlaysThroughTheWorldsOutputAndFreesItsVoice) {
    Clips clips;
    // The output is declared before the world so that it is destroyed after it: the world's
    // services hold a plain pointer to it, and sources may still need it to free their voices.
    AudioOutput out;
    World world;
    world.GetServices().audio = &out;
    SceneObject* obj = world.CreateObject("player");
    SoundSource* src = obj->AddComponent<SoundSource>();
    src->clip = out.LoadClip(clips.tmp / "sounds/drop.wav");

    src->Play();
    src->Play();  // a restart replaces the voice
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_EQ(out.PlayingCount(), 1);
    // One step of the full clip length ends the voice. No world frame runs here, so the source's
    // IsPlaying has to follow the output and not a state updated per frame.
    out.Update(0.25f);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(out.PlayingCount(), 0);

    // A copy plays nothing until told to.
    src->loop = true;
    // The source loops here, so the count of zero at the end can only come from destroying the
    // object and not from the clip running out.
    src->Play();
    SceneObject* copy = world.Instantiate(*obj, nullptr);
    SoundSource* copySrc = copy->GetComponent<SoundSource>();
    EXPECT_FALSE(copySrc->IsPlaying());
    EXPECT_TRUE(copySrc->loop);
    EXPECT_EQ(copySrc->clip, src->clip);

    // Destroying the object stops its sound.
    world.Destroy(obj);
    // The count is checked after a whole frame, so the test holds whether the object goes away at
    // once or during the frame.
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(out.PlayingCount(), 0);
}

TEST(Audio, WithoutAnyOutputASourceIsSilentNotBroken) {
    World world;  // no audio service
    SoundSource* src = world.CreateObject("player")->AddComponent<SoundSource>();
    src->Play();
    EXPECT_FALSE(src->IsPlaying());
    // The volume is kept in the component, so it can be set and read back while there is no voice
    // to apply it to.
    src->SetVolume(0.5f);
    src->Stop();
    EXPECT_EQ(src->Volume(), 0.5f);
}

TEST(Audio, DeviceOpensOnTheDummyDriverAndKeepsTheSameTiming) {
    Clips clips;
    EnvVar driver("SDL_AUDIODRIVER", "dummy");
    AudioOutput out;
    const SoundClip* drop = out.LoadClip(clips.tmp / "sounds/drop.wav");  // loaded while silent
    ASSERT_TRUE(out.OpenDevice());
    EXPECT_TRUE(out.HasDevice());
    const SoundClip* button = out.LoadClip(clips.tmp / "sounds/button.wav");
    // Samples are decoded when a clip is first played, once.
    EXPECT_EQ(out.DecodedCount(), 0);
    const AudioOutput::Voice a = out.Play(drop, 0.7f, false);
    EXPECT_EQ(out.DecodedCount(), 1);
    const AudioOutput::Voice b = out.Play(button, 2.0f, false);
    out.Stop(out.Play(button, 1.0f, false));
    EXPECT_EQ(out.DecodedCount(), 2);
    out.SetVolume(a, 0.2f);
    out.Update(0.25f);
    EXPECT_FALSE(out.IsPlaying(a));
    EXPECT_TRUE(out.IsPlaying(b));
    out.Update(0.25f);
    EXPECT_FALSE(out.IsPlaying(b));
}

// The browser opens the device after the first frame: the lobby's loop, started
// before, is heard from then on; a one-shot that late is not.
TEST(Audio, ALoopStartedWhileSilentIsHeardOnceTheDeviceOpens) {
    Clips clips;
    EnvVar driver("SDL_AUDIODRIVER", "dummy");
    AudioOutput out;
    const SoundClip* drop = out.LoadClip(clips.tmp / "sounds/drop.wav");
    const AudioOutput::Voice loop = out.Play(drop, 1.0f, true);
    const AudioOutput::Voice once = out.Play(drop, 1.0f, false);
    EXPECT_FALSE(out.IsHeard(loop));
    out.Update(0.1f);
    ASSERT_TRUE(out.OpenDevice());
    EXPECT_TRUE(out.IsHeard(loop));
    EXPECT_TRUE(out.IsPlaying(once));
    EXPECT_FALSE(out.IsHeard(once));
    out.Update(0.2f);
    EXPECT_TRUE(out.IsHeard(loop)) << "the loop goes round";
    EXPECT_FALSE(out.IsPlaying(once));
}

TEST(Audio, NoDeviceFallsBackToSilence) {
    Clips clips;
    EnvVar driver("SDL_AUDIODRIVER", "no-such-driver");
    AudioOutput out;
    LogCapture log;
    EXPECT_FALSE(out.OpenDevice());
    EXPECT_FALSE(out.HasDevice());
    EXPECT_TRUE(log.HasPart("no sound device"));
    const SoundClip* drop = out.LoadClip(clips.tmp / "sounds/drop.wav");
    // After the failed open the output still hands out voices and ends them by frame time, so game
    // code that waits for a sound to finish does not get stuck.
    const AudioOutput::Voice v = out.Play(drop, 1.0f, false);
    EXPECT_TRUE(out.IsPlaying(v));
    out.Update(0.25f);
    EXPECT_FALSE(out.IsPlaying(v));
}
