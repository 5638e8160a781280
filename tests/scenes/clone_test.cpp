// Copying any part of a built scene: every reference a copied component lists
// (VisitSetup) points at the copy of its target when the target was copied too, and
// at the very same target when it lies outside the copied subtree; never back into
// the original subtree. Every listed set-up value of the copy equals the original's,
// and the run-time state of a running board, well, tray, brick pool, screen manager
// and engine system is not carried over. Over every object of every scene the game registers,
// each entered after another (no reference outlives the scene it pointed into).
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "framework/analytic/AnalyticSystem.h"
#include "framework/audio/AudioSystem.h"
#include "framework/locale/LocalizationManager.h"
#include "framework/serialization/GamePersisters.h"
#include "framework/ui/Screens.h"
#include "game/blocks/board/BlocksGrid.h"
#include "game/blocks/tray/BlocksSelect.h"
#include "game/bricks/BricksFallBrick.h"
#include "game/bricks/BricksFallGrid.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "scenes/SceneRig.h"
#include "scenes/Scenes.h"

using SceneTest::SceneRig;

namespace {

using Platform::SceneComponent;
using Platform::SceneObject;
using Platform::UiRect;

// What a reference points at: an object (rects count as their object's) or a component.
struct Target {
    const void* at = nullptr;
    const SceneObject* object = nullptr;
    std::string name;
};

class Collect final : public Platform::SetupVisitor {
public:
    void Object(SceneObject*& ref, const char* name, bool) override { targets.push_back({ref, ref, name}); }
    void Rect(UiRect*& ref, const char* name, bool) override {
        SceneObject* owner = ref ? ref->Owner() : nullptr;
        targets.push_back({owner, owner, name});
    }
    void Component(SceneComponent*& ref, const char* name, bool) override {
        targets.push_back({ref, ref ? ref->Object() : nullptr, name});
    }
    std::vector<Target> targets;
};

// Compares each listed value of a copy (visited) with the same member of its original.
class SameValues final : public Platform::SetupVisitor {
public:
    SameValues(const SceneComponent& original, const SceneComponent& copy)
        : m_from(static_cast<const char*>(dynamic_cast<const void*>(&original))),
          m_to(static_cast<const char*>(dynamic_cast<const void*>(&copy))) {}
    void Field(void* field, const Platform::FieldType& type, const char* name) override {
        if (type.reference || !type.equal) return;  // references: checked by target
        const char* at = static_cast<const char*>(field);
        ++compared;
        if (!type.equal(at, m_from + (at - m_to))) differing.push_back(name);
    }
    int compared = 0;
    std::vector<std::string> differing;

private:
    const char* m_from;
    const char* m_to;
};

// Originals to copies, objects and components, by walking both trees together.
void Pair(const SceneObject& a, const SceneObject& b, std::unordered_map<const void*, const void*>& map) {
    map[&a] = &b;
    ASSERT_EQ(a.Components().size(), b.Components().size()) << a.Name();
    for (size_t i = 0; i < a.Components().size(); ++i) map[a.Components()[i].get()] = b.Components()[i].get();
    ASSERT_EQ(a.ChildCount(), b.ChildCount()) << a.Name();
    for (size_t i = 0; i < a.ChildCount(); ++i) Pair(*a.Child(i), *b.Child(i), map);
}

// Every object and component alive under root.
void Live(const SceneObject& o, std::unordered_map<const void*, const void*>& out) {
    out[&o] = &o;
    for (const auto& c : o.Components()) out[c.get()] = c.get();
    for (const auto& child : o.Children()) Live(*child, out);
}

// No reference of a component under o points at something no longer alive.
void ExpectLiveTargets(const SceneObject& o, const std::unordered_map<const void*, const void*>& live) {
    for (const auto& c : o.Components()) {
        Collect refs;
        c->VisitSetup(refs);
        for (const Target& t : refs.targets) {
            if (!t.at) continue;
            EXPECT_TRUE(live.count(t.at)) << o.Name() << ": " << t.name << " points at a freed object";
        }
    }
    for (const auto& child : o.Children()) ExpectLiveTargets(*child, live);
}

bool Under(const SceneObject* o, const SceneObject& root) { return o && (o == &root || o->IsDescendantOf(&root)); }

struct Walked {
    int refs = 0;
    int values = 0;
    int fresh = 0;  // running components whose copy was checked to start over
    int systems = 0;  // started systems whose copy was checked to start over
};

// A started system: its copy has gathered nothing and loaded nothing until its own InitSystem.
bool ExpectFreshSystem(const SceneComponent& original, const SceneComponent& copy, const std::string& where) {
    using namespace Quillon;
    if (auto* audio = dynamic_cast<const Audio::AudioSystem*>(&original)) {
        if (!audio->GetManager<Audio::IAudioManager>()) return false;
        EXPECT_EQ(dynamic_cast<const Audio::AudioSystem&>(copy).GetManager<Audio::IAudioManager>(), nullptr) << where;
    } else if (auto* analytic = dynamic_cast<const Analytic::AnalyticSystem*>(&original)) {
        if (!analytic->GetAnalytic<Analytic::IAnalytic>()) return false;
        EXPECT_EQ(dynamic_cast<const Analytic::AnalyticSystem&>(copy).GetAnalytic<Analytic::IAnalytic>(), nullptr)
            << where;
    } else if (auto* persisters = dynamic_cast<const Serialization::GamePersisters*>(&original)) {
        if (!persisters->GetPersister<Serialization::IPersister>()) return false;
        EXPECT_EQ(dynamic_cast<const Serialization::GamePersisters&>(copy).GetPersister<Serialization::IPersister>(),
                  nullptr)
            << where;
    } else if (auto* locale = dynamic_cast<const Locale::LocalizationManager*>(&original)) {
        if (locale->Lang().empty() || locale->LoadedCodes().empty()) return false;
        const auto& c = dynamic_cast<const Locale::LocalizationManager&>(copy);
        EXPECT_TRUE(c.Lang().empty()) << where;
        EXPECT_TRUE(c.LoadedCodes().empty()) << where;
    } else {
        return false;
    }
    return true;
}

// A running board, well, tray, brick pool, screen manager or system: its copy has no
// cells, pieces, bricks, views or gathered parts yet.
void ExpectFresh(const SceneComponent& original, const SceneComponent& copy, const std::string& where, Walked& walked) {
    using namespace Fernwick::Blocks;
    if (ExpectFreshSystem(original, copy, where)) {
        ++walked.systems;
        return;
    }
    if (auto* grid = dynamic_cast<const BlocksGrid*>(&original); grid && grid->IsInitialised()) {
        const auto& c = dynamic_cast<const BlocksGrid&>(copy);
        EXPECT_FALSE(c.IsInitialised()) << where;
        EXPECT_TRUE(c.Grids().empty()) << where;
        ++walked.fresh;
    } else if (auto* well = dynamic_cast<const BricksFallGrid*>(&original); well && well->IsInitialised()) {
        EXPECT_FALSE(dynamic_cast<const BricksFallGrid&>(copy).IsInitialised()) << where;
        ++walked.fresh;
    } else if (auto* pool = dynamic_cast<const BricksFallBrickPool*>(&original); pool && !pool->Bricks().empty()) {
        EXPECT_TRUE(dynamic_cast<const BricksFallBrickPool&>(copy).Bricks().empty()) << where;
        ++walked.fresh;
    } else if (auto* tray = dynamic_cast<const BlocksSelect*>(&original); tray && !tray->Items().empty()) {
        EXPECT_TRUE(dynamic_cast<const BlocksSelect&>(copy).Items().empty()) << where;
        ++walked.fresh;
    } else if (auto* screens = dynamic_cast<const Quillon::UI::CScreenManager*>(&original); screens && screens->ViewManager()) {
        EXPECT_EQ(dynamic_cast<const Quillon::UI::CScreenManager&>(copy).ViewManager(), nullptr) << where;
        ++walked.fresh;
    }
}

// Checks every component of `a` (under original root `ra`) against its copy under `rb`.
void CheckCopy(const SceneObject& a, const SceneObject& ra, const SceneObject& rb,
               const std::unordered_map<const void*, const void*>& map, Walked& walked) {
    const SceneObject& b = *static_cast<const SceneObject*>(map.at(&a));
    for (size_t i = 0; i < a.Components().size(); ++i) {
        const SceneComponent& original = *a.Components()[i];
        SceneComponent& copy = *b.Components()[i];
        ASSERT_EQ(typeid(original), typeid(copy)) << a.Name();
        SameValues same(original, copy);
        copy.VisitSetup(same);
        walked.values += same.compared;
        EXPECT_TRUE(same.differing.empty()) << ra.Name() << " .. " << a.Name() << ": " << same.differing.front()
                                            << " differs in the copy";
        ExpectFresh(original, copy, ra.Name() + " .. " + a.Name(), walked);
        Collect from, to;
        a.Components()[i]->VisitSetup(from);
        b.Components()[i]->VisitSetup(to);
        EXPECT_EQ(from.targets.size(), to.targets.size()) << a.Name();
        for (size_t k = 0; k < std::min(from.targets.size(), to.targets.size()); ++k) {
            const Target& o = from.targets[k];
            const Target& c = to.targets[k];
            const std::string where = ra.Name() + " .. " + a.Name() + ": " + o.name;
            if (!o.at) {
                EXPECT_EQ(c.at, nullptr) << where;
                continue;
            }
            ++walked.refs;
            if (Under(o.object, ra)) {
                EXPECT_EQ(c.at, map.at(o.at)) << where << " should point at the copy";
                EXPECT_TRUE(Under(c.object, rb)) << where;
            } else {
                EXPECT_EQ(c.at, o.at) << where << " points outside: the copy keeps it";
            }
            EXPECT_FALSE(Under(c.object, ra)) << where << " points back into the original";
        }
    }
    for (const auto& child : a.Children()) CheckCopy(*child, ra, rb, map, walked);
}

TEST(Clone, ACopyKeepsItsSetUpPointsIntoItselfAndStartsItsRunTimeStateOver) {
    SceneRig rig({540, 960}, SceneTest::kTutorialsDone);
    Platform::World& world = rig.World();
    for (int s = 0; s < world.SceneCount(); ++s) {
        const std::string scene = world.SceneName(s);
        SCOPED_TRACE(scene);
        ASSERT_TRUE(EnterScene(world, scene));
        rig.Seconds(0.5f);  // started: live state (cells, pieces, particles) copied too
        std::vector<SceneObject*> roots;
        for (const auto& r : world.Roots()) roots.push_back(r.get());
        std::unordered_map<const void*, const void*> live;
        for (SceneObject* root : roots) Live(*root, live);
        for (SceneObject* root : roots) ExpectLiveTargets(*root, live);
        if (testing::Test::HasFailure()) return;
        Walked walked;
        for (SceneObject* root : roots) {
            SceneObject* copy = world.Instantiate(*root, nullptr);
            std::unordered_map<const void*, const void*> map;
            Pair(*root, *copy, map);
            CheckCopy(*root, *root, *copy, map, walked);
            world.Destroy(copy);
        }
        EXPECT_GT(walked.refs, 20) << "the scene's references were walked";
        EXPECT_GT(walked.values, 20) << "the scene's set-up values were compared";
        EXPECT_GE(walked.systems, 4) << "the engine's audio, analytics, persistence and locale";
        if (scene != "Lobby") {
            EXPECT_GE(walked.fresh, 2) << "a running game's board and its screens";
        }
        rig.Seconds(0.1f);
    }
}

// A component that lists a required reference: a scene that leaves it unset is logged.
struct Needs : Platform::Component<Needs> {
    SceneObject* target = nullptr;
    SceneObject* optional = nullptr;
    void VisitSetup(Platform::SetupVisitor& v) override {
        v.Ref(target, "target", true);
        v.Ref(optional, "optional");
    }
};

TEST(Clone, AMissingRequiredSetUpFieldIsLoggedWithItsName) {
    Platform::World world;
    SceneObject* root = world.CreateObject("root");
    root->AddComponent<Needs>();
    SceneObject* done = world.CreateObject("done", root);
    done->AddComponent<Needs>()->target = root;
    EXPECT_EQ(Platform::CheckSetup(*root), 1);
}

}  // namespace
