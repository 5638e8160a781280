// Every record file of the game, as the game starts its persistence: a file our game
// wrote loads as it is; a misspelt key at any level (D37), or nesting deeper than any
// record (D3), sets the file aside as a rescue copy with an error logged, never a
// record of defaults silently written back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crosspromo/CrossPromoPersister.h"
#include "framework/serialization/SettingsPersister.h"
#include "game/blocks/BlocksPersister.h"
#include "game/blocks/DailyPersister.h"
#include "game/blocks/StatisticsPersister.h"
#include "rategame/RatePersister.h"
#include "support/LogCapture.h"
#include "support/PersistenceRig.h"

using namespace Fernwick::Blocks;
using TestSupport::ListFolder;
using TestSupport::LogCapture;
using TestSupport::ReadText;
using TestSupport::WriteText;

namespace {

struct RecordFile {
    const char* name;
    std::string written;  // as the game writes it
};

const std::vector<RecordFile>& RecordFiles() {
    static const std::vector<RecordFile> files = {
        {"blocksdata.txt", R"({"high":[5,0,0,0,0],"sfx":true,"bgm":false,"needTutorial":[false,true,true,true,true]})"},
        {"statsdata.txt",
         R"({"modes":[{"games":1,"totalScore":5,"best":5,"lines":1,"continues":0,"longestSeconds":30}]})"},
        {"daily.json", R"({"lastDay":19000,"streak":2,"modes":[{"day":19000,"best":40}]})"},
        {"ratedata.txt", R"({"m_stopRateGame":false,"m_counter":2})"},
        {"crosspromo.txt", R"({"banners":[{"img":"http://x/a.png","url":"https://y"}],"popups":[]})"},
        {"settings.json", R"({"sfx":false,"bgm":true,"analytics":false,"lang":"fr"})"},
    };
    return files;
}

// Starts the persistence on a folder holding only this file.
void StartOn(TestSupport::PersistenceRig& rig) {
    rig.StartWith<BlocksPersister, StatisticsPersister, DailyPersister, RateGameSystem::RatePersister,
                  CrossPromo::CrossPromoPersister, Quillon::Serialization::SettingsPersister>();
}

// Each key of the text with one letter changed ("high" -> "hagh").
std::vector<std::string> KeyFlips(const std::string& text) {
    std::vector<std::string> out;
    for (size_t at = text.find("\":"); at != std::string::npos; at = text.find("\":", at + 1)) {
        const size_t open = text.rfind('"', at - 1);
        std::string flipped = text;
        char& c = flipped[open + 2 <= at ? open + 2 : open + 1];
        c = c == 'a' ? 'e' : 'a';
        out.push_back(flipped);
    }
    return out;
}

}  // namespace

TEST(Records, WhatTheGameWroteLoadsAsItIs) {
    for (const RecordFile& f : RecordFiles()) {
        SCOPED_TRACE(f.name);
        TestSupport::PersistenceRig rig;
        WriteText(rig.tmp / f.name, f.written);
        LogCapture log;
        StartOn(rig);
        EXPECT_EQ(log.Errors(), 0);
        EXPECT_EQ(ListFolder(rig.tmp.Path()).find(".bad"), std::string::npos) << ListFolder(rig.tmp.Path());
    }
}

TEST(Records, AMisspeltKeyOrADeepRecordIsSetAsideNeverReadAsDefaults) {
    for (const RecordFile& f : RecordFiles()) {
        std::vector<std::string> damaged = KeyFlips(f.written);
        ASSERT_GE(damaged.size(), 1u) << f.name;
        // About 180 KB, deep enough to overflow a recursive copy, under the read cap.
        damaged.push_back("{\"x\":" + std::string(90000, '[') + std::string(90000, ']') + "}");
        for (const std::string& bytes : damaged) {
            SCOPED_TRACE(std::string(f.name) + ": " + bytes.substr(0, 120));
            TestSupport::PersistenceRig rig;
            WriteText(rig.tmp / f.name, bytes);
            LogCapture log;
            StartOn(rig);
            EXPECT_EQ(ReadText(rig.tmp / (std::string(f.name) + ".bad")), bytes);
            EXPECT_TRUE(log.HasPart(std::string(f.name) + " is unreadable")) << "set aside without a word";
            EXPECT_GE(log.Errors(), 1);
        }
    }
}

// Two runs on one folder without the lock (a file system with no locks, a tool):
// each save folds in what the other wrote since, so no best or game is lost.
TEST(Records, ARecordChangedUnderUsIsMergedNeverOverwrittenByALowerBest) {
    TestSupport::PersistenceRig a;
    Platform::Files sameFolder{a.tmp.Path()};
    TestSupport::PersistenceRig b;
    b.world.GetServices().files = &sameFolder;
    const auto [blocksA, statsA] = a.StartWith<BlocksPersister, StatisticsPersister>();
    const auto [blocksB, statsB] = b.StartWith<BlocksPersister, StatisticsPersister>();

    blocksB->SetGameIndex(1);
    blocksB->SetHighScore(500);
    blocksB->SetNeedTutorial(false);
    statsB->RecordGame(1, {500, 12, 0, 60});
    statsB->RecordGame(1, {20, 1, 1, 10});
    LogCapture log;
    ASSERT_TRUE(b.system->SaveAll());
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0) << "nothing changed under b";

    blocksA->SetGameIndex(0);
    blocksA->SetHighScore(300);
    blocksA->SetGameIndex(1);
    blocksA->SetHighScore(100);  // lower than b's best of that mode
    statsA->RecordGame(1, {100, 3, 0, 90});
    ASSERT_TRUE(a.system->SaveAll());
    EXPECT_TRUE(log.HasPart("changed by another program"));

    EXPECT_EQ(ReadText(a.tmp / "blocksdata.txt"),
              R"({"high":[300,500,0,0,0],"sfx":true,"bgm":true,"needTutorial":[true,false,true,true,true]})");
    EXPECT_EQ(blocksA->HighScore(), 500);  // the game shows the merged best too
    const ModeStatistics merged = statsA->Of(1);
    EXPECT_EQ(merged.games, 3);
    EXPECT_EQ(merged.totalScore, 620);
    EXPECT_EQ(merged.best, 500);
    EXPECT_EQ(merged.lines, 16);
    EXPECT_EQ(merged.longestSeconds, 90);

    // b saves again: a's games and best come back into b, none counted twice.
    ASSERT_TRUE(b.system->SaveAll());
    EXPECT_EQ(statsB->Of(1).games, 3);
    blocksB->SetGameIndex(0);
    EXPECT_EQ(blocksB->HighScore(), 300);
    EXPECT_EQ(ListFolder(a.tmp.Path()), "blocksdata.txt statsdata.txt");
}

TEST(Records, ADailyRecordChangedUnderUsKeepsTheHigherBestOfTheDay) {
    TestSupport::PersistenceRig a;
    Platform::Files sameFolder{a.tmp.Path()};
    TestSupport::PersistenceRig b;
    b.world.GetServices().files = &sameFolder;
    const auto [dailyA] = a.StartWith<DailyPersister>();
    const auto [dailyB] = b.StartWith<DailyPersister>();
    constexpr int64_t kDay = 19000;
    dailyB->RecordGame(kDay, 2, 800);
    dailyB->RecordGame(kDay, 3, 50);
    ASSERT_TRUE(b.system->SaveAll());
    dailyA->RecordGame(kDay, 2, 300);  // lower than b's best of that day
    dailyA->RecordGame(kDay, 3, 90);
    ASSERT_TRUE(a.system->SaveAll());
    EXPECT_EQ(DailyBest(dailyA->Data(), kDay, 2), 800);
    EXPECT_EQ(DailyBest(dailyA->Data(), kDay, 3), 90);
    EXPECT_EQ(dailyA->Data().streak, 1);
    EXPECT_NE(ReadText(a.tmp / "daily.json").find(R"({"day":19000,"best":800})"), std::string::npos)
        << ReadText(a.tmp / "daily.json");
}

// The switches moved into one record: a player of an earlier version keeps every
// one, read from the old files once; the save file still carries the sound switches.
TEST(Records, TheSwitchesOfEarlierVersionsAreReadOnceIntoTheSettings) {
    using Quillon::Serialization::SettingsPersister;
    TestSupport::PersistenceRig rig;
    const std::string save = R"({"high":[40,0,0,0,0],"sfx":false,"bgm":true,"needTutorial":[false,true,true,true,true]})";
    WriteText(rig.tmp / "blocksdata.txt", save);
    WriteText(rig.tmp / SettingsPersister::kOldLocaleFile, R"({"lang":"de"})");
    WriteText(rig.tmp / SettingsPersister::kOldAnalyticsFile, R"({"enabled":false})");
    LogCapture log;
    {
        const auto [blocks, settings] = rig.StartWith<BlocksPersister, SettingsPersister>();
        EXPECT_FALSE(settings->SfxOn());
        EXPECT_TRUE(settings->BgmOn());
        EXPECT_FALSE(settings->AnalyticsOn());
        EXPECT_EQ(settings->Lang(), "de");
    }
    EXPECT_EQ(ReadText(rig.tmp / SettingsPersister::kFileName), R"({"sfx":false,"bgm":true,"analytics":false,"lang":"de"})");
    EXPECT_EQ(ReadText(rig.tmp / "blocksdata.txt"), save);
    EXPECT_EQ(ReadText(rig.tmp / SettingsPersister::kOldLocaleFile), R"({"lang":"de"})");  // left as it was
    EXPECT_EQ(log.Errors(), 0);

    // Once only: the old files no longer count, the settings record does.
    WriteText(rig.tmp / SettingsPersister::kOldLocaleFile, R"({"lang":"fr"})");
    const auto [blocks, settings] = rig.StartWith<BlocksPersister, SettingsPersister>();
    EXPECT_EQ(settings->Lang(), "de");
    // A switch is written at once, and the save file's copy follows at its next save.
    ASSERT_TRUE(settings->SetBgmOn(false));
    EXPECT_NE(ReadText(rig.tmp / SettingsPersister::kFileName).find(R"("bgm":false)"), std::string::npos);
    ASSERT_TRUE(rig.system->SaveAll());
    EXPECT_NE(ReadText(rig.tmp / "blocksdata.txt").find(R"("sfx":false,"bgm":false)"), std::string::npos);
}
