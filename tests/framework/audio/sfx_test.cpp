// Effects by name on a fixed pool: starts, delays, fades, uniqueness, stops, and
// players freed when their clip ends in stepped frame time.
#include <gtest/gtest.h>

#include "support/AudioRig.h"

using namespace Quillon::Audio;
using TestSupport::AudioRig;

namespace {

constexpr float kStep = 0.125f;  // exact in binary, so clip ends fall on frames

AudioRig MakeRig(int pool = 3) {
    return AudioRig({{"drop", 0.25f}, {"clock", 1.0f}, {"button", 0.5f}, {"long", 10.0f}}, {}, pool);
}

// Frames until the pool is free again (players hold a 0.25 s clip: two frames a start).
int FramesUntilFree(AudioRig& rig, int limit = 200) {
    int frames = 0;
    while (rig.Busy() > 0 && frames < limit) rig.Frame(kStep), ++frames;
    return frames;
}

}  // namespace

TEST(SfxManager, LoadsClipsAndFreesEveryPlayerAtStart) {
    AudioRig rig = MakeRig();
    rig.Init();
    EXPECT_TRUE(rig.sfx->HasClip("drop"));
    EXPECT_TRUE(rig.sfx->HasClip("clock"));
    EXPECT_FALSE(rig.sfx->HasClip("nothing"));
    EXPECT_EQ(rig.Busy(), 0);
}

TEST(SfxManager, StartsCountPlaysAndAnEndedClipFreesItsPlayer) {
    struct Case {
        int loopCount;
        int framesBusy;  // one frame to start, two per play of the 0.25 s clip
    };
    const Case cases[] = {{1, 3}, {2, 5}, {3, 7}};
    for (const Case& c : cases) {
        AudioRig rig = MakeRig();
        rig.Init();
        int stops = 0;
        rig.sfx->PlaySound("drop", c.loopCount, 0.0f, false, [&] { ++stops; });
        EXPECT_EQ(rig.Busy(), 1);
        EXPECT_EQ(FramesUntilFree(rig), c.framesBusy) << c.loopCount;
        EXPECT_EQ(stops, 1) << c.loopCount;
        EXPECT_EQ(rig.out.PlayingCount(), 0);
    }
}

TEST(SfxManager, ZeroStartsNeverPlaysButEndsAfterTheDelay) {
    AudioRig rig = MakeRig();
    rig.Init();
    int stops = 0;
    rig.sfx->PlaySound("drop", 0, 0.3f, false, [&] { ++stops; });
    rig.Frame(kStep);
    rig.Frame(kStep);
    EXPECT_EQ(rig.Busy(), 1);  // still waiting: 0.25 of 0.3 s
    EXPECT_EQ(stops, 0);
    rig.Frame(kStep);
    EXPECT_EQ(rig.Busy(), 0);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(rig.out.PlayingCount(), 0);
}

TEST(SfxManager, EndlessRepeatsUntilStopped) {
    AudioRig rig = MakeRig();
    rig.Init();
    rig.sfx->PlaySound("drop", -1);
    rig.Run(10.0f, kStep);
    EXPECT_TRUE(rig.sfx->IsSoundPlaying("drop"));
    rig.sfx->StopAudioByName("drop", false, 1.0f);
    EXPECT_EQ(rig.Busy(), 0);
    EXPECT_EQ(rig.out.PlayingCount(), 0);
}

TEST(SfxManager, UnknownNamesAndAFullPoolAreDropped) {
    AudioRig rig = MakeRig(2);
    rig.Init();
    int stops = 0;
    rig.sfx->PlaySound("no_such_sound", 1, 0.0f, false, [&] { ++stops; });
    EXPECT_EQ(rig.Busy(), 0);
    rig.sfx->PlaySound("clock");
    rig.sfx->PlaySound("clock");
    rig.sfx->PlaySound("drop", 1, 0.0f, false, [&] { ++stops; });  // pool full
    EXPECT_EQ(rig.BusyNames(), (std::vector<std::string>{"clock", "clock"}));
    rig.Run(3.0f, kStep);
    EXPECT_EQ(stops, 0);  // a dropped request never calls back
    EXPECT_EQ(rig.Busy(), 0);
    EXPECT_EQ(rig.sfx->GetAvailableSound(), rig.sfx->m_sources[0]);
}

TEST(SfxManager, SfxDataCountsRepeatsAfterTheFirstPlay) {
    struct Case {
        int loopCount;
        int framesBusy;
    };
    const Case cases[] = {{0, 3}, {2, 7}};
    for (const Case& c : cases) {
        AudioRig rig = MakeRig();
        rig.Init();
        SfxData d("drop");
        d.m_loopCount = c.loopCount;
        rig.sfx->PlaySound(d);
        EXPECT_EQ(FramesUntilFree(rig), c.framesBusy) << c.loopCount;
    }
    AudioRig rig = MakeRig();
    rig.Init();
    SfxData endless("drop");
    endless.m_loopCount = -1;
    rig.sfx->PlaySound(endless);
    EXPECT_EQ(FramesUntilFree(rig, 100), 100);

    SfxData stop("drop");
    stop.m_shouldStop = true;
    rig.sfx->PlaySound(std::vector<SfxData>{SfxData(""), stop});
    EXPECT_EQ(rig.Busy(), 0);
}

TEST(SfxManager, UniqueSoundsWaitOnlyForOneThatSounds) {
    AudioRig rig = MakeRig();
    rig.Init();
    SfxData unique("button");
    unique.m_shouldUnique = true;
    unique.m_delay = 0.2f;
    rig.sfx->PlaySound(unique);
    rig.sfx->PlaySound(unique);  // the first only waits for its delay: a second starts
    EXPECT_EQ(rig.Busy(), 2);
    EXPECT_FALSE(rig.sfx->IsSoundPlaying("button"));
    rig.Run(0.25f, kStep);
    EXPECT_TRUE(rig.sfx->IsSoundPlaying("button"));
    rig.sfx->PlaySound(unique);  // now one sounds: nothing starts
    EXPECT_EQ(rig.Busy(), 2);
}

TEST(SfxManager, FadeInRisesAtHalfAVolumePerSecondToTheSetVolume) {
    AudioRig rig = MakeRig();
    rig.Init();
    rig.sfx->SetVolume(0.75f);
    rig.sfx->PlaySound("long", 1, 0.0f, true);
    CSound* player = rig.sfx->m_sources[0];
    EXPECT_EQ(player->Volume(), 0.0f);
    rig.Frame(0.5f);  // starts, from silence
    EXPECT_EQ(player->Volume(), 0.0f);
    rig.Frame(0.5f);
    EXPECT_FLOAT_EQ(player->Volume(), 0.25f);
    rig.Frame(0.5f);
    EXPECT_FLOAT_EQ(player->Volume(), 0.5f);
    rig.Frame(0.5f);
    EXPECT_FLOAT_EQ(player->Volume(), 0.75f);
    rig.Frame(0.5f);
    EXPECT_FLOAT_EQ(player->Volume(), 0.75f);  // never past the set volume
    EXPECT_EQ(player->FadeState(), AudioFadeType::NONE);

    // Each repetition fades in again from silence.
    rig.sfx->PlaySound("button", 2, 0.0f, true);
    CSound* second = rig.sfx->m_sources[1];
    rig.Frame(0.25f);
    rig.Frame(0.25f);
    EXPECT_FLOAT_EQ(second->Volume(), 0.125f);
    rig.Frame(0.25f);  // the first play ends, the second starts
    EXPECT_EQ(second->Volume(), 0.0f);
    EXPECT_TRUE(second->IsPlaying());
}

TEST(SfxManager, VolumeZeroSilencesEveryPlayerAtOnceEvenMidFade) {
    AudioRig rig = MakeRig();
    rig.Init();
    rig.sfx->PlaySound("clock", -1, 0.0f, true);
    rig.sfx->PlaySound("drop", -1);
    rig.Run(0.5f, kStep);
    rig.sfx->SetVolume(0.0f);
    for (const CSound* s : rig.sfx->m_sources) EXPECT_EQ(s->Volume(), 0.0f);
    rig.Run(3.0f, kStep);
    for (const CSound* s : rig.sfx->m_sources) EXPECT_EQ(s->Volume(), 0.0f);
    EXPECT_EQ(rig.sfx->Volume(), 0.0f);
    rig.sfx->SetVolume(4.0f);
    EXPECT_EQ(rig.sfx->Volume(), 1.0f);
}

TEST(SfxManager, StopByNameFadesOutOnlyThatSoundThenFreesIt) {
    AudioRig rig = MakeRig();
    rig.Init();
    rig.sfx->PlaySound("clock", -1);
    rig.sfx->PlaySound("drop", -1);
    rig.sfx->PlaySound("clock", 1, 5.0f);  // still waiting: freed at once, never starts
    rig.Frame(kStep);
    rig.sfx->StopAudioByName("clock", true, 2.0f);  // 2 volume per second: half a second
    EXPECT_EQ(rig.Busy(), 2);
    rig.Frame(0.25f);
    EXPECT_FLOAT_EQ(rig.sfx->m_sources[0]->Volume(), 0.5f);
    EXPECT_EQ(rig.Busy(), 2);
    rig.Frame(0.25f);
    rig.Frame(0.25f);
    EXPECT_EQ(rig.BusyNames(), (std::vector<std::string>{"drop"}));
    EXPECT_EQ(rig.sfx->m_sources[0]->Volume(), 1.0f);  // a freed player is back at the set volume
    rig.Run(6.0f, kStep);
    EXPECT_FALSE(rig.sfx->IsSoundPlaying("clock"));

    rig.sfx->StopAudioByName("clock", false, 1.0f);  // none left: nothing happens
    EXPECT_EQ(rig.BusyNames(), (std::vector<std::string>{"drop"}));
    rig.sfx->StopAllAudio();
    EXPECT_EQ(rig.Busy(), 0);
    EXPECT_EQ(rig.out.PlayingCount(), 0);
}

TEST(SfxManager, WithoutAnyOutputEverythingIsSilentAndNothingBreaks) {
    AudioRig rig = MakeRig();
    rig.world.GetServices().audio = nullptr;
    rig.Init();
    rig.sfx->PlaySound("drop");
    EXPECT_EQ(rig.Busy(), 0);  // no clips without an output
    rig.Run(1.0f, kStep);
    rig.sfx->StopAllAudio();
}
