// The daily record file "daily.json": written beside the save file, never touching
// it; read back; a damaged one kept aside and made afresh.
#include <gtest/gtest.h>

#include <string>

#include "framework/serialization/GamePersisters.h"
#include "game/blocks/BlocksPersister.h"
#include "game/blocks/Constants.h"
#include "game/blocks/DailyPersister.h"
#include "game/blocks/rules/Daily.h"
#include "platform/Files.h"
#include "platform/World.h"
#include "support/LogCapture.h"
#include "support/PersistenceRig.h"
#include "support/TempFolder.h"

using namespace Fernwick::Blocks;
using Quillon::Serialization::GamePersisters;
using TestSupport::ReadText;
using TestSupport::TempFolder;
using TestSupport::WriteText;

namespace {

// Compared with the file byte for byte, so key order and the lack of spaces count. A lastDay of -1
// stands for no day played yet.
const std::string kFresh = R"({"lastDay":-1,"streak":0,"modes":[]})";

class DailyFileTest : public ::testing::Test, protected TestSupport::PersistenceRig {
protected:
    // Sets both pointers anew on each call, so a test may start more than once. A file that the
    // start should find must be written before this.
    void Start() { std::tie(blocks, daily) = StartWith<BlocksPersister, DailyPersister>(); }

    BlocksPersister* blocks = nullptr;
    DailyPersister* daily = nullptr;
};

}  // namespace

TEST_F(DailyFileTest, ADailyGameIsKeptInItsOwnFileAndLeavesTheBestAlone) {
    Start();
    EXPECT_EQ(ReadText(tmp / DailyPersister::kFileName), kFresh);
    // Taken before the mode changes and the game is recorded, so the later comparison covers both
    // steps.
    const std::string save = ReadText(tmp / Constants::SavedFileName);
    const int64_t day = DayNumber({2026, 12, 25});
    blocks->SetGameIndex(4);
    EXPECT_TRUE(daily->RecordGame(day, 4, 120));
    ASSERT_TRUE(system->SaveAll());
    EXPECT_EQ(ReadText(tmp / Constants::SavedFileName), save);
    EXPECT_EQ(blocks->HighScore(), 0);
    // Recording mode 4 in an empty list fills places 0 to 3 with unplayed entries, day -1 and best
    // 0. 20812 is 2026-12-25 counted in days from 1970-01-01.
    EXPECT_EQ(ReadText(tmp / DailyPersister::kFileName),
              R"({"lastDay":20812,"streak":1,"modes":[{"day":-1,"best":0},{"day":-1,"best":0},)"
              R"({"day":-1,"best":0},{"day":-1,"best":0},{"day":20812,"best":120}]})");

    // The next run reads it back and the next day continues the streak.
    Platform::World again;
    // A second world on the same files: what it knows of the game can only come from disk.
    again.GetServices().files = &files;
    Platform::SceneObject* root = again.CreateObject("persistence");
    auto* sys = root->AddComponent<GamePersisters>();
    auto* d = root->AddChild("daily")->AddComponent<DailyPersister>();
    sys->InitSystem();
    EXPECT_EQ(DailyBest(d->Data(), day, 4), 120);
    // Another mode on the following day: the streak is shared by the modes, so 1 becomes 2.
    d->RecordGame(day + 1, 0, 3);
    EXPECT_EQ(d->Data().streak, 2);
}

TEST_F(DailyFileTest, ADamagedFileIsKeptAsideAndMadeAfresh) {
    // Not JSON at all, text where a number belongs, a fraction where a whole number belongs, and a
    // file cut short.
    for (const std::string& bytes : {std::string("not json"), std::string(R"({"streak":"many"})"),
                                     std::string(R"({"modes":[{"best":1.5}]})"), std::string("{\"lastDay\":")}) {
        SCOPED_TRACE(bytes);
        TempFolder folder;
        // A folder for each case, so a .bad file from the round before can't satisfy the checks.
        files.SetDataFolder(folder.Path());
        WriteText(folder / DailyPersister::kFileName, bytes);
        TestSupport::LogCapture log;
        Start();
        EXPECT_EQ(ReadText(folder / "daily.json.bad"), bytes);
        EXPECT_EQ(ReadText(folder / DailyPersister::kFileName), kFresh);
        EXPECT_EQ(daily->Data().streak, 0);
    }
}

TEST_F(DailyFileTest, NumbersNoGameWritesAreReadBackInRange) {
    // Well-formed JSON with the right types, so only the values are off: -7 is read as -1, -2 and
    // -5 as 0.
    WriteText(tmp / DailyPersister::kFileName, R"({"lastDay":-7,"streak":-2,"modes":[{"day":20812,"best":-5}]})");
    Start();
    EXPECT_EQ(daily->Data().streak, 0);
    EXPECT_EQ(daily->Data().lastDay, -1);
    // A file made afresh would have no modes, so an entry here shows the written one was kept. It
    // also guards the index below.
    ASSERT_FALSE(daily->Data().modes.empty());
    EXPECT_EQ(daily->Data().modes[0].best, 0) << "a negative best is shown as none";
}
