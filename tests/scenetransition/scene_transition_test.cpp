// Scene changes behind the cover: the cover is up while the next scene loads, and it
// lifts once that scene is ready, not before its minimum time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/core/QuillonEngine.h"
#include "framework/core/SceneStarter.h"
#include "game/shell/StubTween.h"
#include "platform/Clock.h"
#include "platform/Graphics.h"
#include "platform/World.h"
#include "scenetransition/SceneTransitionManager.h"
#include "support/LogCapture.h"

using namespace SceneTransition;
using Phase = SceneTransitionManager::Phase;
using Platform::SceneObject;
using ShellTest::StubTween;

namespace {

// Drives SceneTransitionManager through whole scene changes in a test world whose simulated clock
// moves frame by frame. The fixture registers scenes made by Build, loads Lobby and keeps pointers
// to the running manager, its cover and the cover's tweens. Tests call ToScene, step frames until
// a phase is reached, then check phase, cover and tween counts. The scene builders and
// ReadyReporter share one Probe, which records what happened and whether the cover was up.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int64_t kStart = 1704067200;

struct Probe {
    std::vector<std::string> events;
    std::vector<double> readyTimes;
    bool autoReady = true;
    bool coverUpAtBuild = false;
    bool coverUpAtReady = false;
};

// The scene's main controller: reports ready when its scene starts.
struct ReadyReporter : Platform::Component<ReadyReporter>, Quillon::Core::ISceneController {
    Probe* probe = nullptr;
    void InitSceneController(Quillon::Core::ISceneStarter&) override {}
    // Time and cover state are recorded before OnSceneReady, because that call can start the lift
    // and change what is measured. With autoReady off, the test has to call OnSceneReady itself.
    void StartSceneController(Quillon::Core::ISceneStarter& starter) override {
        auto* t = starter.Engine()->GetSystem<SceneTransitionManager>();
        probe->events.push_back("ready " + GetWorld().ActiveSceneName());
        probe->readyTimes.push_back(GetWorld().GetServices().clock->Now());
        SceneObject* cover = GetWorld().Find("Cover");
        probe->coverUpAtReady = cover && cover->ActiveInHierarchy();
        if (probe->autoReady) t->OnSceneReady();
    }
    void UpdateSceneController(float) override {}
};

class TransitionWorld : public ::testing::Test {
protected:
    void SetUp() override {
        world.GetServices().clock = &clock;
        for (const char* name : {"Lobby", "Hexa", "Glitter"})
            world.RegisterScene(name, [this, name](Platform::World& w) { Build(w, name); });
        ASSERT_TRUE(world.LoadSceneNow("Lobby"));
        transitions = Quillon::Core::QuillonEngine::Instance()->GetSystem<SceneTransitionManager>();
        ASSERT_NE(transitions, nullptr);
        cover = transitions->m_view->Object();
        show = cover->GetComponent<StubTween>();
        for (const auto& c : cover->Components())
            if (auto* t = dynamic_cast<StubTween*>(c.get()); t && t->id == "tw_hide") hide = t;
        ASSERT_TRUE(show && hide && show->id == "tw_show");
        hide->onPlay = [this] { hideStartedAt = clock.Now(); };
        Frames(1);  // the first scene starts
        // Drops Lobby's own build and ready entries, so a test's event list holds just the changes
        // it asked for.
        probe.events.clear();
        probe.readyTimes.clear();
    }

    // Only Lobby makes the engine and the transition template. Other scenes get just a controller
    // and a starter, so the running manager and its cover must outlive the scene change.
    void Build(Platform::World& w, const std::string& name) {
        probe.events.push_back("build " + name);
        if (SceneObject* c = w.Find("Cover")) probe.coverUpAtBuild = c->ActiveInHierarchy();
        if (name == "Lobby") {
            SceneObject* tpl = w.CreateObject("TransitionsTemplate");
            tpl->SetActive(false);
            auto* manager = tpl->AddComponent<SceneTransitionManager>();
            SceneObject* canvas = w.CreateObject("TransitionCanvas", tpl);
            canvas->AddComponent<Platform::UiCanvas>()->sortOrder = 900;
            canvas->AddComponent<Platform::UiScaler>();
            SceneObject* c = w.CreateObject("Cover", canvas);
            c->Rect().Stretch();
            c->AddComponent<Platform::UiImage>();
            auto* view = c->AddComponent<SceneTransitionView>();
            view->m_mainView = c;
            if (withTweens) {
                ShellTest::AddStubTween(*c, "tw_show", 0.25f);
                ShellTest::AddStubTween(*c, "tw_hide", 0.25f);
            }
            manager->m_view = view;
            auto* engine = w.CreateObject("Engine")->AddComponent<Quillon::Core::QuillonEngine>();
            engine->m_systemTemplates = {tpl};
        }
        SceneObject* ctl = w.CreateObject("Controller");
        ctl->AddComponent<ReadyReporter>()->probe = &probe;
        w.CreateObject("Starter")->AddComponent<Quillon::Core::SceneStarter>()->m_sceneControllerObjs = {ctl};
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves after the world has run, so code inside a frame sees the time at
            // which that frame began.
            world.Frame(kFrame);
            clock.Advance(kFrame);
        }
    }
    // Runs frames until the phase is reached (at most max frames).
    bool RunUntil(Phase phase, int max = 600) {
        // The phase is tested before each frame, so one already reached costs no frame. The
        // default limit of 600 frames is 10 s of simulated time.
        for (int i = 0; i < max && transitions->GetPhase() != phase; ++i) Frames(1);
        return transitions->GetPhase() == phase;
    }

    bool withTweens = true;
    Platform::World world;
    Platform::Clock clock = Platform::Clock::Simulated(kStart);
    Probe probe;
    SceneTransitionManager* transitions = nullptr;
    SceneObject* cover = nullptr;
    StubTween* show = nullptr;
    StubTween* hide = nullptr;
    double hideStartedAt = 0.0;
};

}  // namespace

TEST_F(TransitionWorld, FirstSceneReadyDoesNothing) {
    Frames(3);
    EXPECT_EQ(transitions->GetPhase(), Phase::Idle);
    EXPECT_FALSE(cover->ActiveSelf());
    EXPECT_EQ(show->plays + hide->plays, 0);
}

TEST_F(TransitionWorld, CoverHidesTheLoadAndLiftsAfterReadyAndItsMinimumTime) {
    clock.Advance(0.2);  // the change starts 0.2 s into a whole second
    transitions->ToScene("Hexa");
    EXPECT_TRUE(cover->ActiveSelf());
    EXPECT_EQ(show->plays, 1);

    ASSERT_TRUE(RunUntil(Phase::Loading));
    // ToScene comes about 0.217 s after kStart (one SetUp frame plus 0.2) and the 0.25 s show
    // tween ends near 0.47 s. Both lie in the same second, so dropping the fraction gives kStart.
    EXPECT_EQ(transitions->LoadSceneTime(), static_cast<double>(kStart)) << "whole seconds";
    ASSERT_EQ(world.ActiveSceneName(), "Hexa") << "loaded at the end of the frame in which the cover was up";
    Frames(1);
    EXPECT_TRUE(probe.coverUpAtBuild) << "the cover is up while the scene is built";
    EXPECT_TRUE(probe.coverUpAtReady);
    ASSERT_EQ(probe.readyTimes.size(), 1u);

    // Ready about 0.5 s after the stored time: the cover waits for the rest of the second.
    ASSERT_EQ(transitions->GetPhase(), Phase::Waiting);
    // The minimum runs from the stored whole second, so ready at kStart + 0.5 leaves 0.5 s. The
    // tolerance is far below one frame: the wait must not have been counted down yet.
    const double expectedWait = 1.0 - (probe.readyTimes[0] - kStart);
    EXPECT_NEAR(*transitions->WaitLeft(), expectedWait, 1e-4);
    EXPECT_EQ(hide->plays, 0);

    ASSERT_TRUE(RunUntil(Phase::Hiding));
    EXPECT_GE(hideStartedAt, kStart + 1.0 - 1e-6) << "not before the minimum time";
    EXPECT_LE(hideStartedAt, kStart + 1.0 + 2 * kFrame);
    EXPECT_TRUE(cover->ActiveSelf());

    ASSERT_TRUE(RunUntil(Phase::Idle));
    EXPECT_FALSE(cover->ActiveSelf());
    EXPECT_TRUE(transitions->NextScene().empty());
    EXPECT_EQ(transitions->LoadSceneTime(), 0.0);
    EXPECT_EQ(probe.events, (std::vector<std::string>{"build Hexa", "ready Hexa"}));
}

TEST_F(TransitionWorld, MinimumTimeUsesWholeSecondsAndIsClampedToOneSecond) {
    struct Case {
        const char* what;
        int64_t readyStart;  // the clock at ready: whole seconds ...
        double readyFraction;  // ... plus this
        bool hidesAtOnce;
        float wait;
    };
    // The wait is 1 minus the seconds since the stored time, kept within 0 to 1. Ready after 0.3 s
    // leaves 0.7; 1.5 s would give -0.5, so the cover lifts at once; an hour back would give 3601,
    // cut to 1.
    const Case cases[] = {
        {"ready 0.3 s after the stored time", kStart, 0.3, false, 0.7f},
        {"ready 1.5 s after", kStart + 1, 0.5, true, 0.0f},
        {"ready exactly 1 s after", kStart + 1, 0.0, true, 0.0f},
        {"clock set back an hour", kStart - 3600, 0.0, false, 1.0f},
    };
    // Otherwise the controller would report ready during Frames(2), at the fixture clock's time
    // and before the case sets its own.
    probe.autoReady = false;
    for (const Case& c : cases) {
        transitions->ToScene("Hexa");
        ASSERT_TRUE(RunUntil(Phase::Loading)) << c.what;
        const int64_t loaded = static_cast<int64_t>(transitions->LoadSceneTime());
        Frames(2);  // the scene is built and started
        // Case times are relative to kStart, but the fixture clock runs on between cases, so they
        // are shifted by the load's whole second. With a load at kStart + 2, the 1.5 s case
        // becomes kStart + 3 plus 0.5.
        Platform::Clock at = Platform::Clock::Simulated(c.readyStart + (loaded - kStart));
        at.Advance(c.readyFraction);
        world.GetServices().clock = &at;
        transitions->OnSceneReady();
        // The case clock is a local of the loop body, so the fixture clock must be back in place
        // before the body ends and before more frames run.
        world.GetServices().clock = &clock;
        if (c.hidesAtOnce) {
            EXPECT_EQ(transitions->GetPhase(), Phase::Hiding) << c.what;
        } else {
            ASSERT_EQ(transitions->GetPhase(), Phase::Waiting) << c.what;
            EXPECT_NEAR(*transitions->WaitLeft(), c.wait, 1e-4) << c.what;
        }
        ASSERT_TRUE(RunUntil(Phase::Idle)) << c.what;
    }
}

// An empty name is refused at once: still Idle, no cover, one error. An unknown name is found out
// later, so the manager has to reach Hiding without a load.
TEST_F(TransitionWorld, BadNamesNeverLoadAndTheCoverLifts) {
    TestSupport::LogCapture log;
    transitions->ToScene("");
    EXPECT_EQ(transitions->GetPhase(), Phase::Idle);
    EXPECT_FALSE(cover->ActiveSelf());
    EXPECT_EQ(log.Errors(), 1);

    transitions->ToScene("Nowhere");
    ASSERT_TRUE(RunUntil(Phase::Hiding));
    EXPECT_TRUE(log.HasPart("Nowhere"));
    ASSERT_TRUE(RunUntil(Phase::Idle));
    Frames(2);
    EXPECT_EQ(world.ActiveSceneName(), "Lobby");
    EXPECT_TRUE(probe.events.empty()) << "nothing was loaded";
    EXPECT_FALSE(cover->ActiveSelf());
}

// Three frames are 0.05 s, well inside the 0.25 s show tween. The second name replaces the first
// while that tween plays on, so Hexa is never built.
TEST_F(TransitionWorld, SecondRequestDuringTheShowLoadsTheNewestNameOnce) {
    transitions->ToScene("Hexa");
    Frames(3);
    transitions->ToScene("Glitter");
    EXPECT_EQ(show->plays, 1) << "the cover coming in is not restarted";
    ASSERT_TRUE(RunUntil(Phase::Idle));
    EXPECT_EQ(world.ActiveSceneName(), "Glitter");
    EXPECT_EQ(probe.events, (std::vector<std::string>{"build Glitter", "ready Glitter"}));
}

TEST_F(TransitionWorld, RequestWhileTheCoverLiftsBringsItBack) {
    transitions->ToScene("Hexa");
    ASSERT_TRUE(RunUntil(Phase::Hiding));
    // The request reverses the lift: hide stops and show plays a second time before Glitter loads.
    transitions->ToScene("Glitter");
    EXPECT_EQ(transitions->GetPhase(), Phase::Showing);
    EXPECT_FALSE(hide->playing);
    EXPECT_EQ(show->plays, 2);
    ASSERT_TRUE(RunUntil(Phase::Idle));
    EXPECT_EQ(world.ActiveSceneName(), "Glitter");
}

class TransitionWorldWithoutTweens : public TransitionWorld {
protected:
    // Does not call the base SetUp, which asserts that both tweens exist. withTweens must be
    // cleared before Lobby loads, since Build reads it then. show and hide stay null in this
    // fixture.
    void SetUp() override {
        withTweens = false;
        world.GetServices().clock = &clock;
        for (const char* name : {"Lobby", "Hexa"})
            world.RegisterScene(name, [this, name](Platform::World& w) { Build(w, name); });
        ASSERT_TRUE(world.LoadSceneNow("Lobby"));
        transitions = Quillon::Core::QuillonEngine::Instance()->GetSystem<SceneTransitionManager>();
        cover = transitions->m_view->Object();
        Frames(1);
    }
};

TEST_F(TransitionWorldWithoutTweens, CoverWithoutTweensStillChangesSceneAndLifts) {
    // Created after SetUp, so the two warnings expected below come from the scene change and not
    // from start-up.
    TestSupport::LogCapture log;
    transitions->ToScene("Hexa");
    ASSERT_TRUE(RunUntil(Phase::Idle));
    EXPECT_EQ(world.ActiveSceneName(), "Hexa");
    EXPECT_FALSE(cover->ActiveSelf());
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 2);
}
