/*
 * Checks how pieces are chosen for the tray and how rotations are earned. A catalogue is filled
 * with InitData, InitSelect ties it to a tray and a dealer, and StartDealing then takes pieces out
 * of the pool; the calls need that order. The dealer holds a window of hardness levels that widens
 * as placements are counted, and a piece is drawn for a level inside it, with another level as the
 * fallback when that one has run out. The rotation gauge is tested by itself, advanced by time
 * steps. Seeds are fixed, so the statistical checks give the same result on each run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "framework/generic/Random.h"
#include "game/blocks/rules/Dealer.h"
#include "game/blocks/rules/Pieces.h"
#include "game/blocks/rules/RotationGauge.h"
#include "game/blocks/rules/Tray.h"

using namespace Fernwick::Blocks;

TEST(Dealer, WindowWidensOnTheEleventhPlacement) {
    BlocksFlowersItemData items;
    items.InitData();
    Dealer dealer;
    TrayModel tray;
    // InitSelect sets the dealer's range from the catalogue: the square pieces carry levels 0 to
    // 2, and the window starts at 0 to 1.
    tray.InitSelect(items, dealer, 1);
    EXPECT_EQ(dealer.MinHardest(), 0);
    EXPECT_EQ(dealer.MaxHardest(), 2);
    EXPECT_EQ(dealer.CurrentMin(), 0);
    EXPECT_EQ(dealer.CurrentMax(), 1);

    std::map<int, int> drawn;
    // Ten placements still leave the window alone. The next one raises its top by one level and
    // puts the count back to 0.
    for (int i = 0; i < 10; ++i) dealer.AddPlacedCount();
    EXPECT_EQ(dealer.CurrentMax(), 1);
    for (int i = 0; i < 400; ++i) drawn[dealer.DrawLevel()]++;
    // The size is checked before drawn[0] and drawn[1] are read, because operator[] on a map adds
    // a missing key and would hide a level that was not drawn.
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_GT(drawn[0], 0);
    EXPECT_GT(drawn[1], 0);

    dealer.AddPlacedCount();  // the 11th
    EXPECT_EQ(dealer.CurrentMax(), 2);
    EXPECT_EQ(dealer.PlacedCount(), 0);
    drawn.clear();
    for (int i = 0; i < 600; ++i) drawn[dealer.DrawLevel()]++;
    EXPECT_EQ(drawn.size(), 3u);

    // Never past the highest level.
    for (int i = 0; i < 50; ++i) dealer.AddPlacedCount();
    EXPECT_EQ(dealer.CurrentMax(), 2);
    // 2 + 5 is cut back to the catalogue's highest level, 2.
    dealer.AddCurrentMax(5);
    EXPECT_EQ(dealer.CurrentMax(), 2);
}

TEST(Dealer, AllLevelZeroCatalogueKeepsTheWindowShut) {
    BlocksHexaItemData items;
    items.InitData();
    Dealer dealer;
    TrayModel tray;
    tray.InitSelect(items, dealer, 1);
    // Forty placements would be enough for three widenings at eleven each, but the top of the
    // window cannot pass the highest level, which is 0 here.
    for (int i = 0; i < 40; ++i) dealer.AddPlacedCount();
    EXPECT_EQ(dealer.CurrentMax(), 0);
    EXPECT_EQ(dealer.MaxHardest(), 0);
}

TEST(Dealer, ListWalkTakesTheLastOfTheLevelOrTheFirst) {
    const auto level = [](int v) { return v / 10; };  // 3 -> level 0, 14 -> level 1, ...
    const std::vector<int> pool = {3, 14, 5, 27, 16, 8};
    // PickFromPool returns an index, not a piece. The levels of the pool are 0, 1, 0, 2, 1, 0, so
    // level 1 is last seen at index 4 and level 0 at index 5; level 3 is absent and gives index 0.
    EXPECT_EQ(Dealer::PickFromPool(pool, 1, level), 4);
    EXPECT_EQ(Dealer::PickFromPool(pool, 0, level), 5);
    EXPECT_EQ(Dealer::PickFromPool(pool, 3, level), 0);
    EXPECT_EQ(Dealer::PickFromPool(std::vector<int>{}, 0, level), -1);

    Dealer dealer(3, 9);
    dealer.SetHardestLevel(2);
    std::vector<int> list = pool, out;
    dealer.GetSelectedItems(list, out, level);  // window [0, 0]: only level 0
    // Picks move from list to out, and taking the last match gives 8, then 5, then 3. The pieces
    // left behind keep their order.
    EXPECT_EQ(out, (std::vector<int>{8, 5, 3}));
    EXPECT_EQ(list, (std::vector<int>{14, 27, 16}));
    out.clear();
    dealer.GetSelectedItems(list, out, level);  // no level 0 left: the first piece each time
    EXPECT_EQ(out, (std::vector<int>{14, 27, 16}));
    out.clear();
    dealer.GetSelectedItems(list, out, level);  // empty pool: nothing
    EXPECT_TRUE(out.empty());
}

TEST(LevelPool, DealsUniformlyWithinALevel) {
    LevelPool pool;
    pool.Clear(10);
    for (int id = 0; id < 9; ++id) pool.Add(id, id < 6 ? 0 : 1);
    // Had this moved piece 3 to level 1, the draws of level 0 below would miss it and its count
    // would fail the lower bound.
    pool.Add(3, 1);  // already there: ignored
    EXPECT_EQ(pool.Size(), 9);
    Quillon::Random rng(4);
    std::map<int, int> taken;
    for (int i = 0; i < 6000; ++i) {
        const int id = pool.TakeUniform(0, rng);
        ASSERT_GE(id, 0);
        ASSERT_LT(id, 6);
        taken[id]++;
        // The piece goes back after each draw, so all six stay available and about 6000 / 6 = 1000
        // draws fall on each. The bounds of 800 and 1200 lie nearly seven standard deviations
        // away.
        pool.Add(id, 0);
    }
    for (int id = 0; id < 6; ++id) {
        EXPECT_GT(taken[id], 800) << id;
        EXPECT_LT(taken[id], 1200) << id;
    }
    // No piece of the level: any piece.
    EXPECT_GE(pool.TakeUniform(7, rng), 0);
    EXPECT_EQ(pool.Size(), 8);
    const int some = [&] {
        int first = -1;
        pool.ForEach([&](int id) { if (first < 0) first = id; });
        return first;
    }();
    EXPECT_TRUE(pool.Remove(some));
    EXPECT_FALSE(pool.Contains(some));
    EXPECT_FALSE(pool.Remove(some));
    std::vector<int> ids;
    pool.ForEach([&](int id) { ids.push_back(id); });
    // ForEach visits ids in ascending order, whatever order they were added or taken in.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    while (!pool.Empty()) pool.TakeUniform(0, rng);
    // The loop above asks for level 0 even when just level 1 is left, so it relies on the
    // any-piece fallback to finish; -1 is the answer of an empty pool.
    EXPECT_EQ(pool.TakeUniform(0, rng), -1);
}

TEST(Dealer, DealsThreeOfTheWindowFromTheTray) {
    BlocksFlowersItemData items;
    items.InitData();
    for (uint64_t seed = 0; seed < 50; ++seed) {
        Dealer dealer(3, seed);
        TrayModel tray;
        tray.InitSelect(items, dealer, seed + 100);
        tray.StartDealing();
        ASSERT_EQ(tray.Actives().size(), 3u);
        for (int id : tray.Actives()) {
            // Nothing has been placed yet, so the window is still 0 to 1 and no level 2 piece may
            // appear.
            EXPECT_LE(tray.Shape(id).HardestLevel, 1);
            EXPECT_FALSE(tray.InPool(id));
        }
        // The three dealt pieces have left the pool, which leaves 24 of 27.
        EXPECT_EQ(tray.PoolSize(), 24);
        EXPECT_EQ(tray.Pool().size(), 24u);
    }
}

TEST(RotationGauge, FillsEarnsAndCarriesOver) {
    const float dt = 1.0f / 60.0f;
    RotationGauge g;
    g.InitRotator();
    g.AddGauge(0.14f);
    g.AddGauge(0.14f);
    g.AddGauge(0.04f);
    EXPECT_TRUE(g.IsRising());
    // AddGauge sets how far the fill has to rise, and Settle runs the rise to its end and returns
    // the rotations earned on the way. 0.14 + 0.14 + 0.04 = 0.32 stays below a full gauge, so it
    // returns 0.
    EXPECT_EQ(g.Settle(dt), 0);
    EXPECT_NEAR(g.Fill(), 0.32f, 1e-6f);
    EXPECT_FALSE(g.CanRotate());

    // 1.1 units: the fill runs to the top, one rotation, then on from 0 to 0.1.
    RotationGauge h;
    h.InitRotator();
    h.AddGauge(1.1f);
    int earned = 0, frames = 0;
    while (h.IsRising()) {
        earned += h.UpdateRotator(0.1f);
        ++frames;
        if (earned == 1 && h.IsRising()) {
            EXPECT_LT(h.Fill(), 0.11f);  // back near the bottom
        }
    }
    EXPECT_EQ(earned, 1);
    EXPECT_EQ(h.Count(), 1);
    EXPECT_TRUE(h.CanRotate());
    EXPECT_NEAR(h.Fill(), 0.1f, 1e-5f);
    EXPECT_NEAR(h.GaugeCount(), 0.1f, 1e-5f);
    // A rise of 1.1 in steps of 0.1 takes at least eleven calls.
    EXPECT_GE(frames, 11);

    // Twenty-five plain drops earn one rotation; the fill rises one gauge a second.
    RotationGauge k;
    k.InitRotator();
    int total = 0;
    // 25 times 0.04 is 1.0, right on the threshold, so a change in rounding or comparison could
    // move the rotation to a later drop.
    for (int i = 0; i < 25; ++i) {
        k.AddGauge(0.04f);
        total += k.Settle(dt);
    }
    EXPECT_EQ(total, 1);
    k.AddGauge(0.5f);
    for (int i = 0; i < 15; ++i) k.UpdateRotator(dt);
    // Fifteen frames of 1/60 s are 0.25 s, so the fill is halfway to 0.5 and still rising. The
    // tolerance is a little more than one frame's step.
    EXPECT_NEAR(k.Fill(), 0.25f, 0.02f);
    EXPECT_TRUE(k.IsRising());

    // Spending goes through the count alone: 1 - 1 = 0, and CanRotate turns false with it.
    k.UpdateCount(-1);
    EXPECT_EQ(k.Count(), 0);
    EXPECT_FALSE(k.CanRotate());
}
