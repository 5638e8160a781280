// Copying any part of a built scene: every reference a copied component lists
// (VisitSetup) points at the copy of its target when the target was copied too, and
// at the very same target when it lies outside the copied subtree; never back into
// the original subtree. Over every object of every scene the game registers, each
// entered after another (no reference outlives the scene it pointed into).
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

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

// Checks every component of `a` (under original root `ra`) against its copy under `rb`.
int CheckCopy(const SceneObject& a, const SceneObject& ra, const SceneObject& rb,
              const std::unordered_map<const void*, const void*>& map) {
    int refs = 0;
    const SceneObject& b = *static_cast<const SceneObject*>(map.at(&a));
    for (size_t i = 0; i < a.Components().size(); ++i) {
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
            ++refs;
            if (Under(o.object, ra)) {
                EXPECT_EQ(c.at, map.at(o.at)) << where << " should point at the copy";
                EXPECT_TRUE(Under(c.object, rb)) << where;
            } else {
                EXPECT_EQ(c.at, o.at) << where << " points outside: the copy keeps it";
            }
            EXPECT_FALSE(Under(c.object, ra)) << where << " points back into the original";
        }
    }
    for (const auto& child : a.Children()) refs += CheckCopy(*child, ra, rb, map);
    return refs;
}

TEST(Clone, EveryReferenceOfACopyPointsIntoTheCopyOrDeliberatelyOutside) {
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
        int refs = 0;
        for (SceneObject* root : roots) {
            SceneObject* copy = world.Instantiate(*root, nullptr);
            std::unordered_map<const void*, const void*> map;
            Pair(*root, *copy, map);
            refs += CheckCopy(*root, *root, *copy, map);
            world.Destroy(copy);
        }
        EXPECT_GT(refs, 20) << "the scene's references were walked";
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
