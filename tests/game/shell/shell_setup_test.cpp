// The ready-made system templates: the real fading cover hides a scene change, and the
// pretend ad panel of the engine's copy is the one that shows.
#include <gtest/gtest.h>

#include <memory>

#include "framework/core/QuillonEngine.h"
#include "framework/monetization/Monetization.h"
#include "framework/monetization/PretendVideoAdNetwork.h"
#include "game/shell/ShellSetup.h"
#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/World.h"
#include "scenetransition/SceneTransitionManager.h"

using namespace Fernwick::Blocks;
using Platform::SceneObject;

namespace {

// Fixture with two scenes. Lobby builds an engine from the two ready-made templates; the Hexa
// builder only records how the cover looks at that moment, because a test body cannot run in the
// middle of a load.
struct ShellWorld : ::testing::Test {
    void SetUp() override {
        world.GetServices().clock = &clock;
        world.RegisterScene("Lobby", [this](Platform::World& w) {
            SceneObject* holder = w.CreateObject("Templates");
            auto* engine = w.CreateObject("Engine")->AddComponent<Quillon::Core::QuillonEngine>();
            engine->m_systemTemplates = {ShellSetup::AdSystemTemplate(w, holder, 2.0f),
                                         ShellSetup::SceneTransitionTemplate(w, holder, 0.3f)};
        });
        world.RegisterScene("Hexa", [this](Platform::World& w) {
            SceneObject* cover = w.Find("SceneTransitionCover");
            // -1 means no cover was found, which no real alpha between 0 and 1 can be mistaken
            // for.
            alphaAtBuild = cover ? cover->GetComponent<Platform::UiImage>()->color.a : -1.0f;
            coverActiveAtBuild = cover && cover->ActiveInHierarchy();
        });
        // A fatal failure in SetUp keeps the test body from running, so the tests may use engine
        // without checking it again.
        ASSERT_TRUE(world.LoadSceneNow("Lobby"));
        engine = Quillon::Core::QuillonEngine::Instance();
        ASSERT_NE(engine, nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // World and clock move by the same 1/60 s, so code that counts frame time and code
            // that reads the clock agree.
            world.Frame(1.0f / 60.0f);
            clock.Advance(1.0 / 60.0);
        }
    }

    Platform::World world;
    Platform::Clock clock = Platform::Clock::Simulated();
    Quillon::Core::QuillonEngine* engine = nullptr;
    float alphaAtBuild = -1.0f;
    bool coverActiveAtBuild = false;
};

}  // namespace

TEST_F(ShellWorld, FadingCoverIsOpaqueDuringTheLoadAndGoneAfter) {
    auto* transitions = engine->GetSystem<SceneTransition::SceneTransitionManager>();
    ASSERT_NE(transitions, nullptr);
    // This pointer is used again after Hexa has loaded. That works only because the cover sits
    // under the engine's object, which outlives Lobby; the next line checks it.
    SceneObject* cover = transitions->m_view->Object();
    ASSERT_TRUE(cover->IsDescendantOf(engine->Object()));
    EXPECT_FALSE(cover->ActiveSelf());

    transitions->ToScene("Hexa");
    // Six frames are 0.1 s, well short of the 0.3 given to the transition template, so the fade is
    // caught partway.
    Frames(6);
    const float midway = cover->GetComponent<Platform::UiImage>()->color.a;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    // A press while the cover comes in lands on the cover, not on the scene below.
    EXPECT_EQ(world.Pick(world.ScreenSize() * 0.5f), cover->GetComponent<Platform::UiImage>());

    // The limit of 300 frames, five seconds, turns a transition that never finishes into a failed
    // check instead of a hang.
    for (int i = 0; i < 300 && world.ActiveSceneName() != "Hexa"; ++i) Frames(1);
    ASSERT_EQ(world.ActiveSceneName(), "Hexa");
    EXPECT_TRUE(coverActiveAtBuild);
    EXPECT_FLOAT_EQ(alphaAtBuild, 1.0f);

    transitions->OnSceneReady();  // the new scene's controller
    for (int i = 0; i < 300 && cover->ActiveSelf(); ++i) Frames(1);
    EXPECT_FALSE(cover->ActiveSelf());
    EXPECT_FLOAT_EQ(cover->GetComponent<Platform::UiImage>()->color.a, 0.0f);
    EXPECT_EQ(transitions->GetPhase(), SceneTransition::SceneTransitionManager::Phase::Idle);
}

TEST_F(ShellWorld, PretendAdPanelOfTheEngineCopyShowsAndSurvivesALoad) {
    auto* ads = engine->GetSystem<Quillon::Monetization::AdSystem>();
    ASSERT_NE(ads, nullptr);
    auto* network = ads->GetNetwork<Quillon::Pretend::PretendVideoAdNetwork>();
    auto* manager = ads->GetManager<Quillon::Monetization::AdRewardManager>();
    ASSERT_TRUE(network && manager);
    // A panel pointer still aimed at the template under the Lobby holder would fail here.
    EXPECT_TRUE(network->m_panel->IsDescendantOf(engine->Object()));
    network->Initialize("pretend");
    manager->Add(std::make_unique<Quillon::Monetization::VideoAdReward>(
        Quillon::Monetization::VideoAdData{"p", "p", 0, true}, *network, Platform::RunningPlatform::Android));

    world.LoadScene("Hexa");
    // LoadScene does not switch scenes on the spot as LoadSceneNow does, so frames must pass
    // before the ad is shown.
    Frames(2);
    // Counts calls instead of setting a flag, so a reward paid twice also fails the test.
    struct Game : Quillon::Monetization::IRewardAdListener {
        int rewards = 0;
        void OnRewarded() override { ++rewards; }
    } game;
    manager->Show(&game);
    Frames(1);
    EXPECT_TRUE(network->m_panel->ActiveInHierarchy());
    EXPECT_EQ(world.Pick(world.ScreenSize() * 0.5f), network->m_panel->GetComponent<Platform::UiImage>())
        << "the panel covers the game";
    // With the frame above this makes 131 frames, about 2.18 s, just past the 2.0 given to the ad
    // template. By then the panel must have closed by itself and paid once.
    Frames(130);
    EXPECT_FALSE(network->m_panel->ActiveSelf());
    EXPECT_EQ(game.rewards, 1);
}
