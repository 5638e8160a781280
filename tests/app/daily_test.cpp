// tessalune --daily: the scene deals the day's pieces, runs no tutorial, keeps its
// scores in daily.json and leaves the normal best alone; bad dates exit with 2.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

using TestSupport::RunGame;

// Parsing throws on malformed or empty text, so a dump that was not written properly ends the test
// there instead of passing as an empty object.
nlohmann::json ReadJson(const std::string& path) { return nlohmann::json::parse(TestSupport::ReadText(path)); }

}  // namespace

TEST(DailyGame, TheSceneDealsTheDaysFirstPiecesWithNoTutorial) {
    TestSupport::TempFolder tmp;
    // A new player: a normal game would open with the tutorial's scripted piece.
    const std::string common = "--headless --frames 60 --scene FlowerBlocks --data-dir '" + tmp.Path() + "' --dump-state '";
    const auto r = RunGame("--daily 2026-12-25 " + common + (tmp / "state.json") + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    std::vector<int> shapes;
    const nlohmann::json state = ReadJson(tmp / "state.json");
    // The shapes are collected in tray order, so the comparison below also fails when the right
    // pieces come in the wrong order.
    for (const auto& piece : state["tray"]) shapes.push_back(piece["shape"].get<int>());
    EXPECT_EQ(shapes, (std::vector<int>{2, 0, 1})) << "the first deal of the rules' table for that day";
    // The tutorial flag is still set for the normal game.
    EXPECT_EQ(ReadJson(tmp / "blocksdata.txt")["needTutorial"][0], true);
}

TEST(DailyGame, BricksFallDropsTheDaysBricksWhateverTheRunsSeed) {
    TestSupport::TempFolder tmp;
    // Each run gets a data folder of its own, named like its dump, so no save carries over from
    // one run to the next. The exit code is checked with EXPECT because ASSERT cannot be used in a
    // lambda that returns a value.
    const auto bricks = [&](const std::string& args, const std::string& name) {
        const auto r = RunGame("--headless --frames 120 --scene BricksFall " + args + " --data-dir '" + (tmp / name) +
                               "' --dump-state '" + (tmp / (name + ".json")) + "'");
        EXPECT_EQ(r.code, 0) << r.out;
        return ReadJson(tmp / (name + ".json"))["bricks"];
    };
    const nlohmann::json day = bricks("--seed 1 --daily 2026-12-25", "a");
    // A dump without bricks would yield null each time, and the equality below would then hold for
    // nothing.
    EXPECT_FALSE(day.empty());
    EXPECT_EQ(bricks("--seed 2 --daily 2026-12-25", "b"), day);
    // Same seed as the first run, so the daily option is the only argument that accounts for the
    // difference.
    EXPECT_NE(bricks("--seed 1", "c"), day);
}

TEST(DailyGame, AFinishedDailyGameGoesToTheDailyRecordNotTheBest) {
    TestSupport::TempFolder tmp;
    // Played yesterday with a streak of 4; a normal best of 5 the daily game beats.
    const std::string save = R"({"high":[0,0,5,0,0],"sfx":true,"bgm":true,"needTutorial":[true,true,false,true,true]})";
    TestSupport::WriteText(tmp / "blocksdata.txt", save);
    // Days are counted from 1970-01-01: 20811 is 2026-12-24, the day before the one played, so the
    // streak goes on from 4 to 5.
    TestSupport::WriteText(tmp / "daily.json", R"({"lastDay":20811,"streak":4,"modes":[]})");
    // The bot plays its first game of that deal to its end screen.
    const auto r = RunGame("--headless --seed 3 --autoplay --frames 6000 --stop-at-end --daily 2026-12-25 --scene Glitter --data-dir '" +
                           tmp.Path() + "' --dump-state '" + (tmp / "state.json") + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    const nlohmann::json state = ReadJson(tmp / "state.json");
    // The 6000 frames are only a ceiling; this tells a finished game from one that ran out of
    // frames.
    ASSERT_EQ(state["screens"]["end"], true) << state.dump();
    // The score must beat the stored 5, or an untouched best would prove nothing.
    EXPECT_GT(state["score"].get<int>(), 5);
    bool streakShown = false;
    for (const auto& t : state["texts"]) streakShown = streakShown || (t["id"] == "daily_streak" && t["text"] == "Days in a row: 5");
    EXPECT_TRUE(streakShown) << state["texts"].dump();

    const nlohmann::json daily = ReadJson(tmp / "daily.json");
    EXPECT_EQ(daily["lastDay"], 20812);
    EXPECT_EQ(daily["streak"], 5);
    // The list was seeded empty, so this entry comes from this run; index 2 is also Glitter's
    // place in "high".
    EXPECT_EQ(daily["modes"][2]["best"], state["score"]);
    // Compared as text, so even a rewrite with the same values in another layout fails.
    EXPECT_EQ(TestSupport::ReadText(tmp / "blocksdata.txt"), save);
}

TEST(DailyGame, ANormalGameShowsNoStreakAndKeepsItsBest) {
    TestSupport::TempFolder tmp;
    // With every best at 0, any score above that is a new record, and no tutorial is pending.
    TestSupport::WriteText(tmp / "blocksdata.txt",
                           R"({"high":[0,0,0,0,0],"sfx":true,"bgm":true,"needTutorial":[false,false,false,false,false]})");
    const auto r = RunGame("--headless --seed 3 --autoplay --frames 6000 --stop-at-end --scene Glitter --data-dir '" + tmp.Path() +
                           "' --dump-state '" + (tmp / "state.json") + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    const nlohmann::json state = ReadJson(tmp / "state.json");
    ASSERT_EQ(state["screens"]["end"], true) << state.dump();
    for (const auto& t : state["texts"]) EXPECT_NE(t["id"], "daily_streak");
    EXPECT_EQ(ReadJson(tmp / "blocksdata.txt")["high"][2], state["score"]);
    EXPECT_EQ(ReadJson(tmp / "daily.json")["streak"], 0);
}

TEST(DailyGame, BadDaysAndALobbyDailyExitWith2) {
    // 2026 is not a leap year, so its February has no 29th; the second is no date at all; the
    // third is a valid day but names no mode to play it in.
    for (const char* args : {"--daily 2026-02-29 --scene Hexa", "--daily yesterday --scene Hexa", "--daily 2026-12-25"}) {
        SCOPED_TRACE(args);
        const auto r = RunGame(std::string("--headless --frames 1 ") + args);
        EXPECT_EQ(r.code, 2);
        // Other bad options exit with 2 as well, so the output has to name this one.
        EXPECT_NE(r.out.find("--daily"), std::string::npos) << r.out;
    }
}
