// The score store on both back-ends, one table: the best per player, rank, players,
// the top in arrival order on ties, buckets, the schema at start, and racing writers.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <thread>

#include "BackendRig.h"

namespace {

using ScoresTest::BackendPlace;

// Runs the same checks of a score store against each back-end named at the end of the file, so
// both must give the same answers. Each test gets its own place for a database, opens a store on
// it, submits scores and compares the outcomes with expected ranks and counts. Two of the tests
// also run SQL directly on the database, to set up a schema state that the store must then accept
// or refuse. A back-end that gives a reason to skip has its tests skipped before their bodies run.
class StoreTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (!place.Skip().empty()) GTEST_SKIP() << place.Skip();
    }
    BackendPlace place{GetParam()};
};

// The SQL of the migration test spells out this day and mode as 20000 and 1, so change them
// together.
constexpr int64_t kDay = 20000;
constexpr int kMode = 1;

TEST_P(StoreTest, KeepsEachPlayersBestAndRanksAgainstTheDay) {
    auto store = place.Open();
    ASSERT_TRUE(store);
    struct Step {
        const char* player;
        const char* name;
        int64_t score;
        // Rank is one more than the number of players with a strictly higher score, and below
        // counts the strictly lower ones; tied players are in neither.
        int64_t best, rank, players, below;
    };
    // The steps build on one another, so their order matters. At the last one 5001 and 150 are
    // better than 129 and the two 100s are worse: rank 3, below 2, five players.
    const Step steps[] = {
        {"player-a", "Ana", 100, 100, 1, 1, 0},
        {"player-b", "Bo", 50, 50, 2, 2, 0},
        {"player-c", "Cy", 100, 100, 1, 3, 1},    // a tie is no one better
        {"player-b", "Bo two", 30, 50, 3, 3, 0},  // worse: the kept score (and its name) stay
        {"player-b", "Bob", 150, 150, 1, 3, 2},   // better: raised, one player still
        {"player-a", "Ana", 100, 100, 2, 3, 0},   // the same again changes nothing
        {"player-d", "Di", 5000, 5000, 1, 4, 3},  // blocks of scores far apart
        {"player-d", "Di", 5001, 5001, 1, 4, 3},
        {"player-e", "Ed", 129, 129, 3, 5, 2},    // in a block of its own, between
    };
    for (const Step& s : steps) {
        // The checks in the loop share their lines between steps, so a failure needs this to tell
        // which step it was.
        SCOPED_TRACE(std::string(s.player) + " " + std::to_string(s.score));
        const Scores::SubmitOutcome o = store->Submit(kDay, kMode, s.player, s.name, s.score);
        EXPECT_EQ(o.best, s.best);
        EXPECT_EQ(o.rank, s.rank);
        EXPECT_EQ(o.players, s.players);
        EXPECT_EQ(o.below, s.below);
    }

    // Cy is tied with Ana at 100 behind three better scores, so the rank is 4 although the top
    // four has no room for Cy. Ana's repeated 100 must not renew her arrival, or Cy would take
    // fourth place.
    const Scores::Standing s = store->Read(kDay, kMode, 4, "player-c");
    EXPECT_EQ(s.players, 5);
    ASSERT_EQ(s.top.size(), 4u);
    EXPECT_EQ(s.top[0].name, "Di");
    EXPECT_EQ(s.top[1].name, "Bob");
    EXPECT_EQ(s.top[1].score, 150);
    EXPECT_EQ(s.top[2].name, "Ed");
    EXPECT_EQ(s.top[3].name, "Ana");  // Ana's 100 came before Cy's
    EXPECT_EQ(s.rank, 4);
    ASSERT_EQ(s.buckets.size(), size_t(Scores::kBucketCount));
    EXPECT_EQ(s.buckets[0].from, 0);
    // The 5002 values from 0 to 5001 need a width of 501, rounded up, so the last bucket runs from
    // 4509 to 5009.
    EXPECT_EQ(s.buckets[9].to, 5009);  // ten buckets of 501 cover 0..5001
    EXPECT_EQ(s.buckets[0].count, 4);  // 100 twice, 129, 150
    EXPECT_EQ(s.buckets[9].count, 1);  // 5001
    EXPECT_EQ(store->RankOf(kDay, kMode, "player-e"), 3);
    EXPECT_FALSE(store->RankOf(kDay, kMode, "player-unknown"));

    EXPECT_FALSE(store->Read(kDay, kMode, 10, "player-unknown").rank);
    // The same player on the next day, then in the next mode: neither may see this day's scores.
    for (const auto& [day, mode] : {std::pair{kDay + 1, kMode}, std::pair{kDay, kMode + 1}}) {
        const Scores::Standing other = store->Read(day, mode, 10, "player-a");
        EXPECT_EQ(other.players, 0);
        EXPECT_TRUE(other.top.empty());
        EXPECT_TRUE(other.buckets.empty());
        EXPECT_FALSE(other.rank);
    }
}

TEST_P(StoreTest, SchemaIsMadeOnceKeptOnReopenAndANewerOneRefused) {
    {
        auto store = place.Open();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->SchemaVersion(), Scores::kSchemaVersion);
        store->Submit(kDay, kMode, "player-a", "Ana", 70);
    }
    {
        // The first store went out of scope above, so this rank can only come from what was kept
        // in the database.
        auto again = place.Open();
        ASSERT_TRUE(again);
        EXPECT_EQ(again->SchemaVersion(), Scores::kSchemaVersion);
        EXPECT_EQ(again->Read(kDay, kMode, 10, "player-a").rank, 1);
    }
    place.Exec("UPDATE schema_info SET version = 99");
    std::string error;
    EXPECT_FALSE(Scores::OpenStore(place.Where(), 1, error));
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
}

TEST_P(StoreTest, AVersionOneDatabaseIsMigratedWithItsScores) {
    // The first schema, as the first servers wrote it, with three players of one day.
    place.Exec(
        "CREATE TABLE schema_info (version INTEGER NOT NULL);"
        "INSERT INTO schema_info (version) VALUES (1);"
        "CREATE TABLE scores (day INTEGER NOT NULL, mode INTEGER NOT NULL, player TEXT NOT NULL, name TEXT NOT NULL,"
        " score BIGINT NOT NULL, at_us BIGINT NOT NULL, PRIMARY KEY (day, mode, player));"
        "CREATE INDEX scores_top ON scores (day, mode, score DESC, at_us);"
        "CREATE TABLE score_counts (day INTEGER NOT NULL, mode INTEGER NOT NULL, score BIGINT NOT NULL,"
        " n BIGINT NOT NULL, PRIMARY KEY (day, mode, score));"
        "INSERT INTO scores VALUES (20000, 1, 'old-player-a', 'A', 900, 1), (20000, 1, 'old-player-b', 'B', 40, 2),"
        " (20000, 1, 'old-player-c', 'C', 300, 3);"
        "INSERT INTO score_counts VALUES (20000, 1, 900, 1), (20000, 1, 40, 1), (20000, 1, 300, 1);");
    auto store = place.Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->SchemaVersion(), Scores::kSchemaVersion);
    EXPECT_EQ(store->RankOf(kDay, kMode, "old-player-c"), 2);
    EXPECT_EQ(store->RankOf(kDay, kMode, "old-player-b"), 3);
    // 301 falls just above the migrated 300: only 900 is better, while 300 and 40 are below.
    const Scores::SubmitOutcome o = store->Submit(kDay, kMode, "new-player", "N", 301);
    EXPECT_EQ(o.rank, 2);
    EXPECT_EQ(o.players, 4);
    EXPECT_EQ(o.below, 2);
    EXPECT_EQ(store->Read(kDay, kMode, 10, "").players, 4);
    // A migrated player who raises the score leaves shard 0's count behind correctly.
    const Scores::SubmitOutcome raised = store->Submit(kDay, kMode, "old-player-b", "B", 1000);
    EXPECT_EQ(raised.rank, 1);
    EXPECT_EQ(raised.players, 4);
    EXPECT_EQ(store->RankOf(kDay, kMode, "old-player-a"), 2);
}

TEST_P(StoreTest, RacingWritersLeaveOneRowPerPlayerAndTrueCounts) {
    auto store = place.Open(6);
    ASSERT_TRUE(store);
    constexpr int kPlayers = 12;
    constexpr int kThreads = 6;
    constexpr int kEach = 40;
    // One map per thread, all made before the threads start, so each thread writes its own without
    // a lock.
    std::vector<std::map<int, int64_t>> bestSeen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Fixed seeds make each thread submit the same scores on every run; only the
            // interleaving varies.
            std::mt19937 rng(uint32_t(t + 1));
            for (int i = 0; i < kEach; ++i) {
                const int p = int(rng() % kPlayers);
                const int64_t score = int64_t(rng() % 500);
                store->Submit(kDay, kMode, "racer-" + std::to_string(p), "R", score);
                // A player's first score creates the entry at 0, which is harmless as scores run
                // from 0 to 499.
                auto& b = bestSeen[size_t(t)][p];
                b = std::max(b, score);
            }
        });
    for (auto& t : threads) t.join();
    std::map<int, int64_t> best;
    for (const auto& seen : bestSeen)
        for (const auto& [p, s] : seen) best[p] = std::max(best[p], s);

    // The limit of 100 is above the 12 possible players, so a duplicate row would show in the size
    // of the top.
    const Scores::Standing s = store->Read(kDay, kMode, 100, "");
    EXPECT_EQ(s.players, int64_t(best.size()));
    ASSERT_EQ(s.top.size(), best.size());
    for (const auto& [p, score] : best) {
        int64_t better = 0;
        // Only strictly higher scores count, so bests of 400, 300 and 300 rank 1, 2 and 2.
        for (const auto& [q, other] : best) better += other > score ? 1 : 0;
        EXPECT_EQ(store->Read(kDay, kMode, 1, "racer-" + std::to_string(p)).rank, better + 1) << "racer " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, testing::Values("sqlite", "postgresql"), ScoresTest::BackendName);

}  // namespace
