// BlocksSystem at start (sound switches, rewarded placements) and the settings panel.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/monetization/Monetization.h"
#include "framework/monetization/PretendVideoAdNetwork.h"
#include "game/shell/BlocksSettings.h"
#include "game/shell/ShellTestWorld.h"
#include "support/LogCapture.h"

using namespace Fernwick::Blocks;
using namespace Quillon::Monetization;
using Platform::SceneObject;

namespace {

// A mobile ads SDK that loads at once; lives under the ad system like a real adapter.
struct FakeMobileAds : Platform::Component<FakeMobileAds>, IMobileRewardedVideo {
    void Subscribe(IRewardedVideoEvents* e) override { events = e; }
    void Load(const std::string& unitId) override { loads.push_back(unitId); }
    // Loaded means a load was asked for at least once, so no waiting and no loaded event is
    // needed; before the first Load it is false.
    bool IsLoaded() const override { return !loads.empty(); }
    void Show() override {}
    IRewardedVideoEvents* events = nullptr;
    // Ad unit ids in the order they were requested, which lets a test check both the text passed
    // and how many loads were made.
    std::vector<std::string> loads;
};

// The scene builder fills the pointers below while Start loads the scene, so they are null until
// then. The scene owns the objects; the fixture only looks at them.
struct SettingsWorld : ::testing::Test {
    // A first scene with the engine and a settings panel, from a save file with these switches.
    void Start(bool sfxOn, bool bgmOn, std::function<void(BlocksSystem&)> configure = {}) {
        // The save must be on disk before the scene loads, because the switches are read while the
        // engine starts. Start(false, true), for example, writes "sfx":false,"bgm":true.
        TestSupport::WriteText(shell.SavePath(), std::string("{\"high\":[0,0,0,0,0],\"sfx\":") +
                                                     (sfxOn ? "true" : "false") + ",\"bgm\":" +
                                                     (bgmOn ? "true" : "false") +
                                                     ",\"needTutorial\":[true,true,true,true,true]}");
        // The builder takes its own copy of configure and reaches the fixture through this, which
        // stays valid because the world that holds the builder is part of the fixture.
        shell.world.RegisterScene("Lobby", [this, configure](Platform::World& w) {
            shell.BuildEngine(w, [&](BlocksSystem& s) {
                s.m_emailTo = "help@fernwick.example";
                s.m_moreGamesAndroid = "https://store.example/dev/fernwick";
                s.m_moreGamesIOS = "https://apps.example/dev/fernwick";
                s.m_moreGamesWeb = "https://games.example/fernwick";
                // Runs after the default addresses are set, so a test can override them. An empty
                // std::function throws when called, hence the check.
                if (configure) configure(s);
            });
            SceneObject* panel = w.CreateObject("Settings");
            sfxOff = w.CreateObject("SfxOff", panel);
            bgmOff = w.CreateObject("BgmOff", panel);
            settings = panel->AddComponent<BlocksSettings>();
            // Both images are wired while the scene is being built, before the panel starts and
            // first shows or hides them.
            settings->m_imgSfxOff = sfxOff;
            settings->m_imgBgmOff = bgmOff;
            ShellTest::ShellWorld::AddStarter(w, {panel});
        });
        // Fatal assertions return from the enclosing function, which therefore has to return void.
        ASSERT_TRUE(shell.world.LoadSceneNow("Lobby"));
        ASSERT_NE(shell.Persister(), nullptr);
        ASSERT_NE(shell.Sfx(), nullptr);
        ASSERT_NE(shell.Bgm(), nullptr);
    }
    // Looks the manager up afresh on each call; it needs the ad system that Start builds.
    AdRewardManager* Rewards() const {
        return shell.System<AdSystem>()->GetManager<AdRewardManager>();
    }

    ShellTest::ShellWorld shell;
    BlocksSettings* settings = nullptr;
    SceneObject* sfxOff = nullptr;
    SceneObject* bgmOff = nullptr;
};

}  // namespace

TEST_F(SettingsWorld, SavedSwitchesAreAppliedAtStartAndByThePanel) {
    Start(false, true);
    // BlocksSystem applied them when the engine started, before any scene controller.
    EXPECT_EQ(shell.Sfx()->Volume(), 0.0f);
    EXPECT_EQ(shell.Bgm()->Volume(), 1.0f);

    // Raising the volume by hand undoes what the engine applied, so the zero after the next frame
    // can only come from the panel.
    shell.Sfx()->SetVolume(1.0f);  // the panel applies them again when it starts
    shell.Frames(1);
    EXPECT_EQ(shell.Sfx()->Volume(), 0.0f);
    // Each image marks a switch that is off: sfx is saved as false, so its image shows, while bgm
    // is true and its image stays hidden.
    EXPECT_TRUE(sfxOff->ActiveSelf());
    EXPECT_FALSE(bgmOff->ActiveSelf());
}

TEST_F(SettingsWorld, BothSwitchesOffAtStart) {
    Start(false, false);
    shell.Frames(1);
    EXPECT_EQ(shell.Sfx()->Volume(), 0.0f);
    EXPECT_EQ(shell.Bgm()->Volume(), 0.0f);
    EXPECT_TRUE(sfxOff->ActiveSelf());
    EXPECT_TRUE(bgmOff->ActiveSelf());
}

TEST_F(SettingsWorld, TogglingFlipsVolumesImagesAndFlagsAndSavesAtOnce) {
    Start(true, true);
    shell.Frames(1);
    EXPECT_FALSE(sfxOff->ActiveSelf());
    // Sound ends where it began after two toggles, so any difference from this text at the end
    // comes from the music switch.
    const std::string before = TestSupport::ReadText(shell.SavePath());

    // Capturing begins after the start-up frame, so the count below covers the toggles alone.
    TestSupport::LogCapture log;
    settings->ToggleSfx();
    EXPECT_EQ(shell.Sfx()->Volume(), 0.0f);
    EXPECT_FALSE(shell.Settings()->SfxOn());
    EXPECT_TRUE(sfxOff->ActiveSelf());
    settings->ToggleSfx();
    EXPECT_EQ(shell.Sfx()->Volume(), 1.0f);
    EXPECT_FALSE(sfxOff->ActiveSelf());
    ASSERT_EQ(log.lines.size(), 2u);
    // Each sound toggle logs its new state: off gives 0, then on gives 1.
    EXPECT_EQ(log.lines[0].text, "0");
    EXPECT_EQ(log.lines[1].text, "1");

    settings->ToggleBgm();
    EXPECT_EQ(shell.Bgm()->Volume(), 0.0f);
    EXPECT_FALSE(shell.Settings()->BgmOn());
    EXPECT_TRUE(bgmOff->ActiveSelf());
    EXPECT_EQ(log.lines.size(), 2u) << "the music switch writes no log line";
    // No frame runs between the toggle and this read, so the save has to happen inside the toggle
    // itself.
    EXPECT_NE(TestSupport::ReadText(shell.SavePath()), before);
    // One search string covers both keys, so it also fixes their order and the lack of spaces
    // between them.
    EXPECT_NE(TestSupport::ReadText(shell.SavePath()).find(R"("sfx":true,"bgm":false)"), std::string::npos)
        << TestSupport::ReadText(shell.SavePath());
}

TEST_F(SettingsWorld, SupportMailAndMoreGamesOpenThroughTheUrlOpener) {
    Start(true, true);
    shell.Frames(1);
    settings->SendMail();
    shell.Frames(1);
    EXPECT_TRUE(shell.Sfx()->IsSoundPlaying("button"));
    settings->OnMoreGames();
    // The platform changes while the panel is live, and the next press must follow it: the address
    // is chosen at the press, not at start.
    shell.world.GetServices().platform = Platform::RunningPlatform::IOS;
    settings->OnMoreGames();
    // A browser on a computer has no app store: the maker's web page.
    shell.world.GetServices().storeOnDevice = false;
    // The platform is still IOS here, so a missing store on the device takes precedence over the
    // platform.
    settings->OnMoreGames();
    EXPECT_EQ(shell.urls.opened,
              (std::vector<std::string>{"mailto:help@fernwick.example?subject=Tessalune&body=",
                                        "https://store.example/dev/fernwick", "https://apps.example/dev/fernwick",
                                        "https://games.example/fernwick"}));
}

TEST_F(SettingsWorld, NoPlacementFlagsLeaveTheRewardManagerEmpty) {
    Start(true, true);
    EXPECT_EQ(Rewards()->RewardCount(), 0u);
}

TEST_F(SettingsWorld, VideoPlacementIsRegisteredWithThePlatformGameId) {
    // Set before Start, because placements are registered while the engine starts; the count is
    // checked without running a frame.
    shell.world.GetServices().platform = Platform::RunningPlatform::IOS;
    Start(true, true, [](BlocksSystem& s) { s.m_rewardVideo = VideoAdData{"ios-game", "android-game", 1, true}; });
    ASSERT_EQ(Rewards()->RewardCount(), 1u);
    // The rewards are held through a base type, so the cast is what proves which kind was
    // registered.
    EXPECT_NE(dynamic_cast<VideoAdReward*>(Rewards()->Rewards()[0].get()), nullptr);
    auto* pretend = shell.System<AdSystem>()->GetNetwork<Quillon::Pretend::PretendVideoAdNetwork>();
    EXPECT_TRUE(pretend->IsReady(kRewardedVideoPlacement)) << "initialised, so it can show";
}

TEST_F(SettingsWorld, MobilePlacementNeedsAnSdkUnderTheAdSystem) {
    {
        // Capturing has to begin before Start, since the message is written during it.
        TestSupport::LogCapture log;
        Start(true, true, [](BlocksSystem& s) { s.m_rewardAdmob = RewardAdmobData{"i", " a-unit ", 0, true}; });
        EXPECT_EQ(Rewards()->RewardCount(), 0u) << "no SDK in this build: skipped";
        EXPECT_TRUE(log.HasPart("no mobile ads SDK"));
    }
}

// Builds its own scene instead of using the fixture, because the adapter must be added after the
// engine objects exist but before loading completes.
TEST(SettingsWorldWithSdk, MobilePlacementWithAnSdkIsRegisteredAndLoads) {
    ShellTest::ShellWorld shell;
    FakeMobileAds* sdk = nullptr;
    shell.world.RegisterScene("Lobby", [&](Platform::World& w) {
        shell.BuildEngine(w, [](BlocksSystem& s) {
            s.m_rewardVideo = VideoAdData{"i", "a", 1, true};
            s.m_rewardAdmob = RewardAdmobData{"i", " a-unit ", 0, true};
        });
        // The ad system template is the third one; give it an SDK adapter.
        SceneObject* ads = w.Find("AdSystem");
        // As a child of the ad system the adapter can be found by GetNetwork, and it is in place
        // when the mobile placement is registered.
        ads->AddChild("MobileAds")->AddComponent<FakeMobileAds>();
    });
    ASSERT_TRUE(shell.world.LoadSceneNow("Lobby"));
    auto* adSystem = shell.System<AdSystem>();
    sdk = adSystem->GetNetwork<FakeMobileAds>();
    ASSERT_NE(sdk, nullptr);
    auto* rewards = adSystem->GetManager<AdRewardManager>();
    ASSERT_EQ(rewards->RewardCount(), 2u);
    // The order is part of the check: index 0 must be the video reward even though both placements
    // are configured.
    EXPECT_NE(dynamic_cast<VideoAdReward*>(rewards->Rewards()[0].get()), nullptr) << "the video network first";
    EXPECT_NE(dynamic_cast<AdMobReward*>(rewards->Rewards()[1].get()), nullptr);
    // The configured id " a-unit " is requested without its surrounding spaces, and exactly once,
    // without a frame having been run.
    EXPECT_EQ(sdk->loads, std::vector<std::string>{"a-unit"});
}
