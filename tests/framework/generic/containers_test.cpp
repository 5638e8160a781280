// Sequence matcher, double queue, component set, swapper, grid pair and the object pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/generic/CComponentable.h"
#include "framework/generic/CDoubleQueue.h"
#include "framework/generic/CObjectPooling.h"
#include "framework/generic/CSequence.h"
#include "framework/generic/CSwapper.h"
#include "framework/generic/GridData.h"
#include "platform/World.h"

using namespace Quillon;
using namespace Quillon::Generic;

namespace {

// Drives the small generic containers through fixed call orders and checks their state after each
// step. Every test builds its own objects, so no state passes from one test to the next. Several
// containers keep two collections side by side, such as pending and initial steps, first and
// second queue, or idle and released objects, and the assertions follow items as they move between
// them. The pool test also needs a world, since its items are components on scene objects that get
// cloned and switched on and off.
TEST(CSequence, AWrongStepStartsTheMatchOver) {
    CSequence<std::string> s;
    s.AddSequences({"A", "B", "C"});
    EXPECT_TRUE(s.IsMatchPeek("A"));
    EXPECT_EQ(s.Count(), 2u);
    // B is expected here, so C is wrong and the whole sequence is queued again, including the A
    // already matched: two left becomes three.
    EXPECT_FALSE(s.IsMatchPeek("C"));
    EXPECT_EQ(s.Count(), 3u);  // back to A, B, C
    for (const char* step : {"A", "B", "C"}) EXPECT_TRUE(s.IsMatchPeek(step)) << step;
    EXPECT_EQ(s.Count(), 0u);
    EXPECT_FALSE(s.IsMatchPeek("A"));  // nothing left to expect
    EXPECT_EQ(s.Count(), 0u);

    s.ResetSequences();
    EXPECT_EQ(s.DequeueSequence(), "A");
    // AddSequence appends to the initial list and to the pending steps. A was just taken, so D
    // joins B and C as the third pending step while the initial list grows to four.
    s.AddSequence("D");
    EXPECT_EQ(s.GetInitialSequences(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(s.Count(), 3u);  // B, C, D
    s.ClearAll();
    EXPECT_EQ(s.DequeueSequence(), "");
    EXPECT_TRUE(s.GetInitialSequences().empty());
}

TEST(CDoubleQueue, ItemsMoveBackAndForthAndAreNeverLost) {
    CDoubleQueue<int> q({5});
    EXPECT_EQ(q.DequeueFirst(), 5);
    // DequeueFirst moves the item into the second queue instead of dropping it, and Count covers
    // both queues, so it stays at 1.
    EXPECT_EQ(q.Count(), 1u);
    EXPECT_EQ(q.DequeueFirst(), 0);  // first is empty: default value
    EXPECT_EQ(q.DequeueSecond(), 5);
    EXPECT_EQ(q.Count(), 1u);

    CDoubleQueue<int> order;
    for (int i = 1; i <= 3; ++i) order.Enqueue(i);
    order.DequeueFirst();
    order.DequeueFirst();
    // At this point first holds 3 and second holds 1, 2. Adding 4 gives first 3, 4. DequeueSecond
    // then returns 1 and puts it at the back of first, giving 3, 4, 1.
    order.Enqueue(4);
    EXPECT_EQ(order.Count(), 4u);
    EXPECT_EQ(order.DequeueSecond(), 1);  // oldest moved first comes back first
    EXPECT_EQ(std::vector<int>(order.First().begin(), order.First().end()), (std::vector<int>{3, 4, 1}));
}

struct IPart {
    // The virtual destructor makes IPart polymorphic, which a dynamic_cast from IPart* to Wheel or
    // Door requires.
    virtual ~IPart() = default;
};
struct Wheel : IPart {};
struct Door : IPart {};

TEST(CComponentable, DuplicatesAndLookupsByType) {
    Wheel w1, w2;
    Door d;
    CComponentable<IPart*> unique(false);
    EXPECT_TRUE(unique.AddComponent(&w1));
    EXPECT_FALSE(unique.AddComponent(&w1));
    // With duplicates refused, the second &d in the same batch is skipped, and the rest keep the
    // order in which they were added.
    unique.AddComponents({&d, &w2, &d});
    EXPECT_EQ(unique.Components, (std::vector<IPart*>{&w1, &d, &w2}));
    EXPECT_EQ(unique.GetComponent<Door>(), &d);
    EXPECT_EQ(unique.GetComponents<Wheel>(), (std::vector<Wheel*>{&w1, &w2}));
    EXPECT_TRUE(unique.RemoveComponent(&w1));
    EXPECT_FALSE(unique.RemoveComponent(&w1));
    // Lookup by type gives the first match in insertion order, so with w1 gone the answer moves on
    // to w2.
    EXPECT_EQ(unique.GetComponent<Wheel>(), &w2);

    CComponentable<IPart*> many(true);
    EXPECT_TRUE(many.AddComponent(&w1));
    EXPECT_TRUE(many.AddComponent(&w1));
    EXPECT_EQ(many.Components.size(), 2u);
    EXPECT_EQ(many.GetComponents<Wheel>().size(), 1u);  // a set of parts
    EXPECT_TRUE(many.RemoveComponent(&w1));
    EXPECT_EQ(many.Components.size(), 1u);  // only the first occurrence goes
    EXPECT_EQ(many.GetComponent<Door>(), nullptr);
}

struct Tile : ISwappable<int> {
    int value = 0;
    // Counts writes, so a test can tell an untouched object from one that was given its own value
    // back.
    int sets = 0;
    int SwapData() const override { return value; }
    void SetSwapData(int v) override {
        value = v;
        ++sets;
    }
};

TEST(CSwapper, ExchangesDataOfTwoDifferentObjects) {
    Tile a, b;
    a.value = 1;
    b.value = 2;
    CSwapper<int> swapper;
    swapper.SetSwap(&a, &b);
    EXPECT_EQ(a.value, 2);
    EXPECT_EQ(b.value, 1);
    // Swapping an object with itself must not write at all: sets stays at 1, from the first swap.
    swapper.SetSwap(&a, &a);
    EXPECT_EQ(a.value, 2);
    EXPECT_EQ(a.sets, 1);
}

TEST(GridData, IndexerReadsAndWritesRowThenColumn) {
    GridData g(2, 5);
    EXPECT_EQ(g[0], 2);
    EXPECT_EQ(g[1], 5);
    // Index 0 is the row and any other index tested here means the column, so 7 reads the same
    // value as 1, and writing through 3 changes it.
    EXPECT_EQ(g[7], 5);
    g[0] = 4;
    g[3] = 6;
    EXPECT_TRUE(g.IsEqual(GridData(4, 6)));
    EXPECT_FALSE(g.IsEqual(GridData(6, 4)));
}

struct PoolOwner {
    int inits = 0;
};
struct Bubble : Platform::Component<Bubble>, IPoolable<PoolOwner*> {
    int id = -1;
    PoolOwner* owner = nullptr;
    int PoolableId() const override { return id; }
    void SetPoolableId(int v) override { id = v; }
    void InitPoolable(PoolOwner* o) override {
        owner = o;
        ++o->inits;
    }
};

TEST(CObjectPooling, TemplateFirstThenClonesAndRetainReturnsTheFirstMatch) {
    Platform::World world;
    Platform::SceneObject* parent = world.CreateObject("bubbles");
    Platform::SceneObject* tpl = world.CreateObject("bubble", parent);
    tpl->SetActive(false);
    Bubble* first = tpl->AddComponent<Bubble>();
    PoolOwner owner;
    // Construction already initialises the component on the template, so inits is 1 before the
    // first Release.
    CObjectPooling<Bubble, PoolOwner*> pool(&owner, tpl);
    EXPECT_EQ(owner.inits, 1);

    Bubble* a = pool.Release(7);
    // The template is in use by now, so this call has to clone. The clone goes under the
    // template's parent and gets its own InitPoolable call, which raises inits to 2.
    Bubble* b = pool.Release(7);
    EXPECT_EQ(a, first);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, first);
    EXPECT_EQ(b->Object()->Parent(), parent);
    EXPECT_EQ(b->owner, &owner);
    EXPECT_EQ(owner.inits, 2);
    EXPECT_TRUE(a->Object()->ActiveSelf());
    EXPECT_TRUE(b->Object()->ActiveSelf());
    EXPECT_EQ(pool.Released, (std::vector<Bubble*>{a, b}));

    // Both released objects carry id 7. Only the one released first goes back and is switched off;
    // b stays out.
    pool.Retain(7);
    EXPECT_FALSE(a->Object()->ActiveSelf());
    EXPECT_EQ(pool.Released, (std::vector<Bubble*>{b}));
    pool.Retain(99);  // no such id: nothing happens
    EXPECT_EQ(pool.Released.size(), 1u);
    EXPECT_EQ(pool.PoolCount(), 1u);

    // The idle one is reused before anything new is cloned.
    Bubble* c = pool.Release(3);
    EXPECT_EQ(c, a);
    EXPECT_EQ(c->PoolableId(), 3);
    // Two children are the template and its single clone, which shows that the third Release
    // created nothing.
    EXPECT_EQ(parent->ChildCount(), 2u);
}

TEST(CObjectPooling, TemplateWithoutThePoolableComponentGivesNothing) {
    Platform::World world;
    Platform::SceneObject* tpl = world.CreateObject("empty");
    PoolOwner owner;
    CObjectPooling<Bubble, PoolOwner*> pool(&owner, tpl);
    // With no Bubble on the template there is nothing to hand out: Release gives null and records
    // nothing in Released.
    EXPECT_EQ(pool.Release(1), nullptr);
    EXPECT_TRUE(pool.Released.empty());
}

}  // namespace
