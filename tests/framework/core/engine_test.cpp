// The engine and its systems, the scene starter and its controllers, across scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/QuillonEngine.h"
#include "framework/core/SceneStarter.h"
#include "platform/Log.h"
#include "platform/World.h"

using namespace Quillon::Core;
using Platform::Component;
using Platform::SceneObject;
using Platform::World;

namespace {

// Points to the running EngineTest's list. It is a global because systems are copied from
// templates and have no way to reach the fixture. Outside that fixture it is null and Note does
// nothing, so the EngineLifetime tests can use SysB too.
std::vector<std::string>* g_calls = nullptr;
void Note(const std::string& s) {
    if (g_calls) g_calls->push_back(s);
}

// A shared interface two systems implement, for first-match lookups.
struct IShared {
    virtual ~IShared() = default;
};
// No class here implements this, so a lookup for it must give null.
struct INobody {
    virtual ~INobody() = default;
};

// Inits, starts and scene changes go to the shared list, where their order across systems can be
// compared. Frames and pauses stay in fields, so stepping the world does not disturb that list.
// The tag set on a template must survive the copy, or the expected names would not match.
template <class Self>
struct RecordingSystem : Component<Self>, ISystem {
    std::string tag;
    int inits = 0;
    int frames = 0;
    float lastDt = 0.0f;
    std::vector<bool> pauses;
    void InitSystem() override {
        ++inits;
        Note(tag + ".init");
    }
    void StartSystem(QuillonEngine&) override { Note(tag + ".start"); }
    void UpdateSystem(float dt) override {
        ++frames;
        lastDt = dt;
    }
    void OnChangeScene(int index) override { Note(tag + ".scene" + std::to_string(index)); }
    void OnApplicationPause(bool pause) override { pauses.push_back(pause); }
};

// Declared early because SysA asks the engine for SysB; the body of SysA::StartSystem stands
// below, where SysB is complete.
struct SysB;
struct SysA : RecordingSystem<SysA> {
    // -1 means B was not found at all and 0 that it was found before its init. The tests expect 1.
    int initsOfBSeenAtStart = -1;
    void StartSystem(QuillonEngine& engine) override;
};
// SysB and SysC both implement IShared, so a lookup for it has two candidates and the order of the
// templates decides.
struct SysB : RecordingSystem<SysB>, IShared {};
struct SysC : RecordingSystem<SysC>, IShared {};
void SysA::StartSystem(QuillonEngine& engine) {
    // The base version still has to run, as it notes the "A.start" entry.
    RecordingSystem::StartSystem(engine);
    if (SysB* b = engine.GetSystem<SysB>()) initsOfBSeenAtStart = b->inits;
}

// Counts its own calls and notes the init and start passes. Updates are only counted, so the order
// list stays the same however many frames run.
struct CtrlX : Component<CtrlX>, ISceneController {
    std::string tag = "x";
    int inits = 0, starts = 0, updates = 0;
    QuillonEngine* engineSeen = nullptr;
    void InitSceneController(ISceneStarter& s) override {
        ++inits;
        // Read during init, to show that the engine can already be reached then and not only at
        // the start pass.
        engineSeen = s.Engine();
        Note(tag + ".init");
    }
    void StartSceneController(ISceneStarter&) override {
        ++starts;
        Note(tag + ".start");
    }
    void UpdateSceneController(float) override { ++updates; }
};
// Being derived from CtrlX, it matches lookups for both types. The component base it inherits is
// made for CtrlX, so Clone is overridden here to make the copy a full CtrlY.
struct CtrlY : CtrlX {
    CtrlY() { tag = "y"; }
    std::unique_ptr<Platform::SceneComponent> Clone() const override { return std::make_unique<CtrlY>(*this); }
};

// A lobby with an engine of three systems, a starter and controllers; a second scene
// with a starter of its own.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls = &calls;
        // Keeps only lines at error level, so other logging cannot upset the exact comparison of
        // errors. The previous sink is kept for TearDown.
        oldSink = Platform::Log::SetSink([this](Platform::LogLevel level, std::string_view line) {
            if (level == Platform::LogLevel::Error) errors.emplace_back(line);
        });
        // The builder runs at every load of the lobby, so a second visit creates another engine
        // and another set of templates. Scenes are numbered in the order of registration: Lobby is
        // 0 and Game is 1.
        world.RegisterScene("Lobby", [this](World& w) { BuildLobby(w); });
        world.RegisterScene("Game", [](World& w) {
            SceneObject* c = w.CreateObject("game controller");
            c->AddComponent<CtrlX>()->tag = "game";
            // This scene has no engine of its own, so its starter depends on the one that survived
            // from the lobby.
            w.CreateObject("starter")->AddComponent<SceneStarter>()->m_sceneControllerObjs = {c};
        });
    }
    // The sink refers to this fixture, so it has to go before the members do. The world is
    // destroyed only after this, and by then Note is switched off.
    void TearDown() override {
        Platform::Log::SetSink(oldSink);
        g_calls = nullptr;
    }

    void BuildLobby(World& w) {
        SceneObject* templates = w.CreateObject("templates");
        templates->SetActive(false);
        std::vector<SceneObject*> tpls;
        SceneObject* a = w.CreateObject("A", templates);
        // A is inactive itself, while B and C are inactive only through their parent. Moving the
        // copy under the engine would be enough for B and C, but A's copy must also be switched
        // on.
        a->SetActive(false);
        a->AddComponent<SysA>()->tag = "A";
        SceneObject* b = w.CreateObject("B", templates);
        b->AddComponent<SysB>()->tag = "B";
        SceneObject* c = w.CreateObject("C", templates);
        c->AddComponent<SysC>()->tag = "C";
        // The order of this list is the order in which systems are initialised, started and
        // searched.
        w.CreateObject("engine")->AddComponent<QuillonEngine>()->m_systemTemplates = {a, b, c};

        SceneObject* x = w.CreateObject("x");
        x->AddComponent<CtrlX>();
        SceneObject* y = w.CreateObject("y");
        y->AddComponent<CtrlY>();
        SceneObject* plain = w.CreateObject("plain");
        // The list holds x twice and an object without a controller, which gives the duplicate and
        // the missing case.
        w.CreateObject("starter")->AddComponent<SceneStarter>()->m_sceneControllerObjs = {x, plain, y, x};
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(1 / 60.0f);
    }
    int CountOf(const std::string& name) const {
        int n = 0;
        // Looks at root objects only, so a child with the same name is not counted.
        for (const auto& r : world.Roots())
            if (r->Name() == name) ++n;
        return n;
    }
    template <class T>
    int ComponentsInWorld() const {
        int n = 0;
        for (const auto& r : world.Roots()) n += static_cast<int>(r->GetComponentsInChildren<T>().size());
        return n;
    }

    // The lists stand before the world, so they outlive it when the fixture is destroyed.
    std::vector<std::string> calls;
    std::vector<std::string> errors;
    Platform::Log::Sink oldSink;
    World world;
};

TEST_F(EngineTest, SystemsAreAllInitialisedBeforeAnyStartsThenHearTheFirstScene) {
    // No frame has run yet: loading alone takes the engine through all init calls, then all start
    // calls, then the first scene change.
    ASSERT_TRUE(world.LoadSceneNow("Lobby"));
    EXPECT_EQ(calls, (std::vector<std::string>{"A.init", "B.init", "C.init", "A.start", "B.start", "C.start",
                                               "A.scene0", "B.scene0", "C.scene0"}));
    QuillonEngine* engine = QuillonEngine::Instance();
    ASSERT_NE(engine, nullptr);
    // A starts before B, yet finds B initialised once. If each system were initialised and started
    // in turn, this would be 0.
    EXPECT_EQ(engine->GetSystem<SysA>()->initsOfBSeenAtStart, 1);
    // Systems are active children of the engine, though their templates are inactive.
    ASSERT_EQ(engine->Object()->ChildCount(), 3u);
    EXPECT_EQ(engine->GetSystem<SysA>()->Object()->Parent(), engine->Object());
    EXPECT_TRUE(engine->GetSystem<SysA>()->Object()->ActiveInHierarchy());

    // The starter runs on the scene's first frame, after the systems heard of the load.
    calls.clear();
    // Controllers also go through two full passes, and x appears once in each although it is
    // listed twice.
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"x.init", "y.init", "x.start", "y.start"}));
}

TEST_F(EngineTest, EnteringTheFirstSceneAgainKeepsOneEngineAndOneSetOfSystems) {
    ASSERT_TRUE(world.LoadSceneNow("Lobby"));
    QuillonEngine* first = QuillonEngine::Instance();
    Step();
    // LoadScene only asks for the load, which takes place during the first of the two frames; the
    // new scene's starter runs in the second.
    world.LoadScene("Game");
    Step(2);
    // This load builds a second engine, which has to remove itself and leave the first with its
    // systems untouched.
    world.LoadScene("Lobby");
    Step(2);

    EXPECT_EQ(QuillonEngine::Instance(), first);
    EXPECT_EQ(CountOf("engine"), 1);
    EXPECT_EQ(ComponentsInWorld<QuillonEngine>(), 1);
    // Only the copies under the live engine; the reloaded lobby's templates are inactive.
    EXPECT_EQ(first->GetSystem<SysA>()->inits, 1);
    EXPECT_EQ(first->Systems().size(), 3u);
    EXPECT_EQ(first->Object()->ChildCount(), 3u);
    std::vector<std::string> scenes;
    // A match at position 0 means that the entry begins with "A.", so the list holds one system's
    // history: one init, one start, then scenes 0, 1 and 0.
    for (const std::string& c : calls)
        if (c.rfind("A.", 0) == 0) scenes.push_back(c);
    EXPECT_EQ(scenes, (std::vector<std::string>{"A.init", "A.start", "A.scene0", "A.scene1", "A.scene0"}));
    // The engine's systems keep being driven by the surviving engine.
    const int before = first->GetSystem<SysB>()->frames;
    Step();
    EXPECT_EQ(first->GetSystem<SysB>()->frames, before + 1);
}

TEST_F(EngineTest, GetSystemGivesTheFirstMatchInTemplateOrderOrNull) {
    ASSERT_TRUE(world.LoadSceneNow("Lobby"));
    QuillonEngine* engine = QuillonEngine::Instance();
    SysB* b = engine->GetSystem<SysB>();
    ASSERT_NE(b, nullptr);
    // IShared is a second base and may lie at another address than the SysB itself, so the cast
    // makes both pointers comparable.
    EXPECT_EQ(engine->GetSystem<IShared>(), static_cast<IShared*>(b));
    EXPECT_EQ(engine->GetSystem<INobody>(), nullptr);
    // All three systems match ISystem, so the answer must be A, the first template.
    EXPECT_EQ(engine->GetSystem<ISystem>(), static_cast<ISystem*>(engine->GetSystem<SysA>()));
}

TEST_F(EngineTest, EngineForwardsFramesAndPauses) {
    ASSERT_TRUE(world.LoadSceneNow("Lobby"));
    Step(3);
    world.SetPaused(true);
    world.SetPaused(false);
    QuillonEngine* engine = QuillonEngine::Instance();
    // A generic lambda, because the three systems are instances of different templates with no
    // common base that holds these fields. A failed ASSERT_NE leaves only the lambda, so the other
    // systems are still checked.
    auto check = [](const auto* sys) {
        ASSERT_NE(sys, nullptr);
        EXPECT_EQ(sys->frames, 3) << sys->tag;
        EXPECT_FLOAT_EQ(sys->lastDt, 1 / 60.0f) << sys->tag;
        EXPECT_EQ(sys->pauses, (std::vector<bool>{true, false})) << sys->tag;
    };
    check(engine->GetSystem<SysA>());
    check(engine->GetSystem<SysB>());
    check(engine->GetSystem<SysC>());
}

TEST_F(EngineTest, ControllerListedTwiceRunsOncePerPassAndAMissingOneIsLoggedOnce) {
    ASSERT_TRUE(world.LoadSceneNow("Lobby"));
    // The first frame already includes an update after init and start, so four frames give 4
    // updates. Running x once per listing would give 8.
    Step(4);
    CtrlX* x = world.FindRoot("x")->GetComponent<CtrlX>();
    CtrlY* y = world.FindRoot("y")->GetComponent<CtrlY>();
    for (CtrlX* c : {x, static_cast<CtrlX*>(y)}) {
        EXPECT_EQ(c->inits, 1);
        EXPECT_EQ(c->starts, 1);
        EXPECT_EQ(c->updates, 4);
        EXPECT_EQ(c->engineSeen, QuillonEngine::Instance());
    }
    // One line after four frames: the missing controller is reported when the list is gathered and
    // not again at each update.
    EXPECT_EQ(errors, (std::vector<std::string>{"scene starter : controller objects plain is not a scene controller"}));

    auto* starter = world.FindRoot("starter")->GetComponent<SceneStarter>();
    EXPECT_EQ(starter->Controllers().size(), 2u);
    // First match in set order: x is a CtrlX, and so is y; only y is a CtrlY.
    EXPECT_EQ(starter->GetController<CtrlX>(), x);
    // The search passes over x, which comes first but is not a CtrlY.
    EXPECT_EQ(starter->GetController<CtrlY>(), y);
    EXPECT_EQ(starter->GetController<IShared>(), nullptr);
}

TEST_F(EngineTest, EachSceneGathersItsOwnControllers) {
    ASSERT_TRUE(world.LoadSceneNow("Lobby"));
    Step();
    world.LoadScene("Game");
    Step(2);
    auto* starter = world.FindRoot("starter")->GetComponent<SceneStarter>();
    ASSERT_EQ(starter->Controllers().size(), 1u);
    // The starter hands out interface pointers; the cast gives null if the controller is of
    // another type.
    auto* game = dynamic_cast<CtrlX*>(starter->Controllers()[0]);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->tag, "game");
    EXPECT_EQ(game->inits, 1);
    // Only one of the two frames counts, because the first was spent on the load.
    EXPECT_EQ(game->updates, 1);
    EXPECT_EQ(starter->Engine(), QuillonEngine::Instance());
}

TEST(EngineLifetime, DestroyingTheLiveEngineLetsANewOneStart) {
    {
        // The inner scope destroys the world and its engine before the last check. Instance must
        // then be null again, or a later test would find a pointer to a dead engine.
        World world;
        world.CreateObject("engine")->AddComponent<QuillonEngine>();
        world.Frame(1 / 60.0f);
        ASSERT_NE(QuillonEngine::Instance(), nullptr);
        // A second engine destroys only itself.
        SceneObject* second = world.CreateObject("engine2");
        auto* engine2 = second->AddComponent<QuillonEngine>();
        // Runs the creation of the second engine without a frame, so the pointer can be compared
        // while the object still exists. After the next frame it is gone and engine2 must not be
        // used.
        world.CreatePass(second);
        EXPECT_NE(QuillonEngine::Instance(), engine2);
        world.Frame(1 / 60.0f);
        EXPECT_EQ(world.FindRoot("engine2"), nullptr);
        EXPECT_NE(QuillonEngine::Instance(), nullptr);
    }
    EXPECT_EQ(QuillonEngine::Instance(), nullptr);
}

TEST(EngineLifetime, TemplateWithoutASystemIsLoggedAndSkipped) {
    std::vector<std::string> errors;
    // This sink keeps lines of any level, so the exact comparison below also shows that nothing
    // else was logged up to that point.
    auto old = Platform::Log::SetSink([&](Platform::LogLevel, std::string_view line) { errors.emplace_back(line); });
    {
        World world;
        SceneObject* bad = world.CreateObject("not a system");
        bad->SetActive(false);
        SceneObject* good = world.CreateObject("good");
        good->SetActive(false);
        good->AddComponent<SysB>()->tag = "B";
        SceneObject* e = world.CreateObject("engine");
        // The usable template comes last, so the engine has to go on past both the object without
        // a system and the null entry.
        e->AddComponent<QuillonEngine>()->m_systemTemplates = {bad, nullptr, good};
        world.CreatePass(e);
        world.Frame(1 / 60.0f);
        EXPECT_EQ(QuillonEngine::Instance()->Systems().size(), 1u);
        // One child means that no copy of the rejected template was left under the engine.
        EXPECT_EQ(e->ChildCount(), 1u);
        EXPECT_EQ(errors, (std::vector<std::string>{"engine : system template not a system has no system",
                                                    "engine : system template is missing"}));
    }
    // The sink holds a reference to the local errors list and must be replaced before that list
    // goes out of scope.
    Platform::Log::SetSink(old);
}

}  // namespace
