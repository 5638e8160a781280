// Scene objects: clone remapping, deferred destroy, scene loads and their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/World.h"

using namespace Platform;

namespace {

// Points at the running test's event list; null between tests. Being global, it also collects from
// any further World a test makes, not just the fixture's.
std::vector<std::string>* g_events = nullptr;

// Writes each callback down as tag plus name, such as "a.start", so one list shows the order
// across several components.
struct Recorder : Component<Recorder> {
    std::string tag;
    void OnCreate() override { Note(".create"); }
    void OnStart() override { Note(".start"); }
    void OnFrame(float) override { Note(".frame"); }
    void OnDestroy() override { Note(".destroy"); }
    void Note(const char* what) const {
        // The tag is read when the callback runs. Tests set it just after AddComponent and still
        // expect "keep.create", so OnCreate must not run inside AddComponent.
        if (g_events) g_events->push_back(tag + what);
    }
};

// Remaps its references by hand in RemapRefs, where Listed below does it through VisitSetup.
struct Cell : Component<Cell> {
    UiImage* image = nullptr;       // inside the cell
    SceneObject* outside = nullptr; // outside the cell
    void RemapRefs(const CloneMap& map) override {
        // Both pointers go through the map, though only one aims into the copied subtree. The map
        // has to tell them apart: the inner one moves to the copy, the other stays.
        map.Remap(image);
        map.Remap(outside);
    }
};

// Set-up listed once: a base with references and a value, a concrete class adding
// its own; run-time state (counters, owned objects) is not listed.
struct Listed : SceneComponent {
    SceneObject* target = nullptr;
    std::vector<SceneObject*> many;
    std::string label;
    int frames = 0;              // run-time
    std::unique_ptr<int> owned;  // run-time, and not copyable
    Listed() = default;
    // Without a copy constructor, a copy can only be made by constructing a fresh component and
    // filling in what VisitSetup lists.
    Listed(const Listed&) = delete;
    // Any field left out here keeps its default in a copy, which is what the run-time fields rely
    // on.
    void VisitSetup(SetupVisitor& v) override {
        v.Ref(target, "target", true);
        v.Ref(many, "many");
        v.Value(label, "label");
    }
    void OnFrame(float) override { ++frames; }
};

// Listed is passed as the base class, so this type inherits its fields, its OnFrame and its set-up
// list.
struct MoreListed : Component<MoreListed, Listed> {
    Vector2 offset{};
    float started = 0.0f;  // run-time
    void VisitSetup(SetupVisitor& v) override {
        // The override replaces the base's list, so it has to be called by hand. Without this line
        // a copy would lose target, many and label.
        Listed::VisitSetup(v);
        v.Value(offset, "offset");
    }
};

// Lists something that is not its own member.
struct Stray : Component<Stray> {
    // Declaring any constructor, even a deleted one, suppresses the implicit default constructor,
    // so it is asked for here.
    Stray() = default;
    Stray(const Stray&) = delete;
    void VisitSetup(SetupVisitor& v) override {
        // A static lies outside every Stray object, so the listed address has no matching place in
        // the copy.
        static int s_shared = 0;
        v.Value(s_shared, "shared");
    }
};

// Gives each test a fresh world and an empty event list that Recorder writes to.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    // Runs before the members are destroyed, so a callback from the world's own teardown finds
    // null and records nothing.
    void TearDown() override { g_events = nullptr; }
    std::vector<std::string> events;
    World world;
};

TEST_F(SceneTest, CloneRemapsReferencesInsideTheCopyOnly) {
    SceneObject* board = world.CreateObject("board");
    SceneObject* cellObj = world.CreateObject("cell", board);
    SceneObject* pic = world.CreateObject("pic", cellObj);
    UiImage* img = pic->AddComponent<UiImage>();
    Cell* cell = cellObj->AddComponent<Cell>();
    // One reference points down into the subtree about to be copied, the other up to the parent,
    // which is not copied.
    cell->image = img;
    cell->outside = board;
    cellObj->Rect().anchoredPosition = {12, 34};

    SceneObject* copy = world.Instantiate(*cellObj, board);
    Cell* cc = copy->GetComponent<Cell>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(copy->Name(), "cell");
    EXPECT_EQ(copy->Parent(), board);
    // The original is child 0 of the board, and the copy is added behind it.
    EXPECT_EQ(copy->SiblingIndex(), 1);
    EXPECT_EQ(cc->image, copy->FindChild("pic")->GetComponent<UiImage>());
    EXPECT_NE(cc->image, img);
    EXPECT_EQ(cc->outside, board);
    EXPECT_EQ(copy->Rect().anchoredPosition, (Vector2{12, 34}));
    // The original keeps its own references.
    EXPECT_EQ(cell->image, img);
}

TEST_F(SceneTest, ACopyOfAListedComponentTakesItsListedSetUpAndStartsFresh) {
    SceneObject* outside = world.CreateObject("outside");
    SceneObject* obj = world.CreateObject("obj");
    SceneObject* child = world.CreateObject("child", obj);
    MoreListed* c = obj->AddComponent<MoreListed>();
    c->target = child;
    // Mixes an outside object and an inside one, so the copy must remap element by element and
    // keep the order.
    c->many = {outside, child};
    c->label = "board";
    c->offset = {3, -4};
    // One frame brings frames to 1, which gives the original run-time state that the copy must not
    // take over.
    world.Frame(1 / 60.0f);
    // The enabled flag is not in VisitSetup, yet the copy must carry it. It is switched off only
    // after the frame, so OnFrame has already counted once.
    c->SetEnabled(false);
    c->owned = std::make_unique<int>(7);
    c->started = 2.0f;
    ASSERT_EQ(c->frames, 1);

    SceneObject* copy = world.Instantiate(*obj, nullptr);
    const MoreListed* cc = copy->GetComponent<MoreListed>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->target, copy->FindChild("child"));
    // The first element still points at the shared outside object; the second now points at the
    // copy's own child.
    EXPECT_EQ(cc->many, (std::vector<SceneObject*>{outside, copy->FindChild("child")}));
    EXPECT_EQ(cc->label, "board");
    EXPECT_EQ(cc->offset, (Vector2{3, -4}));
    EXPECT_FALSE(cc->Enabled());
    // The original stands at 1, so a zero here shows that the copy began from a new object.
    EXPECT_EQ(cc->frames, 0);
    EXPECT_EQ(cc->owned, nullptr);
    EXPECT_EQ(cc->started, 0.0f);
    // The original is left as it was.
    EXPECT_EQ(c->target, child);
    EXPECT_EQ(c->label, "board");
    EXPECT_EQ(*c->owned, 7);
}

TEST_F(SceneTest, ACopyLeavesAListedFieldThatIsNotTheComponentsOwnAndLogsIt) {
    std::vector<std::string> errors;
    // The sink holds a reference to the local errors list, so the previous sink must be back in
    // place before this test returns.
    Log::Sink before = Log::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    SceneObject* obj = world.CreateObject("stray");
    obj->AddComponent<Stray>();
    world.Instantiate(*obj, nullptr);
    Log::SetSink(before);
    // The whole list is compared: exactly one error, carrying the label that was passed to Value.
    EXPECT_EQ(errors, (std::vector<std::string>{"stray: shared is listed in its set-up but is not its own member"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
    SceneObject* a = world.CreateObject("a");
    a->AddComponent<Recorder>()->tag = "a";
    // Lets the create, start and frame events pass first, so that after the clear only the effects
    // of Destroy are recorded.
    world.Frame(1 / 60.0f);
    events.clear();
    world.Destroy(a);
    // The pointer is still used after Destroy. The object is inactive and no longer found by name,
    // but its memory stays valid until the next frame frees it.
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(world.FindRoot("a"), nullptr);
    EXPECT_TRUE(events.empty());
    world.Frame(1 / 60.0f);
    // There is no "a.frame" before it: an object waiting to be destroyed gets no further frame
    // callback.
    EXPECT_EQ(events, (std::vector<std::string>{"a.destroy"}));
    EXPECT_TRUE(world.Roots().empty());
}

TEST_F(SceneTest, SceneLoadNotifiesBeforeNewScenesStartAndKeepsMarkedRoots) {
    // Scenes are numbered in the order they are registered: "One" is 0 and "Two" is 1, as the
    // loaded events below show.
    world.RegisterScene("One", [](World& w) {
        SceneObject* keep = w.CreateObject("keep");
        keep->AddComponent<Recorder>()->tag = "keep";
        w.DontDestroyOnLoad(keep);
        w.CreateObject("one")->AddComponent<Recorder>()->tag = "one";
    });
    world.RegisterScene("Two", [](World& w) { w.CreateObject("two")->AddComponent<Recorder>()->tag = "two"; });
    // The listener writes into the same list as the recorders, so its place among their callbacks
    // can be checked.
    world.AddSceneLoadedListener([&](int i) { events.push_back("loaded" + std::to_string(i)); });

    ASSERT_TRUE(world.LoadSceneNow("One"));
    world.Frame(0.1f);
    // Both objects are created before the listener hears of the load, and both start before either
    // gets its first frame.
    EXPECT_EQ(events, (std::vector<std::string>{"keep.create", "one.create", "loaded0", "keep.start", "one.start",
                                                "keep.frame", "one.frame"}));
    events.clear();
    // Unlike LoadSceneNow, this only queues the change: the running frame still belongs to "One".
    ASSERT_TRUE(world.LoadScene("Two"));
    EXPECT_EQ(world.ActiveSceneIndex(), 0);  // not before the end of the frame
    world.Frame(0.1f);
    EXPECT_EQ(world.ActiveSceneIndex(), 1);
    world.Frame(0.1f);
    // The first frame runs the old scene, then swaps at its end: destroy, create, notify. The
    // second starts "two" before any frame callback. The kept object is neither created nor
    // started again.
    EXPECT_EQ(events, (std::vector<std::string>{"keep.frame", "one.frame", "one.destroy", "two.create", "loaded1",
                                                "two.start", "keep.frame", "two.frame"}));
    EXPECT_NE(world.FindRoot("keep"), nullptr);
    EXPECT_EQ(world.FindRoot("one"), nullptr);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndChangesNothing) {
    std::vector<std::string> errors;
    auto old = Log::SetSink([&](LogLevel l, std::string_view s) {
        if (l == LogLevel::Error) errors.emplace_back(s);
    });
    world.RegisterScene("One", [](World& w) { w.CreateObject("one"); });
    world.LoadSceneNow("One");
    EXPECT_FALSE(world.LoadScene("Nope"));
    // Runs a frame after the refusal to show that nothing was left queued that would replace
    // "One".
    world.Frame(0.1f);
    Log::SetSink(old);
    EXPECT_EQ(world.ActiveSceneName(), "One");
    EXPECT_NE(world.FindRoot("one"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // Looks only for the scene's name, so the rest of the message may change freely.
    EXPECT_NE(errors[0].find("Nope"), std::string::npos);
}

// A scene whose files are not in waits, frames going on, and is built once they are;
// a scene asked for before the first frame waits the same way.
TEST_F(SceneTest, AGatedSceneWaitsForItsFilesWhileFramesGoOn) {
    bool twoIn = false;
    std::vector<std::string> asked;
    // Lets every scene through except "Two", which is held back until twoIn is set, and notes each
    // question.
    world.SetSceneGate([&](const std::string& scene) {
        asked.push_back(scene);
        return scene != "Two" || twoIn;
    });
    world.RegisterScene("One", [](World& w) { w.CreateObject("one"); });
    world.RegisterScene("Two", [](World& w) { w.CreateObject("two"); });
    ASSERT_TRUE(world.LoadSceneNow("One"));
    // A held load still returns true, because the scene is known and will come; the active scene
    // does not change yet.
    ASSERT_TRUE(world.LoadSceneNow("Two"));  // not in: held for a later frame
    EXPECT_EQ(world.ActiveSceneName(), "One");
    for (int i = 0; i < 3; ++i) world.Frame(0.1f);
    EXPECT_EQ(world.ActiveSceneName(), "One");
    EXPECT_NE(world.FindRoot("one"), nullptr);
    // One question for "One" and at least one for each of the three frames that "Two" waits make
    // four.
    EXPECT_GE(asked.size(), 4u);  // asked again every frame
    twoIn = true;
    // One frame after the files are in is enough for the swap, including the removal of the old
    // root.
    world.Frame(0.1f);
    EXPECT_EQ(world.ActiveSceneName(), "Two");
    EXPECT_NE(world.FindRoot("two"), nullptr);
    EXPECT_EQ(world.FindRoot("one"), nullptr);
}

TEST_F(SceneTest, StartsReachOnlyActiveObjectsAndRoutinesStopWithTheirOwner) {
    SceneObject* a = world.CreateObject("a");
    a->AddComponent<Recorder>()->tag = "a";
    // Hidden before its first frame, the object is still created but neither started nor given a
    // frame.
    a->SetActive(false);
    world.Frame(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"a.create"}));
    a->SetActive(true);
    world.Frame(0.1f);
    EXPECT_EQ(events.back(), "a.frame");

    int ticks = 0;
    bool fired = false;
    // A routine returns true to go on; this one would run for 100 frames if nothing stopped it.
    world.StartRoutine(a, [&](float) { return ++ticks < 100; });
    // With frames of 0.1 s the waited time reaches 0.1, 0.2 and then 0.3, so 0.25 s is passed in
    // the third frame.
    world.Wait(a, 0.25f, [&] { fired = true; });
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_FALSE(fired);
    world.Frame(0.1f);
    EXPECT_TRUE(fired);
    a->SetActive(false);
    world.Frame(0.1f);
    a->SetActive(true);
    world.Frame(0.1f);
    // Three ticks came before the deactivation. Reactivating the owner adds none, so the routine
    // was ended, not paused.
    EXPECT_EQ(ticks, 3);
}

// A finished routine is over at once, whether its callable sits inside the function
// object (libc++ copies those on a move and leaves the source callable) or on the heap
// (moved by pointer, the source left empty): it never runs again and what it holds is
// released after its last step.
TEST_F(SceneTest, AFinishedRoutineNeverRunsAgainWhateverItsSize) {
    struct Case {
        const char* what;
        // Builds the step from a run counter and a shared pointer, whose lifetime shows when the
        // step's captures are released.
        std::function<RoutineStep(int&, std::shared_ptr<int>)> make;
    };
    const Case cases[] = {
        {"small (in place)", [](int& runs, std::shared_ptr<int> held) -> RoutineStep {
             // The first call makes runs 1, and 1 < 0 is false, so the routine finishes at once. A
             // wrong second call would show as runs of 2.
             return [&runs, held = std::move(held)](float) { return ++runs < 0; };
         }},
        {"large (on the heap)", [](int& runs, std::shared_ptr<int> held) -> RoutineStep {
             // The 256-byte array makes the callable too big to be stored in place. Its elements
             // are zero, so the comparison is the same as in the small case.
             return [&runs, held = std::move(held), pad = std::array<char, 256>{}](float) { return ++runs < int(pad[0]); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* owner = world.CreateObject(c.what);
        int runs = 0;
        int ticks = 0;
        auto held = std::make_shared<int>(7);
        // Once held is moved into the step, the routine has the only owning reference, so this
        // expires exactly when the captures are destroyed.
        const std::weak_ptr<int> watch = held;
        world.StartRoutine(owner, c.make(runs, std::move(held)));
        world.StartRoutine(owner, [&](float) { return ++ticks < 4; });  // runs on behind it
        // The tested routine ends in the first frame. Its neighbour ticks to 4 and ends in the
        // fourth, so it must survive the removal of the one before it.
        for (int f = 0; f < 4; ++f) world.Frame(0.1f);
        EXPECT_EQ(runs, 1);
        EXPECT_TRUE(watch.expired()) << "the finished routine still holds its captures";
        EXPECT_EQ(ticks, 4);
    }
}

// A step that loads a scene at once destroys the owners of routines around it: the
// others neither run for a destroyed owner nor take a removed one's slot.
TEST_F(SceneTest, ARoutineThatLoadsASceneAtOnceLeavesTheRestInOrder) {
    world.RegisterScene("One", [](World& w) { w.CreateObject("one"); });
    world.RegisterScene("Two", [](World& w) { w.CreateObject("two"); });
    ASSERT_TRUE(world.LoadSceneNow("One"));
    SceneObject* kept = world.CreateObject("kept");
    world.DontDestroyOnLoad(kept);
    int before = 0, loads = 0, doomed = 0, after = 0;
    // The five routines run in this order: one owned by "one", two by the kept object, then a
    // second for "one" and a last for the kept object. The load happens in the middle of the pass.
    world.StartRoutine(world.FindRoot("one"), [&](float) { return ++doomed < 100; });
    world.StartRoutine(kept, [&](float) { return ++before < 100; });
    world.StartRoutine(kept, [&](float) {
        ++loads;
        // Called while the routines are being stepped, so the owner of the first and fourth is
        // destroyed before the pass ends.
        world.LoadSceneNow("Two");
        // Goes on after the first load and finishes in the second frame, so one load comes with
        // the loader staying and one with it leaving.
        return loads < 2;
    });
    world.StartRoutine(world.FindRoot("one"), [&](float) { return ++doomed < 100; });
    world.StartRoutine(kept, [&](float) { return ++after < 100; });
    for (int f = 0; f < 3; ++f) world.Frame(0.1f);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(doomed, 1);  // the first ran once, the second never: both owners went with "One"
    // One step in each of three frames: a routine skipped or run twice when others were removed
    // would give another number.
    EXPECT_EQ(before, 3);
    EXPECT_EQ(after, 3);
}

TEST_F(SceneTest, AComponentAddedToALiveObjectIsCreatedBeforeItStarts) {
    SceneObject* a = world.CreateObject("a");
    a->AddComponent<Recorder>()->tag = "first";
    world.Frame(0.1f);
    events.clear();
    a->AddComponent<Recorder>()->tag = "late";
    world.Frame(0.1f);
    // The late component catches up on create and start before any frame callback. The older one
    // is not started again and keeps its place in front.
    EXPECT_EQ(events, (std::vector<std::string>{"late.create", "late.start", "first.frame", "late.frame"}));
}

// A still scene skips the walk for unstarted components; every way of making one
// startable after the scene settled still starts it in the next frame, once.
TEST_F(SceneTest, AComponentMadeStartableLaterStartsInTheNextFrameOnce) {
    struct Case {
        const char* name;
        std::function<void(SceneObject& shown, SceneObject& hidden)> prepare;  // before the scene settles
        std::function<void(SceneObject& shown, SceneObject& hidden)> change;   // after
    };
    // Every recorder here has the same tag, so counting "x.start" covers originals and copies
    // together.
    auto recorder = [](SceneObject& o) { o.AddComponent<Recorder>()->tag = "x"; };
    const Case cases[] = {
        {"enabled", [&](SceneObject& s, SceneObject&) { recorder(*s.AddChild("c")); s.Child(0)->GetComponent<Recorder>()->SetEnabled(false); },
         [](SceneObject& s, SceneObject&) { s.Child(0)->GetComponent<Recorder>()->SetEnabled(true); }},
        {"own object activated", [&](SceneObject& s, SceneObject&) { recorder(*s.AddChild("c")); s.Child(0)->SetActive(false); },
         [](SceneObject& s, SceneObject&) { s.Child(0)->SetActive(true); }},
        {"ancestor activated", [&](SceneObject&, SceneObject& h) { recorder(*h.AddChild("c")->AddChild("d")); },
         [](SceneObject&, SceneObject& h) { h.SetActive(true); }},
        {"moved out of a hidden parent", [&](SceneObject&, SceneObject& h) { recorder(*h.AddChild("c")); },
         [](SceneObject& s, SceneObject& h) { h.Child(0)->SetParent(&s); }},
        {"copied from a hidden original", [&](SceneObject&, SceneObject& h) { recorder(*h.AddChild("c")); },
         [](SceneObject& s, SceneObject& h) { s.GetWorld().Instantiate(*h.Child(0), &s); }},
    };
    for (const Case& c : cases) {
        // Each case has its own world, but all of them record into the fixture's list, hence the
        // clear at the end of the loop.
        World w;
        SceneObject* shown = w.CreateObject("shown");
        SceneObject* hidden = w.CreateObject("hidden");
        hidden->SetActive(false);
        c.prepare(*shown, *hidden);
        // Runs enough frames for the scene to settle, so the change has to wake the walk for
        // unstarted components again.
        for (int i = 0; i < 3; ++i) w.Frame(0.1f);
        EXPECT_EQ(std::count(events.begin(), events.end(), "x.start"), 0) << c.name;
        c.change(*shown, *hidden);
        w.Frame(0.1f);
        // In the copy case the original stays under its hidden parent, so the single start is the
        // copy's.
        EXPECT_EQ(std::count(events.begin(), events.end(), "x.start"), 1) << c.name;
        w.Frame(0.1f);
        EXPECT_EQ(std::count(events.begin(), events.end(), "x.start"), 1) << c.name;
        events.clear();
    }
}

// The count of active children that lets the passes skip hidden pools stays true
// through every change of the tree: seeded random creations, (de)activations, moves,
// copies and destroys, checked against a recount after each.
TEST_F(SceneTest, ActiveChildCountsFollowEveryChangeOfTheTree) {
    World w;
    std::vector<SceneObject*> live{w.CreateObject("root")};
    // A fixed seed repeats the same sequence of changes on each run with the same standard
    // library, so a failure can be reproduced.
    std::mt19937 rng(7);
    auto pick = [&] { return live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(rng)]; };
    // Recounts the active children of every node from the root down and compares that with the
    // stored count.
    std::function<void(const SceneObject&)> check = [&](const SceneObject& o) {
        size_t on = 0;
        for (size_t i = 0; i < o.ChildCount(); ++i) on += o.Child(i)->ActiveSelf() ? 1 : 0;
        // A failed ASSERT in a lambda returns only from that call, so the rest of the tree is
        // still checked.
        ASSERT_EQ(o.ActiveChildCount(), on) << o.Name();
        for (size_t i = 0; i < o.ChildCount(); ++i) check(*o.Child(i));
    };
    std::function<void(SceneObject*)> gather = [&](SceneObject* o) {
        live.push_back(o);
        for (size_t i = 0; i < o->ChildCount(); ++i) gather(o->Child(i));
    };
    for (int step = 0; step < 600; ++step) {
        SceneObject* a = pick();
        SceneObject* b = pick();
        switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
            case 0: a->AddChild("c" + std::to_string(step)); break;
            case 1: a->SetActive(!a->ActiveSelf()); break;
            case 2: a->SetParent(b == a ? nullptr : b); break;  // refused under its own subtree
            case 3:
                // A copy can double the tree, so growth stops at 200 objects. A target inside the
                // copied subtree is replaced by the root level.
                if (live.size() < 200) w.Instantiate(*a, b == a || b->IsDescendantOf(a) ? nullptr : b);
                break;
            case 4: a->SetActive(false); break;
            case 5:
                // Keeps a few objects around. Destroying one with a large subtree can still empty
                // the world, which the end of the loop repairs.
                if (live.size() > 4) w.Destroy(a);
                break;
        }
        w.Frame(0.0f);  // frees what was destroyed
        // The frame may have freed objects and copies have added new ones, so the list is rebuilt
        // from the roots before the next pick.
        live.clear();
        for (const auto& r : w.Roots()) gather(r.get());
        for (const auto& r : w.Roots()) check(*r);
        // pick needs at least one entry: with an empty list, size() - 1 would wrap around.
        if (live.empty()) live.push_back(w.CreateObject("root"));
    }
}

}  // namespace
