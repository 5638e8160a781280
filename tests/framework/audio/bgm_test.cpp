// Music by scene index: playlists in a circle, fades between scenes, volume 0,
// start delays, and indexes without a playlist.
#include <gtest/gtest.h>

#include "support/AudioRig.h"

using namespace Quillon::Audio;
using TestSupport::AudioRig;

namespace {

constexpr float kStep = 0.125f;

struct MusicRig : AudioRig {
    MusicRig() : AudioRig({}, {{"Lobby", 2.0f}, {"FlowerBlocks", 1.0f}, {"Hexa", 1.0f}, {"Glitter", 0.5f}}, 0) {
        BgmLevelsData lobby, game, empty;
        lobby.m_bgmLevels = {BgmLevelData("Lobby", -1, false, 0.0f)};
        game.m_bgmLevels = {BgmLevelData("FlowerBlocks", 1, true, 0.0f), BgmLevelData("Hexa", 1, false, 0.0f),
                            BgmLevelData("missing", 1, false, 0.0f), BgmLevelData("Glitter", 2, false, 0.0f)};
        bgm->m_bgms = {lobby, game, empty};
        Init();
    }
};

std::string Track(const AudioRig& rig) { return rig.bgm->m_sourceSound->GetAudioName(); }
bool Sounding(const AudioRig& rig) { return rig.bgm->m_sourceSound->IsPlaying(); }

}  // namespace

TEST(BgmManager, NoMusicUntilASceneWithAPlaylist) {
    MusicRig rig;
    rig.Run(1.0f, kStep);
    EXPECT_FALSE(Sounding(rig));
    EXPECT_EQ(rig.bgm->PlayingIndex(), -1);
    for (int index : {-1, 2, 3, 99}) rig.system->OnChangeScene(index);  // none or an empty playlist
    rig.Run(1.0f, kStep);
    EXPECT_FALSE(Sounding(rig));
    EXPECT_EQ(rig.bgm->PlayingIndex(), -1);
}

TEST(BgmManager, SameIndexKeepsTheMusicOtherIndexesLeaveItRunning) {
    MusicRig rig;
    rig.system->OnChangeScene(0);
    rig.Run(0.5f, kStep);
    ASSERT_TRUE(Sounding(rig));
    EXPECT_EQ(Track(rig), "Lobby");
    const auto voice = rig.out.PlayingCount();
    rig.system->OnChangeScene(0);  // the lobby again
    rig.system->OnChangeScene(2);  // a scene with an empty playlist
    rig.system->OnChangeScene(7);  // a scene with none
    rig.Run(3.0f, kStep);
    EXPECT_TRUE(Sounding(rig));
    EXPECT_EQ(Track(rig), "Lobby");
    EXPECT_EQ(rig.bgm->PlayingIndex(), 0);
    EXPECT_EQ(rig.bgm->m_sourceSound->Volume(), 1.0f);
    EXPECT_EQ(rig.out.PlayingCount(), voice);
}

TEST(BgmManager, AnotherSceneFadesOutAtOneAPerSecondThenStartsItsFirstTrack) {
    MusicRig rig;
    rig.system->OnChangeScene(0);
    rig.Run(0.5f, kStep);
    rig.system->OnChangeScene(1);
    EXPECT_EQ(rig.bgm->PlayingIndex(), 1);
    rig.Run(0.5f, kStep);
    EXPECT_EQ(Track(rig), "Lobby");  // still fading out
    EXPECT_FLOAT_EQ(rig.bgm->Volume(), 0.5f);
    rig.Run(0.5f, kStep);
    rig.Frame(kStep);  // silent now: the next track is put in
    EXPECT_EQ(Track(rig), "FlowerBlocks");
    rig.Frame(kStep);
    EXPECT_TRUE(Sounding(rig));
    // It fades in from silence at one volume per second.
    EXPECT_EQ(rig.bgm->Volume(), 0.0f);
    rig.Run(0.5f, kStep);
    EXPECT_FLOAT_EQ(rig.bgm->Volume(), 0.5f);
}

TEST(BgmManager, AfterAFadeOutATrackWithoutFadeInIsAudible) {
    MusicRig rig;
    rig.bgm->m_bgms[1].m_bgmLevels[0].m_isFadeOnStart = false;
    rig.system->OnChangeScene(0);
    rig.Run(0.5f, kStep);
    rig.system->OnChangeScene(1);
    rig.Run(2.0f, kStep);
    EXPECT_EQ(Track(rig), "FlowerBlocks");
    EXPECT_TRUE(Sounding(rig));
    EXPECT_EQ(rig.bgm->Volume(), 1.0f);
}

TEST(BgmManager, WithVolumeZeroTracksSwitchAtOnceAndStaySilent) {
    MusicRig rig;
    rig.system->OnChangeScene(0);
    rig.Run(0.5f, kStep);
    rig.bgm->SetVolume(0.0f);
    rig.system->OnChangeScene(1);  // no fade-out to wait for
    rig.Frame(kStep);
    EXPECT_EQ(Track(rig), "FlowerBlocks");
    EXPECT_TRUE(Sounding(rig));
    rig.Run(1.0f, kStep);  // it fades in, but to volume 0
    EXPECT_EQ(rig.bgm->Volume(), 0.0f);
}

TEST(BgmManager, StartDelayWhenNothingIsAudible) {
    MusicRig rig;
    rig.bgm->m_bgms[0].m_bgmLevels[0].m_fadeSpeed = 2.0f;  // a start delay in seconds
    rig.system->OnChangeScene(0);
    rig.Run(2.0f, kStep);
    EXPECT_FALSE(Sounding(rig));
    rig.Frame(kStep);
    EXPECT_TRUE(Sounding(rig));
    EXPECT_EQ(Track(rig), "Lobby");
}

TEST(BgmManager, APlaylistRunsInOrderAndStartsOver) {
    MusicRig rig;
    rig.system->OnChangeScene(1);
    std::vector<std::string> heard;
    for (int frame = 0; frame < 200; ++frame) {
        rig.Frame(kStep);
        const std::string t = Track(rig);
        if (Sounding(rig) && (heard.empty() || heard.back() != t)) heard.push_back(t);
    }
    // "missing" has no clip and is skipped; Glitter plays twice in a row as one entry.
    ASSERT_GE(heard.size(), 6u);
    const std::vector<std::string> want = {"FlowerBlocks", "Hexa", "Glitter", "FlowerBlocks", "Hexa", "Glitter"};
    EXPECT_EQ(std::vector<std::string>(heard.begin(), heard.begin() + 6), want);
}

TEST(BgmManager, StopKeepsMusicOffUntilAnotherIndex) {
    MusicRig rig;
    rig.system->OnChangeScene(0);
    rig.Run(0.5f, kStep);
    rig.bgm->Stop();
    rig.Run(3.0f, kStep);
    EXPECT_FALSE(Sounding(rig));
    rig.system->OnChangeScene(0);
    rig.Run(1.0f, kStep);
    EXPECT_FALSE(Sounding(rig));
    rig.system->OnChangeScene(1);
    rig.Run(0.25f, kStep);
    EXPECT_EQ(Track(rig), "FlowerBlocks");  // the first track, not the second
    EXPECT_TRUE(Sounding(rig));
}

// The browser fetches music after the start: a track whose file is not there yet is
// silent (no warning), and plays once the file has come, in the scene that wants it.
TEST(BgmManager, ATrackWhoseFileArrivesLatePlaysWhenItComes) {
    AudioRig rig({}, {{"Hexa", 1.0f}}, 0);
    BgmLevelsData lobby, game;
    lobby.m_bgmLevels = {BgmLevelData("Lobby", -1, false, 0.0f)};
    game.m_bgmLevels = {BgmLevelData("FlowerBlocks", -1, false, 0.0f)};
    rig.bgm->m_bgms = {lobby, game};
    rig.Init();
    rig.system->OnChangeScene(0);
    rig.Run(1.0f, kStep);
    EXPECT_FALSE(Sounding(rig));
    rig.system->FilesArrived();  // something else came: still nothing to play
    rig.Run(0.5f, kStep);
    EXPECT_FALSE(Sounding(rig));

    TestSupport::WriteSilentWav(rig.tmp / "music/Lobby.wav", 2.0f);
    rig.Run(1.0f, kStep);
    EXPECT_FALSE(Sounding(rig)) << "a file is only looked for when told of arrivals";
    rig.system->FilesArrived();
    rig.Run(0.5f, kStep);
    EXPECT_TRUE(Sounding(rig));
    EXPECT_EQ(Track(rig), "Lobby");

    // A game's track that came before its scene starts with the scene.
    TestSupport::WriteSilentWav(rig.tmp / "music/FlowerBlocks.wav", 2.0f);
    rig.system->FilesArrived();
    rig.system->OnChangeScene(1);
    rig.Run(1.5f, kStep);
    EXPECT_TRUE(Sounding(rig));
    EXPECT_EQ(Track(rig), "FlowerBlocks");
}

TEST(AudioSystem, FindsManagersInHierarchyOrderInactiveIncluded) {
    AudioRig rig({{"drop", 0.25f}}, {}, 1);
    rig.bgm->Object()->SetActive(false);
    rig.Init();
    EXPECT_EQ(rig.system->GetManager<SfxManager>(), rig.sfx);
    EXPECT_EQ(rig.system->GetManager<BgmManager>(), rig.bgm);
    EXPECT_EQ(rig.system->GetManager<IAudioManager>(), rig.sfx);
    EXPECT_TRUE(rig.sfx->HasClip("drop"));  // its InitAudioManager ran
}
