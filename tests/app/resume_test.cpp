// A game in progress survives the process: the real executable, headless, plays a
// seeded game with its bot; a run stopped at a chosen moment (a piece in the air,
// lines breaking, bricks falling, the continue on offer) keeps the game, and a new
// process entering the mode resumes it and plays on to the very end the
// uninterrupted game reached. A process killed while it writes never leaves a game
// record or a save file that the next start cannot read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/RunProgram.h"
#include "support/Spawn.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;
using TestSupport::ReadText;
using TestSupport::TempFolder;

constexpr const char* kTutorialsDone =
    R"({"high":[0,0,0,0,0],"sfx":true,"bgm":true,"needTutorial":[false,false,false,false,false]})";

std::string Q(const std::string& path) { return "'" + path + "'"; }

json ReadJson(const std::string& path) { return json::parse(ReadText(path), nullptr, false); }

// A data folder of a player who has done the tutorials.
std::string NewPlayer(TempFolder& tmp, const std::string& name) {
    const std::string dir = tmp / name;
    std::filesystem::create_directories(dir);
    TestSupport::WriteText(dir + "/blocksdata.txt", kTutorialsDone);
    return dir;
}

// A headless run of the bot on `mode`, seed 7; returns the state dump.
json Play(const std::string& mode, const std::string& dataDir, const std::string& dump, const std::string& until) {
    const TestSupport::ProgramRun r = TestSupport::RunProgram(
        "tessalune", "--headless --seed 7 --autoplay --scene " + mode + " " + until + " --data-dir " + Q(dataDir) +
                         " --dump-state " + Q(dump));
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
    return ReadJson(dump);
}

enum class Moment { Drag, Clear, Fall, Offer };

const char* Name(Moment m) {
    switch (m) {
        case Moment::Drag: return "a piece in the air";
        case Moment::Clear: return "lines breaking";
        case Moment::Fall: return "bricks falling";
        case Moment::Offer: return "the continue on offer";
    }
    return "";
}

// The stopped run's dump shows that moment.
bool Shows(const json& s, Moment m) {
    switch (m) {
        case Moment::Drag:
            for (const json& piece : s["tray"])
                if (piece["dragging"] == true) return true;
            return false;
        case Moment::Clear: return s["breaking"] == true;
        case Moment::Fall: return s["well"].is_object() && s["inputBlocked"] == true && s["gameOver"] == false;
        case Moment::Offer: return s["screens"]["continue"] == true;
    }
    return false;
}

struct Stop {
    int frame;
    Moment moment;
};

struct ModeStops {
    const char* mode;
    std::vector<Stop> stops;
};

// Frames of the seed-7 bot game at which each moment is on screen (the test checks
// that it is: a change to what the seed plays shows up here first).
const ModeStops kStops[] = {
    {"FlowerBlocks", {{40, Moment::Drag}, {265, Moment::Clear}, {688, Moment::Offer}}},
    {"Hexa", {{58, Moment::Drag}, {589, Moment::Offer}}},
    {"Glitter", {{139, Moment::Drag}, {346, Moment::Clear}, {544, Moment::Offer}}},
    {"FlowerHexa", {{40, Moment::Drag}, {499, Moment::Offer}}},
    {"BricksFall", {{58, Moment::Fall}, {1165, Moment::Offer}}},
};

// What the end of a game shows and keeps: every key but the frame and the texts.
const char* kEndKeys[] = {"score", "best", "board", "tray", "well", "bricks", "rotations", "moves", "gameOver", "screens"};

TEST(Resume, AGameStoppedAtAnyMomentResumesInANewProcessAndEndsAsTheUninterruptedOne) {
    for (const ModeStops& m : kStops) {
        SCOPED_TRACE(m.mode);
        TempFolder tmp;
        const json whole = Play(m.mode, NewPlayer(tmp, "whole"), tmp / "whole.json", "--frames 20000 --stop-at-end");
        ASSERT_TRUE(whole.is_object());
        ASSERT_EQ(whole["screens"]["end"], true) << "the uninterrupted game was to reach its end";
        ASSERT_GT(whole["moves"]["moves"].size(), 10u);
        for (const Stop& stop : m.stops) {
            SCOPED_TRACE(std::string("stopped at frame ") + std::to_string(stop.frame) + ", " + Name(stop.moment));
            const std::string data = NewPlayer(tmp, "stop" + std::to_string(stop.frame));
            const json stopped = Play(m.mode, data, tmp / "stopped.json", "--frames " + std::to_string(stop.frame));
            ASSERT_TRUE(Shows(stopped, stop.moment)) << stopped.dump();
            const json kept = ReadJson(data + "/game.json");
            ASSERT_TRUE(kept.is_object() && kept["games"].size() == 1u) << ReadText(data + "/game.json");

            const json resumed = Play(m.mode, data, tmp / "resumed.json", "--frames 20000 --stop-at-end");
            ASSERT_TRUE(resumed.is_object());
            EXPECT_EQ(resumed["resumed"], true);
            for (const char* key : kEndKeys) EXPECT_EQ(resumed[key], whole[key]) << key;
            // An ended game is not kept.
            EXPECT_TRUE(ReadJson(data + "/game.json")["games"].empty());
        }
    }
}

// The moment a game resumes, the player sees it as it was and can start over.
TEST(Resume, AResumedGameShowsItsStateAndItsNewGameChoiceAndStartsOverOnIt) {
    TempFolder tmp;
    const std::string data = NewPlayer(tmp, "data");
    const json stopped = Play("FlowerBlocks", data, tmp / "stopped.json", "--frames 400");
    ASSERT_GT(stopped["score"].get<int>(), 0);
    // Without the bot: what the resumed game shows before any move.
    const TestSupport::ProgramRun look = TestSupport::RunProgram(
        "tessalune", "--headless --frames 90 --scene FlowerBlocks --data-dir " + Q(data) + " --dump-state " +
                         Q(tmp / "look.json"));
    ASSERT_EQ(look.code, 0) << look.out;
    const json shown = ReadJson(tmp / "look.json");
    EXPECT_EQ(shown["resumed"], true);
    EXPECT_EQ(shown["score"], stopped["score"]);
    EXPECT_EQ(shown["board"], stopped["board"]);
    EXPECT_EQ(shown["moves"], stopped["moves"]);
    EXPECT_EQ(shown["rotations"], stopped["rotations"]);
    bool note = false, button = false;
    for (const json& t : shown["texts"]) note = note || t["id"] == "resume_note";
    for (const json& b : shown["buttons"]) button = button || b["name"] == "new_game";
    EXPECT_TRUE(note) << shown["texts"].dump();
    ASSERT_TRUE(button) << shown["buttons"].dump();

    // A tap on "New game": a fresh game, nothing kept, the left one counted once.
    json at;
    for (const json& b : shown["buttons"])
        if (b["name"] == "new_game") at = b;
    const int x = int(at["x"].get<double>()), y = int(at["y"].get<double>());
    TestSupport::WriteText(tmp / "tap.jsonl", R"({"seed":1,"window":[540,960],"platform":"android"})"
                                                  "\n{\"frame\":90,\"type\":\"down\",\"x\":" + std::to_string(x) +
                                                  ",\"y\":" + std::to_string(y) + "}\n{\"frame\":92,\"type\":\"up\",\"x\":" +
                                                  std::to_string(x) + ",\"y\":" + std::to_string(y) + "}\n");
    const TestSupport::ProgramRun over = TestSupport::RunProgram(
        "tessalune", "--headless --frames 300 --scene FlowerBlocks --replay " + Q(tmp / "tap.jsonl") + " --data-dir " +
                         Q(data) + " --dump-state " + Q(tmp / "over.json"));
    ASSERT_EQ(over.code, 0) << over.out;
    const json fresh = ReadJson(tmp / "over.json");
    EXPECT_EQ(fresh["resumed"], false);
    EXPECT_EQ(fresh["score"], 0);
    EXPECT_TRUE(fresh["moves"]["moves"].empty());
    EXPECT_TRUE(ReadJson(data + "/game.json")["games"].empty());
    EXPECT_EQ(ReadJson(data + "/statsdata.txt")["modes"][0]["games"], 1) << "the game left and resumed counts once";
    EXPECT_EQ(ReadJson(data + "/statsdata.txt")["modes"][0]["totalScore"], stopped["score"]);
}

// A daily game resumes on its day only; a normal game of the same mode is apart.
TEST(Resume, ADailyGameResumesOnItsDayOnly) {
    TempFolder tmp;
    const std::string data = NewPlayer(tmp, "data");
    const json day = Play("Glitter", data, tmp / "day.json", "--frames 400 --daily 2027-01-03");
    ASSERT_GT(day["score"].get<int>(), 0);
    auto look = [&](const std::string& extra) {
        const TestSupport::ProgramRun r = TestSupport::RunProgram(
            "tessalune", "--headless --frames 60 --scene Glitter " + extra + " --data-dir " + Q(data) +
                             " --dump-state " + Q(tmp / "look.json"));
        EXPECT_EQ(r.code, 0) << r.out;
        return ReadJson(tmp / "look.json");
    };
    EXPECT_EQ(look("")["resumed"], false) << "a normal game is not the daily one";
    const json same = look("--daily 2027-01-03");
    EXPECT_EQ(same["resumed"], true);
    EXPECT_EQ(same["moves"], day["moves"]);
    EXPECT_EQ(look("--daily 2027-01-04")["resumed"], false) << "another day deals its own game";
    EXPECT_EQ(look("--daily 2027-01-03")["resumed"], false) << "a day gone by took its kept game with it";
}

// A damaged game record is kept aside (numbered, never over another) and a new game
// starts; the best in the save file is untouched.
TEST(Resume, ADamagedGameRecordIsKeptAsideAndTheGameStartsAfresh) {
    TempFolder tmp;
    const std::string data = NewPlayer(tmp, "data");
    TestSupport::WriteText(data + "/blocksdata.txt",
                           R"({"high":[0,321,0,0,0],"sfx":true,"bgm":true,"needTutorial":[false,false,false,false,false]})");
    const char* damaged[] = {"{\"version\":1,\"games\":[{\"mode\":1,", "{\"version\":1,\"games\":{}}",
                             "{\"version\":1,\"games\":[{\"mode\":\"Hexa\"}]}"};
    for (size_t i = 0; i < std::size(damaged); ++i) {
        SCOPED_TRACE(damaged[i]);
        TestSupport::WriteText(data + "/game.json", damaged[i]);
        const TestSupport::ProgramRun r = TestSupport::RunProgram(
            "tessalune", "--headless --frames 30 --scene Hexa --data-dir " + Q(data) + " --dump-state " + Q(tmp / "s.json"));
        EXPECT_EQ(r.code, 0) << r.out;
        const json s = ReadJson(tmp / "s.json");
        EXPECT_EQ(s["resumed"], false);
        EXPECT_EQ(s["best"], 321);
        EXPECT_TRUE(ReadJson(data + "/game.json").is_object());
        const std::string copy = data + "/game.json.bad" + (i == 0 ? std::string() : "." + std::to_string(i));
        EXPECT_EQ(ReadText(copy), damaged[i]) << "the damaged bytes are kept as " << copy;
    }
}

// SIGKILL at any moment, during the quit's writes too: the next start reads every
// file (nothing is set aside as unreadable) and the best never goes down.
TEST(Resume, AKillDuringTheWriteNeverLeavesAnUnreadableRecordOrLosesTheBest) {
    TempFolder tmp;
    const std::string data = NewPlayer(tmp, "data");
    int best = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TestSupport::Child game("tessalune",
                                {"--headless", "--frames", "100000000", "--seed", std::to_string(round + 1), "--autoplay",
                                 "--scene", round % 2 ? "BricksFall" : "Hexa", "--verbose", "--data-dir", data},
                                tmp / "out.txt");
        ASSERT_TRUE(game.Running());
        for (int i = 0; i < 1500 && ReadText(tmp / "out.txt").find("first frame done") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + 150 * round));
        // The quit's save starts; the kill lands in it, or just after it.
        game.Signal(SIGTERM);
        std::this_thread::sleep_for(std::chrono::microseconds(500 * round));
        game.Signal(SIGKILL);
        game.Wait(std::chrono::seconds(30));

        const json save = ReadJson(data + "/blocksdata.txt");
        ASSERT_TRUE(save.is_object() && save["high"].is_array()) << ReadText(data + "/blocksdata.txt");
        int high = 0;
        for (const json& h : save["high"]) high = std::max(high, h.get<int>());
        EXPECT_GE(high, best) << "the best went down";
        best = high;
        if (std::filesystem::exists(data + "/game.json")) {
            EXPECT_TRUE(ReadJson(data + "/game.json").is_object()) << ReadText(data + "/game.json");
        }
        // The next start sets nothing aside.
        const TestSupport::ProgramRun next =
            TestSupport::RunProgram("tessalune", "--headless --frames 5 --scene Hexa --data-dir " + Q(data));
        EXPECT_EQ(next.code, 0) << next.out;
        EXPECT_EQ(next.out.find("unreadable"), std::string::npos) << next.out;
        for (const auto& entry : std::filesystem::directory_iterator(data))
            EXPECT_EQ(entry.path().filename().string().find(".bad"), std::string::npos) << entry.path();
    }
    EXPECT_GT(best, 0) << "no round scored";
}

}  // namespace
