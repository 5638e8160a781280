// The statistics file "statsdata.txt": a new player's record, games added up,
// values out of range read back into range, and a damaged file kept aside.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "framework/serialization/GamePersisters.h"
#include "game/blocks/StatisticsPersister.h"
#include "platform/Files.h"
#include "platform/World.h"
#include "support/LogCapture.h"
#include "support/PersistenceRig.h"
#include "support/TempFolder.h"

using namespace Fernwick::Blocks;
using Quillon::Serialization::GamePersisters;
using TestSupport::ListFolder;
using TestSupport::LogCapture;
using TestSupport::ReadText;
using TestSupport::TempFolder;
using TestSupport::WriteText;

namespace {

// The tests compare the file's whole text with this, so the order of the keys and the lack of
// spaces count as much as the zeros.
const std::string kZero = R"({"games":0,"totalScore":0,"best":0,"lines":0,"continues":0,"longestSeconds":0})";
// Five records, one for each of modes 0 to 4.
const std::string kNewPlayer = R"({"modes":[)" + kZero + "," + kZero + "," + kZero + "," + kZero + "," + kZero + "]}";

class StatisticsFileTest : public ::testing::Test, protected TestSupport::PersistenceRig {
protected:
    // StartWith hands back a tuple with one pointer, which tie unpacks into the field. The
    // statistics file is read during this call, so a test that needs an older file on disk writes
    // it first.
    StatisticsPersister* Start() {
        std::tie(persister) = StartWith<StatisticsPersister>();
        return persister;
    }
    std::string Path() const { return tmp / StatisticsPersister::kFileName; }

    StatisticsPersister* persister = nullptr;
};

}  // namespace

// Sums: 120 + 31 + 0 = 151 over 3 games gives a mean of 50. With no game played the mean is 0
// rather than a division by zero.
TEST(ModeStatistics, GamesAddUpAndSumsStopAtTheLargestValue) {
    ModeStatistics s;
    EXPECT_EQ(s.MeanScore(), 0);
    // A game is given as score, lines, continues and seconds.
    s.Add({120, 4, 1, 95});
    s.Add({31, 0, 0, 40});
    s.Add({0, 0, 0, 3});
    EXPECT_EQ(s.games, 3);
    EXPECT_EQ(s.totalScore, 151);
    EXPECT_EQ(s.MeanScore(), 50);  // rounded down
    EXPECT_EQ(s.best, 120);
    EXPECT_EQ(s.lines, 4);
    EXPECT_EQ(s.continues, 1);
    EXPECT_EQ(s.longestSeconds, 95);

    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    // Only 5 below the limit, so adding 100 would overflow; the sum has to stop at kMax instead.
    s.totalScore = kMax - 5;
    s.Add({100, -7, 0, -1});  // negative parts add nothing
    EXPECT_EQ(s.totalScore, kMax);
    EXPECT_EQ(s.lines, 4);
    EXPECT_EQ(s.longestSeconds, 95);
}

TEST_F(StatisticsFileTest, NewPlayerGetsZerosForEveryModeAndGamesReachTheFileAtSaveAll) {
    StatisticsPersister* p = Start();
    EXPECT_EQ(ReadText(Path()), kNewPlayer);
    p->RecordGame(4, {70, 3, 1, 61});
    p->RecordGame(4, {30, 1, 0, 20});
    EXPECT_EQ(ReadText(Path()), kNewPlayer) << "memory only until SaveAll";
    ASSERT_TRUE(system->SaveAll());

    // A second world over the same Files object shows what really reached the disk. The persister
    // is attached to the child before InitSystem runs on the parent, as that call loads it.
    Platform::World again;
    again.GetServices().files = &files;
    Platform::SceneObject* root = again.CreateObject("persistence");
    auto* reread = root->AddChild("statistics")->AddComponent<StatisticsPersister>();
    root->AddComponent<GamePersisters>()->InitSystem();
    // Both games count: 70 + 30 = 100 and 3 + 1 = 4 lines, while best and longest keep the larger
    // value, 70 and 61.
    const ModeStatistics bricks = reread->Of(4);
    EXPECT_EQ(bricks.games, 2);
    EXPECT_EQ(bricks.totalScore, 100);
    EXPECT_EQ(bricks.MeanScore(), 50);
    EXPECT_EQ(bricks.best, 70);
    EXPECT_EQ(bricks.lines, 4);
    EXPECT_EQ(bricks.continues, 1);
    EXPECT_EQ(bricks.longestSeconds, 61);
    EXPECT_EQ(reread->Of(0), ModeStatistics{});

    LogCapture log;
    // Modes run from 0 to 4, so 5 and -1 lie just outside on either side. Each logs one error and
    // records nothing.
    reread->RecordGame(5, {1, 0, 0, 0});
    reread->RecordGame(-1, {1, 0, 0, 0});
    EXPECT_EQ(log.Errors(), 2);
    EXPECT_EQ(reread->Of(5), ModeStatistics{});
}

TEST_F(StatisticsFileTest, ValuesOutOfRangeAreReadBackIntoRange) {
    // In the first record a negative number of games clears the rest too, even the best of 9. In
    // the second, best 80 is cut to the total of 50 and continues 9 to the 2 games played.
    WriteText(Path(), R"({"modes":[{"games":-3,"totalScore":-10,"best":9,"lines":-1,"continues":5,"longestSeconds":-2},)"
                      R"({"games":2,"totalScore":50,"best":80,"lines":7,"continues":9,"longestSeconds":30}]})");
    LogCapture log;
    StatisticsPersister* p = Start();
    EXPECT_TRUE(log.HasPart("out of range"));
    EXPECT_EQ(p->Of(0), ModeStatistics{});
    EXPECT_EQ(p->Of(1), (ModeStatistics{2, 50, 50, 7, 2, 30}));
    EXPECT_EQ(p->Data().modes.size(), 5u) << "a short list grows to one entry per mode";
}

TEST_F(StatisticsFileTest, ADamagedFileIsKeptAsideAndAFreshOneWritten) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The last number is 2 to the power of 64, one more than an unsigned 64-bit integer can hold.
    for (const Case& c : {Case{"not JSON", "{\"modes\":[{"}, Case{"a list at the top", "[1,2]"},
                          Case{"a count of the wrong type", R"({"modes":[{"games":"many"}]})"},
                          Case{"a count beyond 64 bits", R"({"modes":[{"games":18446744073709551616}]})"}}) {
        SCOPED_TRACE(c.what);
        // A new folder per case keeps the listing below exact. The world borrows `own` by pointer,
        // so `own` is declared first and outlives it.
        TempFolder folder;
        Platform::Files own{folder.Path()};
        Platform::World w;
        w.GetServices().files = &own;
        WriteText(folder / StatisticsPersister::kFileName, c.bytes);
        LogCapture log;
        Platform::SceneObject* root = w.CreateObject("persistence");
        auto* p = root->AddChild("statistics")->AddComponent<StatisticsPersister>();
        root->AddComponent<GamePersisters>()->InitSystem();
        EXPECT_EQ(ReadText(folder / "statsdata.txt.bad"), c.bytes);
        EXPECT_EQ(ReadText(folder / StatisticsPersister::kFileName), kNewPlayer);
        EXPECT_EQ(ListFolder(folder.Path()), "statsdata.txt statsdata.txt.bad");
        EXPECT_TRUE(log.HasPart("statsdata.txt.bad"));
        EXPECT_EQ(p->Of(0).games, 0);
    }
}
