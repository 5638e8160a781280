// Tween groups: registration from scene objects, play by id, Simultaneous and
// StepByStep groups, callbacks, stops, and tweens that go away while registered.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/tween/TweenChainer.h"
#include "framework/tween/TweenComponents.h"
#include "platform/Graphics.h"
#include "platform/World.h"

using namespace Quillon;
using namespace Quillon::Tween;
using Platform::SceneObject;

namespace {

constexpr float kDt = 0.125f;  // exact in binary: segment lengths count out exactly

// Gives each test a fresh world with one root object. Tests hang tweens below the root, register
// them with a chainer and drive the chainer by hand; only the scene component test lets the
// world's frames do it. A tween's progress is read back from the x position of the object it
// moves.
class Chainer : public ::testing::Test {
protected:
    Platform::World world;
    // The initializer calls into world, so world has to stay declared above this member: members
    // are initialized in declaration order.
    SceneObject* root = world.CreateObject("root");

    // An object with a move tween component (x from 0 to `to` over `duration`).
    TweenMove* AddMove(SceneObject* parent, const std::string& name, const std::string& id, float duration,
                       float to = 100.0f) {
        SceneObject* obj = world.CreateObject(name, parent);
        auto* c = obj->AddComponent<TweenMove>();
        // An empty id is allowed here; the tween then cannot be found by id, only through its
        // pointer or by playing everything.
        c->m_tweenData.m_id = id;
        c->m_type = TargetType::Rect;
        // A To move with linear easing makes x proportional to time: with a target of 100 over 0.5
        // s, one step of 0.125 s adds 25.
        c->m_moveData = {MoveData(Vector2{to, 0}, duration, TweenType::To, Easing::Linear)};
        return c;
    }
    // Reads the object that carries the component, so it shows the result only for tweens without
    // another target. Two components on one object read the same x.
    static float X(const TweenMove* c) { return c->Object()->Rect().anchoredPosition.x; }
};

// The update number (1-based) on which each callback ran.
struct CallLog {
    // The test loop advances this counter itself, before each Update call, so a callback that runs
    // inside the call sees the number of that update.
    int update = 0;
    std::vector<std::pair<std::string, int>> calls;
    // The callback keeps a pointer to this log and its own copy of the name. The log therefore has
    // to stay in place for as long as the callback can run.
    OnCompleteCallback Note(std::string name) {
        return [this, name] { calls.emplace_back(name, update); };
    }
    // Returns the first recorded update of that name, or -1 if its callback never ran. A repeated
    // call would not show up here, only in calls.
    int When(const std::string& name) const {
        for (const auto& [n, u] : calls)
            if (n == name) return u;
        return -1;
    }
};

// Two groups in the default mode each count their own time from the first update, so the shorter
// one ends first and the longer one goes on alone.
TEST_F(Chainer, SimultaneousGroupsAdvanceTogether) {
    TweenMove* shortMove = AddMove(root, "a", "short", 0.5f);
    TweenMove* longMove = AddMove(root, "b", "long", 1.0f);
    CTweenChainer chainer;
    chainer.Add(root, true);
    CallLog log;
    ASSERT_TRUE(chainer.PlayExistingTween("short", log.Note("short")));
    ASSERT_TRUE(chainer.PlayExistingTween("long", log.Note("long")));
    // Update returns false in the call that ends the last group, so the loop body is skipped for
    // that update while the callback has already noted its number. The limit of 20 keeps a group
    // that never ends from hanging the test.
    for (log.update = 1; log.update <= 20 && chainer.Update(kDt); ++log.update) {
        // Update 1 only ended the delays, so update 2 is the first to move: 0.125 / 0.5 of 100 is
        // 25, and 0.125 / 1.0 of 100 is 12.5.
        if (log.update == 2) {
            EXPECT_EQ(X(shortMove), 25.0f);
            EXPECT_EQ(X(longMove), 12.5f);
        }
    }
    // A segment: the step ending its delay, one step per eighth of a second, one to end.
    EXPECT_EQ(log.When("short"), 6);
    // 1 step for the delay, 8 steps of 0.125 s for the one second, and 1 to end make 10; the short
    // tween gets 1 + 4 + 1 = 6.
    EXPECT_EQ(log.When("long"), 10);
    EXPECT_FALSE(chainer.IsPlaying());
}

// The second group receives no time until the first has ended, although its tween already reports
// that it is playing.
TEST_F(Chainer, StepByStepPlaysOneGroupAfterTheOther) {
    TweenMove* first = AddMove(root, "a", "first", 0.5f);
    TweenMove* second = AddMove(root, "b", "second", 1.0f);
    CTweenChainer chainer(TweenerType::StepByStep);
    chainer.Add(root, true);
    CallLog log;
    chainer.PlayExistingTween("first", log.Note("first"));
    chainer.PlayExistingTween("second", log.Note("second"));
    EXPECT_TRUE(second->IsPlaying());  // queued groups have started, they just wait
    for (log.update = 1; log.update <= 30 && chainer.Update(kDt); ++log.update) {
        // Update 6 is included: the second group gets a step in it, but that step only ends the
        // delay and leaves x at 0.
        if (log.update <= 6) {
            EXPECT_EQ(X(second), 0.0f) << log.update;
        }
    }
    EXPECT_EQ(log.When("first"), 6);
    // The second group got its first step in the call that ended the first: 6 + 10 - 1.
    EXPECT_EQ(log.When("second"), 15);
    EXPECT_EQ(X(first), 100.0f);
    EXPECT_EQ(X(second), 100.0f);
}

// Both tweens move the same object, which makes the moment visible at which a start value is
// taken. Had the second tween read its start when its turn came, it would have run from 100 down
// to 50 instead of from 0 up to 50.
TEST_F(Chainer, StepByStepGroupStartsFromWhereTheElementWasWhenQueued) {
    SceneObject* obj = world.CreateObject("o", root);
    auto* out = obj->AddComponent<TweenMove>();
    out->m_tweenData.m_id = "out";
    out->m_type = TargetType::Rect;
    out->m_moveData = {MoveData(Vector2{100, 0}, 0.25f, TweenType::To, Easing::Linear)};
    auto* half = obj->AddComponent<TweenMove>();
    half->m_tweenData.m_id = "half";
    half->m_type = TargetType::Rect;
    half->m_moveData = {MoveData(Vector2{50, 0}, 0.25f, TweenType::To, Easing::Linear)};
    CTweenChainer chainer(TweenerType::StepByStep);
    chainer.Add(obj, false);
    chainer.PlayExistingTween("out");
    chainer.PlayExistingTween("half");
    std::vector<float> xs;
    while (chainer.Update(kDt)) xs.push_back(X(out));
    // The call that returns false also changes the scene, so its position is added after the loop.
    // Without this the list would be one entry short, with 6 instead of 7.
    xs.push_back(X(out));
    // out: 0, 50, 100, then half begins at its queued start 0 in the same call.
    const std::vector<float> expected = {0, 50, 100, 0, 25, 50, 50};
    EXPECT_EQ(xs, expected);
}

// An id matches as a whole, apart from case: the prefix tw_sho finds nothing. An empty id does not
// match a tween whose own id is empty, in playing as well as in the queries.
TEST_F(Chainer, IdsIgnoreCaseAndEmptyIdsMatchNothing) {
    TweenMove* show = AddMove(root, "a", "tw_show", 0.25f);
    TweenMove* noId = AddMove(root, "b", "", 0.25f);
    CTweenChainer chainer;
    chainer.Add(root, true);
    EXPECT_FALSE(chainer.PlayExistingTween(""));
    EXPECT_FALSE(noId->IsPlaying());
    EXPECT_FALSE(chainer.PlayExistingTween("tw_sho"));
    EXPECT_FALSE(chainer.IsPlaying());
    EXPECT_TRUE(chainer.PlayExistingTween("TW_Show"));
    EXPECT_TRUE(show->IsPlaying());
    EXPECT_TRUE(chainer.IsTweenPlaying("tw_SHOW"));
    EXPECT_FALSE(chainer.IsTweenPlaying(""));
    EXPECT_EQ(chainer.GetExistingTween("TW_SHOW"), show);
    EXPECT_EQ(chainer.GetExistingTween(""), nullptr);
    EXPECT_TRUE(chainer.GetExistingTweens("").empty());
}

// A refused play returns false, adds no group and discards its callback. The second callback would
// add 100, so a final count of 1 proves that it never ran, and also that two tweens sharing an id
// end as one group with one call.
TEST_F(Chainer, PlayingAnIdThatStillRunsStartsNothing) {
    AddMove(root, "a", "tw_show", 0.5f);
    AddMove(root, "b", "tw_show", 0.5f);
    CTweenChainer chainer;
    chainer.Add(root, true);
    int calls = 0;
    ASSERT_TRUE(chainer.PlayExistingTween("tw_show", [&] { ++calls; }));
    chainer.Update(kDt);
    EXPECT_FALSE(chainer.PlayExistingTween("tw_show", [&] { calls += 100; }));
    EXPECT_EQ(chainer.Player().Count(), 1);
    while (chainer.Update(kDt)) {
    }
    EXPECT_EQ(calls, 1);
    // Idle again: the id plays.
    EXPECT_TRUE(chainer.PlayExistingTween({"TW_SHOW", "tw_show"}));  // each tween once
    EXPECT_EQ(chainer.Player().Count(), 1);
}

// Compares three ways to drop groups early: FastForward puts the tweens at their end values, Stop
// leaves them where they are, and Clear forgets the groups without touching the tweens. None of
// them runs a completion callback.
TEST_F(Chainer, FastForwardAndStopDropGroupsWithoutCallbacks) {
    TweenMove* a = AddMove(root, "a", "a", 1.0f);
    TweenMove* b = AddMove(root, "b", "b", 1.0f, 40.0f);
    CTweenChainer chainer;
    chainer.Add(root, true);
    int calls = 0;
    chainer.PlayExistingTween("a", [&] { ++calls; });
    chainer.PlayExistingTween("b", [&] { ++calls; });
    chainer.Update(kDt);
    chainer.Update(kDt);
    chainer.FastForward();
    EXPECT_EQ(X(a), 100.0f);
    EXPECT_EQ(X(b), 40.0f);
    EXPECT_FALSE(chainer.IsPlaying());
    EXPECT_FALSE(chainer.Update(kDt));
    EXPECT_EQ(calls, 0);

    // The fast-forward left x at 100, which is also the target. Starting again from 0 gives the
    // tween a distance to cover, so the position at the stop can be checked.
    a->Object()->Rect().anchoredPosition = {0, 0};
    chainer.PlayExistingTween("a", [&] { ++calls; });
    chainer.Update(kDt);
    chainer.Update(kDt);
    chainer.Stop();
    // Of the two updates the first ended the delay and the second moved by 0.125 / 1.0 of 100.
    EXPECT_EQ(X(a), 12.5f);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(calls, 0);

    // Clear leaves the tweens marked as playing: asking for their id again starts nothing.
    chainer.PlayExistingTween("a");
    chainer.Clear();
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_FALSE(chainer.PlayExistingTween("a"));
}

// Stopping tweens one by one by id differs from stopping the chainer: the group stays, even with
// nothing left to run, and the next Update finishes it in the normal way, callback included.
TEST_F(Chainer, StoppingEveryTweenOfAGroupEndsItWithItsCallback) {
    AddMove(root, "a", "x", 1.0f);
    TweenMove* y = AddMove(root, "b", "y", 1.0f);
    CTweenChainer chainer;
    chainer.Add(root, true);
    int calls = 0;
    chainer.PlayExistingTween({"x", "y"}, [&] { ++calls; });
    chainer.Update(kDt);
    chainer.StopTween("X");
    EXPECT_EQ(chainer.Player().Count(), 1);
    EXPECT_TRUE(chainer.Update(kDt));  // y still runs
    chainer.StopTween("y");
    EXPECT_FALSE(y->IsPlaying());
    // StopTween itself does not call back; the group's end is only noticed in the Update that
    // follows.
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(chainer.Update(kDt));
    EXPECT_EQ(calls, 1);
}

// A callback may add a group while the player is inside Update, and that group is stepped before
// the call returns. Code that chains tweens this way loses no update between them.
TEST_F(Chainer, CallbackThatPlaysAnotherIdGetsItsFirstStepInTheSameUpdate) {
    AddMove(root, "a", "first", 0.25f);
    TweenMove* next = AddMove(root, "b", "next", 0.25f);
    CTweenChainer chainer;
    chainer.Add(root, true);
    bool nextStarted = false;
    chainer.PlayExistingTween("first", [&] { nextStarted = chainer.PlayExistingTween("next"); });
    int updates = 0;
    // The flag is set from within Update, so the loop stops right after the call that ran the
    // callback, before next can get a further step.
    while (!nextStarted && updates < 10) {
        chainer.Update(kDt);
        ++updates;
    }
    ASSERT_TRUE(nextStarted);
    // The new group's delay already ended in that same call.
    EXPECT_TRUE(next->Tween()->Tween().Lerper()->Nodes()[0].IsInterpolating());
    EXPECT_EQ(chainer.Player().Count(), 1);
}

// A tween's own callback is not the same as the group's: the tween is still updated after its end
// while another member keeps the group alive, and each such update calls it again. Work that must
// happen once belongs in the group callback.
TEST_F(Chainer, AFinishedTweenInARunningGroupCallsItsCallbackOnEveryUpdate) {
    SceneObject* obj = world.CreateObject("obj", root);
    CTweenMove quick(obj, Vector2{10, 0}, 0.25f, Easing::Linear, TargetType::Rect);
    CTweenFade slow(obj, 0.0f, 1.0f, 0.0f, Easing::Linear, TargetType::AlphaGroup);
    int quickCalls = 0, groupCalls = 0;
    quick.SetCompleteCallback([&] { ++quickCalls; });
    CTweenChainer chainer;
    chainer.PlayOnly({&quick, &slow}, [&] { ++groupCalls; });
    std::vector<int> perUpdate;
    while (chainer.Update(kDt)) perUpdate.push_back(quickCalls);
    perUpdate.push_back(quickCalls);
    // quick ends on update 4 and is called again on each of the 6 updates after it.
    ASSERT_EQ(perUpdate.size(), 10u);
    // The index is one less than the update number. Entry 3 is update 4, where quick ends (1 + 2 +
    // 1 steps); entry 9 is update 10, so the count is 1 + 6 = 7.
    EXPECT_EQ(perUpdate[2], 0);
    EXPECT_EQ(perUpdate[3], 1);
    EXPECT_EQ(perUpdate[9], 7);
    EXPECT_EQ(groupCalls, 1);
}

// Playing with nothing registered, or with an empty list, still creates a group. The callback is
// delayed until Update rather than run inside the play call, so callers can rely on it in both
// cases.
TEST_F(Chainer, EmptyGroupsEndOnTheirFirstUpdateWithTheirCallback) {
    CTweenChainer chainer;
    int calls = 0;
    chainer.PlayExistingAll([&] { ++calls; });
    chainer.PlayOnly({}, [&] { ++calls; });
    EXPECT_TRUE(chainer.IsPlaying());
    EXPECT_FALSE(chainer.Update(kDt));
    EXPECT_EQ(calls, 2);
}

// The order of registration decides the order in which a group lists its tweens, so it is checked
// exactly: the object's own components first, then each child with everything below it before the
// next child.
TEST_F(Chainer, RegistersSelfThenDescendantsPreOrderInactiveIncluded) {
    auto* own = root->AddComponent<TweenMove>();
    own->m_type = TargetType::Rect;
    SceneObject* hidden = world.CreateObject("hidden", root);
    hidden->SetActive(false);
    TweenMove* deep = AddMove(hidden, "deep", "d", 1.0f);
    TweenMove* sibling = AddMove(root, "sibling", "s", 1.0f);
    auto* second = deep->Object()->AddComponent<TweenFade>();
    second->m_type = TargetType::AlphaGroup;

    CTweenChainer all;
    all.Add(root, true);
    // The two components on the deep object keep the order in which they were added, and both come
    // before the sibling, although the sibling was created before the fade.
    const std::vector<ITween*> expected = {own, deep, second, sibling};
    EXPECT_EQ(all.Tweens(), expected);
    EXPECT_NE(sibling->Tween(), nullptr);  // Add ran Setup

    CTweenChainer own_only;
    own_only.Add(root, false);
    EXPECT_EQ(own_only.Tweens(), std::vector<ITween*>{own});

    CTweenChainer objects;
    // For a list of objects the order of the list counts, not their place in the scene, so sibling
    // leads here. Adding it again neither duplicates nor moves it.
    objects.Add(std::vector<SceneObject*>{sibling->Object(), deep->Object()}).Add(sibling);  // registered once
    EXPECT_EQ(objects.Tweens(), (std::vector<ITween*>{sibling, deep, second}));
}

// PlayOnly works on the pointers it is given without registering them, so the chainer's own list
// stays empty. The same tween passed twice still reaches its target, with one callback.
TEST_F(Chainer, PlayOnlyTakesUnregisteredCodeBuiltTweens) {
    SceneObject* obj = world.CreateObject("obj", root);
    CTweenMove move(obj, Vector2{10, 0}, 0.25f, Easing::Linear, TargetType::Rect);
    CTweenChainer chainer;
    int calls = 0;
    chainer.PlayOnly({&move, &move}, [&] { ++calls; });
    EXPECT_TRUE(move.IsPlaying());
    while (chainer.Update(kDt)) {
    }
    EXPECT_EQ(obj->Rect().anchoredPosition.x, 10.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(chainer.Tweens().empty());
}

// Tweens may be destroyed while a chainer knows them. They vanish from the registry at once, and a
// group that loses its last member this way ends in the next Update with its callback.
TEST_F(Chainer, DestroyedTweensAreDroppedFromRegistryAndGroups) {
    SceneObject* obj = world.CreateObject("obj", root);
    auto move = std::make_unique<CTweenMove>(obj, Vector2{10, 0}, 1.0f, Easing::Linear, TargetType::Rect);
    auto other = std::make_unique<CTweenMove>("other", obj, Vector2{10, 0}, 1.0f, Easing::Linear, TargetType::Rect);
    CTweenChainer chainer;
    chainer.Add(move.get()).Add(other.get());
    int calls = 0;
    chainer.PlayExistingAll([&] { ++calls; });
    chainer.Update(kDt);
    move.reset();
    EXPECT_EQ(chainer.Tweens(), std::vector<ITween*>{other.get()});
    // The group still holds other, which has a second to run, so losing move does not end it.
    EXPECT_TRUE(chainer.Update(kDt));
    other.reset();
    EXPECT_FALSE(chainer.Update(kDt));
    EXPECT_EQ(calls, 1);

    // A tween that outlives its chainer is no longer watched by it.
    auto survivor = std::make_unique<CTweenMove>(obj, Vector2{1, 0}, 1.0f, Easing::Linear, TargetType::Rect);
    {
        CTweenChainer shortLived;
        shortLived.Add(survivor.get());
        shortLived.PlayExistingAll();
    }
    survivor.reset();  // must not reach the gone chainer
}

// The callback of a stops the chainer that is calling it and then plays a new group, all inside
// Update. Stop has to come first: b is still running, and an id that runs cannot be played again.
TEST_F(Chainer, CallbacksMayStopTheChainerThatCallsThem) {
    AddMove(root, "a", "a", 0.25f);
    AddMove(root, "b", "b", 1.0f);
    CTweenChainer chainer;
    chainer.Add(root, true);
    int lateCalls = 0;
    chainer.PlayExistingTween("a", [&] {
        chainer.Stop();
        chainer.PlayExistingTween("b");
    });
    chainer.PlayExistingTween("b", [&] { ++lateCalls; });  // dropped by the Stop, never called
    // The limit turns a group that never ends into a failed check below instead of an endless
    // loop.
    for (int i = 0; i < 40 && chainer.Update(kDt); ++i) {
    }
    EXPECT_FALSE(chainer.IsPlaying());
    EXPECT_EQ(lateCalls, 0);
}

// The component builds its chainer when it starts, registers tweens below it, inactive objects
// included, and is stepped by the world's frames rather than by the test.
TEST_F(Chainer, SceneComponentPlaysItsStartIdsAndAdvancesEachFrame) {
    auto* comp = root->AddComponent<TweenChainer>();
    comp->m_playOnStart = {"tw_intro"};
    SceneObject* hidden = world.CreateObject("hidden", root);
    hidden->SetActive(false);
    TweenMove* intro = AddMove(hidden, "logo", "TW_INTRO", 0.5f);
    TweenMove* other = AddMove(root, "other", "tw_other", 0.5f);
    world.Frame(kDt);  // start (plays the ids) and the first frame step
    ASSERT_NE(comp->Chainer(), nullptr);
    EXPECT_EQ(comp->Chainer()->Tweens().size(), 2u);
    EXPECT_TRUE(intro->IsPlaying());
    EXPECT_FALSE(other->IsPlaying());
    for (int i = 0; i < 3; ++i) world.Frame(kDt);
    // The first frame ended the delay and the next three moved: 3 * 0.125 / 0.5 of 100 is 75.
    EXPECT_EQ(X(intro), 75.0f);
    comp->Play("tw_other");
    // Reaches both groups, the one from the start ids halfway through and the one just added that
    // has had no step.
    comp->FastForward();
    EXPECT_EQ(X(intro), 100.0f);
    EXPECT_EQ(X(other), 100.0f);
    comp->Replay();
    EXPECT_TRUE(intro->IsPlaying());
}

}  // namespace
