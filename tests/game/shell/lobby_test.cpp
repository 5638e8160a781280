// The lobby: a mode button stores the game index and changes scene behind the cover;
// the lobby's canvas fits wide screens; its entrance animation advances once per frame.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/blocks/Constants.h"
#include "game/blocks/hud/BlocksUIController.h"
#include "game/shell/BlocksIntro.h"
#include "game/shell/BlocksLobby.h"
#include "game/shell/ShellTestWorld.h"
#include "game/shell/StubTween.h"
#include "platform/EventTrigger.h"
#include "scenetransition/SceneTransitionManager.h"

using namespace Fernwick::Blocks;
using Phase = SceneTransition::SceneTransitionManager::Phase;
using Platform::SceneObject;

namespace {

// A mode scene's main controller: reports ready when it starts.
struct ModeController : Platform::Component<ModeController>, Quillon::Core::ISceneController {
    void InitSceneController(Quillon::Core::ISceneStarter&) override {}
    void StartSceneController(Quillon::Core::ISceneStarter& s) override {
        // The transition waits for this report before it lifts the cover; without it RunUntilIdle
        // would give up in the mode scenes.
        s.Engine()->GetSystem<SceneTransition::SceneTransitionManager>()->OnSceneReady();
    }
    void UpdateSceneController(float) override {}
};

// Kept apart from the fixture so that a test can build several lobbies, each with its own world
// and screen size.
struct LobbyRig {
    void Start(Platform::Vector2 screen = {540, 960}) {
        // The size has to be set before the scene loads, since the lobby chooses its scale mode
        // from it when it starts.
        shell.world.SetScreenSize(screen);
        shell.world.RegisterScene("Lobby", [this](Platform::World& w) { BuildLobby(w); });
        for (const char* mode : Constants::GameName)
            shell.world.RegisterScene(mode, [](Platform::World& w) {
                SceneObject* ctl = w.CreateObject("Game");
                ctl->AddComponent<ModeController>();
                ShellTest::ShellWorld::AddStarter(w, {ctl});
            });
        ASSERT_TRUE(shell.world.LoadSceneNow("Lobby"));
        // The engine and its systems are created while the first lobby is built, so this lookup
        // works only after the load.
        transitions = shell.System<SceneTransition::SceneTransitionManager>();
        ASSERT_NE(transitions, nullptr);
        // This frame starts the lobby and already counts as the first update of the entrance
        // animation.
        shell.Frames(1);
    }

    void BuildLobby(Platform::World& w) {
        // This builder runs again on every return to the lobby, but the engine and its systems
        // outlive scene changes and must be created only once.
        if (!shell.Engine()) shell.BuildEngine(w, {});
        SceneObject* canvas = w.CreateObject("LobbyCanvas");
        canvas->AddComponent<Platform::UiCanvas>();
        scaler = canvas->AddComponent<Platform::UiScaler>();

        SceneObject* title = w.CreateObject("Title", canvas);
        entrance = ShellTest::AddStubTween(*title, "tw_show", 0.49f);  // 30 updates
        auto* animator = w.CreateObject("LobbyAnimation", canvas)->AddComponent<BlocksLobbyAnimationController>();
        animator->m_objects = {title};

        // Each build points lobby, scaler and entrance at the new scene's objects, so tests should
        // read these members again after a scene change instead of keeping copies.
        lobby = w.CreateObject("Lobby", canvas)->AddComponent<BlocksLobby>();
        lobby->m_animator = animator;
        lobby->m_mainUiScaler = scaler;

        // The scene binds each mode button's click to its operation.
        void (BlocksLobby::*ops[])() = {&BlocksLobby::ToFlower, &BlocksLobby::ToHex, &BlocksLobby::ToGlitter,
                                        &BlocksLobby::ToFlowersHexa, &BlocksLobby::ToBricksFall};
        // The operations stand in the same order as Constants::GameName, so button i, its name and
        // its operation belong together.
        for (int i = 0; i < 5; ++i) {
            SceneObject* b = w.CreateObject(std::string("Button") + Constants::GameName[i], canvas);
            // The buttons sit at heights from 300 down to -300, 150 apart and 100 high, so a tap
            // can hit only one of them.
            b->Rect().anchoredPosition = {0.0f, 300.0f - 150.0f * float(i)};
            b->Rect().sizeDelta = {300, 100};
            b->AddComponent<Platform::UiImage>();
            lobby->m_buttons.push_back(b->AddComponent<BlocksButton>());
            // The handler outlives this loop, so it captures copies of the lobby pointer and the
            // operation.
            BlocksLobby* l = lobby;
            auto op = ops[i];
            b->AddComponent<Platform::UiEventTrigger>()->On(Platform::PointerEventType::Click, "mode",
                                                            [l, op](const Platform::PointerEvent&) { (l->*op)(); });
        }
        ShellTest::ShellWorld::AddStarter(w, {lobby->Object()});
    }

    // Press and release both arrive in the one frame that follows. The button is looked up by name
    // on each call, because a scene change replaces it.
    void Tap(const std::string& name) {
        const Platform::Vector2 at = shell.world.Find(name)->Rect().WorldPosition();
        shell.world.GetInput().PushDown(at);
        shell.world.GetInput().PushUp(at);
        shell.Frames(1);
    }
    // Gives up after max frames, ten seconds by default, and returns false instead of hanging. It
    // returns true at once when no transition is running, so start the scene change first.
    bool RunUntilIdle(int max = 600) {
        for (int i = 0; i < max && transitions->GetPhase() != Phase::Idle; ++i) shell.Frames(1);
        return transitions->GetPhase() == Phase::Idle;
    }

    ShellTest::ShellWorld shell;
    SceneTransition::SceneTransitionManager* transitions = nullptr;
    BlocksLobby* lobby = nullptr;
    Platform::UiScaler* scaler = nullptr;
    ShellTest::StubTween* entrance = nullptr;
};

struct LobbyWorld : ::testing::Test, LobbyRig {};

}  // namespace

TEST_F(LobbyWorld, TappingAModeButtonSetsTheGameIndexAndChangesSceneBehindTheCover) {
    Start();
    // The lobby set up the buttons' press feedback.
    SceneObject* hexa = shell.world.Find("ButtonHexa");
    // Press and release get a frame each, so the pressed tint can be seen in between; Tap would go
    // through both in one frame.
    shell.world.GetInput().PushDown(hexa->Rect().WorldPosition());
    shell.Frames(1);
    EXPECT_EQ(hexa->GetComponent<Platform::UiImage>()->color, BlocksButton::kPressedTint);
    shell.world.GetInput().PushUp(hexa->Rect().WorldPosition());
    shell.Frames(1);
    EXPECT_EQ(hexa->GetComponent<Platform::UiImage>()->color, Platform::Color::White());
    // That release was already a click, so the change to the mode scene is under way.
    EXPECT_EQ(shell.Persister()->GameIndex(), 1);
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_EQ(shell.world.ActiveSceneName(), "Hexa");
    // Going back rebuilds the lobby, so hexa must not be used from here on.
    transitions->ToScene(Constants::SceneLobby);
    ASSERT_TRUE(RunUntilIdle());

    Tap("ButtonHexa");
    EXPECT_EQ(shell.Persister()->GameIndex(), 1);
    EXPECT_EQ(transitions->GetPhase(), Phase::Showing);
    EXPECT_EQ(transitions->NextScene(), "Hexa");
    // The sound is checked one frame after the tap was handled.
    shell.Frames(1);
    EXPECT_TRUE(shell.Sfx()->IsSoundPlaying(Constants::SfxButton));

    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(shell.world.ActiveSceneName(), "Hexa");
    EXPECT_FALSE(transitions->m_view->Object()->ActiveSelf()) << "the cover lifted once the mode was ready";
}

TEST_F(LobbyWorld, EachModeOperationStoresItsIndexAndLoadsItsScene) {
    Start();
    using Op = void (BlocksLobby::*)();
    // Must follow the order of Constants::GameName, since the position is compared with the stored
    // index and the scene's name.
    const std::array<Op, 5> ops = {&BlocksLobby::ToFlower, &BlocksLobby::ToHex, &BlocksLobby::ToGlitter,
                                   &BlocksLobby::ToFlowersHexa, &BlocksLobby::ToBricksFall};
    for (int i = 0; i < static_cast<int>(ops.size()); ++i) {
        (lobby->*ops[static_cast<size_t>(i)])();
        // The index is stored by the call itself, before any frame of the transition has run.
        EXPECT_EQ(shell.Persister()->GameIndex(), i);
        EXPECT_EQ(transitions->NextScene(), Constants::GameName[i]);
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(shell.world.ActiveSceneName(), Constants::GameName[i]);

        // Home again: the lobby reports ready and the cover lifts there too.
        transitions->ToScene(Constants::SceneLobby);
        // Besides lifting the cover, the return has pointed lobby at the rebuilt scene, which the
        // next round calls.
        ASSERT_TRUE(RunUntilIdle());
        ASSERT_EQ(shell.world.ActiveSceneName(), "Lobby");
        EXPECT_EQ(shell.Persister()->GameIndex(), i) << "the index is kept in memory across scenes";
    }
}

TEST(LobbyScreens, WideScreensExpandTheLobbyCanvas) {
    struct Case {
        Platform::Vector2 screen;
        Platform::ScaleMode mode;
    };
    // The limit is height / width = 1.5, and the limit itself still expands: 1620 / 1080 is
    // exactly 1.5, while one more pixel gives about 1.5009 and the other mode.
    const Case cases[] = {
        {{1080, 1620}, Platform::ScaleMode::Expand},  // exactly 1.5
        {{1080, 1621}, Platform::ScaleMode::MatchWidthOrHeight},
        {{1080, 1920}, Platform::ScaleMode::MatchWidthOrHeight},
        {{1024, 768}, Platform::ScaleMode::Expand},
    };
    for (const Case& c : cases) {
        LobbyRig rig;
        rig.Start(c.screen);
        EXPECT_EQ(rig.scaler->Mode(), c.mode) << c.screen.x << " x " << c.screen.y;
    }
}

TEST_F(LobbyWorld, EntranceAnimationAdvancesOncePerFrame) {
    Start();  // the lobby started in the first frame, which gave the animation its first update
    EXPECT_EQ(entrance->plays, 1);
    // Together with the frame in Start this makes 29 updates. Two updates per frame would have
    // ended the animation after 15 frames, and the next check would fail.
    shell.Frames(28);
    EXPECT_TRUE(entrance->playing) << "29 updates of 1/60 s are not yet 0.49 s";
    shell.Frames(1);
    EXPECT_FALSE(entrance->playing);
}
