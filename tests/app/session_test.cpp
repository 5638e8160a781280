// The real executable, headless, end to end: every scene renders, a recorded game
// replays to the same state, the bot plays every block mode through game over,
// continue and restart, the save file carries over to the next run, and bad replay
// files are refused before anything runs.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "support/RunProgram.h"
#include "support/TempFolder.h"
#include "support/EveryMode.h"

namespace {

using nlohmann::json;
using TestSupport::ReadText;
using TestSupport::TempFolder;
using TestSupport::WriteText;

using Result = TestSupport::ProgramRun;
using TestSupport::RunGame;

// Single quotes keep spaces and special characters from the shell; the path itself must not
// contain a single quote.
std::string Q(const std::string& path) { return "'" + path + "'"; }

json ReadJson(const std::string& path) {
    const std::string text = ReadText(path);
    // With exceptions switched off, text that does not parse gives a discarded value instead of a
    // throw, so callers can test it with is_object().
    return json::parse(text, nullptr, false);
}

bool HasErrorLine(const std::string& output) {
    // Matches anywhere in the text, stdout and stderr alike, not just at the start of a line.
    return output.find("error:") != std::string::npos;
}

// Needs a dump with a board. The Lobby and BricksFall dumps have null there, and their branches
// below leave before this is called.
int FilledCells(const json& dump) {
    int n = 0;
    for (const json& c : dump["board"]["cells"]) n += c["filled"].get<bool>() ? 1 : 0;
    return n;
}

// Distinct colours on a coarse grid of the picture: a drawn scene has many.
int DistinctColours(const std::string& png, int& width, int& height) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    // Width and height stay untouched on failure, so callers set them first; a count of 0 then
    // fails the check.
    if (!loaded) return 0;
    // RGBA32 means the bytes lie in the order R, G, B, A on every machine, which the byte indexing
    // below depends on, whatever format the file had.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result is checked, so the first surface is released whether or not the
    // conversion worked.
    SDL_FreeSurface(loaded);
    if (!s) return 0;
    width = s->w;
    height = s->h;
    std::set<uint32_t> colours;
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    // Every third pixel in both directions is enough: 540x960 gives 180 x 320 = 57600 samples.
    for (int y = 0; y < s->h; y += 3)
        for (int x = 0; x < s->w; x += 3) {
            // A row takes pitch bytes, which can be more than width x 4, so rows are stepped by
            // pitch and pixels by 4.
            const uint8_t* p = px + y * s->pitch + x * 4;
            // Packs red, green and blue into one number and leaves alpha out: (1, 2, 3) becomes
            // 0x010203.
            colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    SDL_FreeSurface(s);
    return static_cast<int>(colours.size());
}


// Checks the lines of a recording: the header, then pointer events in frame order
// whose moves come only while pressed; frame times only when `windowed`, one per frame.
void ExpectWellFormedRecording(const std::string& path, uint64_t seed, bool windowed, uint64_t frames) {
    std::istringstream in(ReadText(path));
    std::string line;
    // A failed ASSERT returns from this helper alone; the calling test goes on. This is also why
    // the helper returns void.
    ASSERT_TRUE(std::getline(in, line));
    const json header = json::parse(line, nullptr, false);
    // Compared as JSON values, so the order of keys does not matter, but a missing or extra key
    // fails.
    EXPECT_EQ(header, json::parse(R"({"seed":)" + std::to_string(seed) + R"(,"window":[540,960],"platform":"android"})"));
    bool pressed = false;
    uint64_t lastFrame = 0, times = 0, events = 0;
    while (std::getline(in, line)) {
        const json j = json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        const uint64_t frame = j["frame"].get<uint64_t>();
        // Equal frames are allowed, since several lines may belong to one frame; going back is
        // not.
        EXPECT_GE(frame, lastFrame) << line;
        lastFrame = frame;
        // A line with dt is a frame time, not a pointer event, so it is counted apart and skips
        // the checks on type and position.
        if (j.contains("dt")) {
            // Before it is incremented, times is the number the next frame must have: 150 frames
            // carry 0 to 149 without a gap or a repeat.
            EXPECT_EQ(frame, times) << "one frame time per frame, in order";
            ++times;
            EXPECT_GT(j["dt"].get<double>(), 0.0);
            continue;
        }
        ++events;
        const std::string type = j["type"].get<std::string>();
        const double x = j["x"].get<double>(), y = j["y"].get<double>();
        // A small state machine: down needs a released pointer, move and up need a pressed one.
        // The end state is not checked, because a run may stop in the middle of a drag.
        if (type == "down") {
            EXPECT_FALSE(pressed) << line;
            pressed = true;
            // The bot presses what it sees: inside the window.
            EXPECT_TRUE(x >= 0 && x < 540 && y >= 0 && y < 960) << line;
        } else if (type == "move") {
            // The position of a move is not limited to the window here, unlike that of a press.
            EXPECT_TRUE(pressed) << "a move while not pressed: " << line;
        } else {
            // Whatever is neither down nor move has to be up, so an unknown type fails here.
            EXPECT_EQ(type, "up") << line;
            EXPECT_TRUE(pressed) << line;
            pressed = false;
        }
    }
    // Guards against a recording that is well formed but nearly empty, where the checks above
    // would have little to test.
    EXPECT_GT(events, 20u);
    EXPECT_EQ(times, windowed ? frames : 0u);
}

TEST(Session, EverySceneBuildsRunsAndRendersANonBlankScreenshot) {
    for (const char* scene : TestSupport::EveryScene()) {
        SCOPED_TRACE(scene);
        TempFolder tmp;
        const Result r = RunGame(std::string("--headless --frames 120 --scene ") + scene + " --data-dir " + Q(tmp / "data") +
                             " --screenshot " + Q(tmp / "shot.png") + " --dump-state " + Q(tmp / "state.json"));
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_FALSE(HasErrorLine(r.out)) << r.out;
        int w = 0, h = 0;
        EXPECT_GT(DistinctColours(tmp / "shot.png", w, h), 200);
        EXPECT_EQ(w, 540);
        EXPECT_EQ(h, 960);
        const json dump = ReadJson(tmp / "state.json");
        EXPECT_EQ(dump["scene"], scene);
        EXPECT_EQ(dump["frame"], 119);
        if (std::string(scene) == "Lobby") {
            EXPECT_TRUE(dump["board"].is_null());
            std::set<std::string> names;
            for (const json& b : dump["buttons"]) names.insert(b["name"].get<std::string>());
            for (const char* mode : TestSupport::ModeScenes()) EXPECT_TRUE(names.count(mode)) << mode;
            EXPECT_TRUE(names.count("settings"));
            continue;
        }
        if (std::string(scene) == "BricksFall") {
            // The tutorial's ground and step 0's six candidates, the player's turn.
            EXPECT_TRUE(dump["board"].is_null());
            EXPECT_EQ(dump["well"]["rows"], 12);
            EXPECT_EQ(dump["well"]["cols"], 8);
            EXPECT_EQ(dump["well"]["cells"].size(), 96u);
            int candidates = 0;
            for (const json& b : dump["bricks"]) candidates += b["candidate"].get<bool>() ? 1 : 0;
            EXPECT_EQ(dump["bricks"].size(), 13u);
            EXPECT_EQ(candidates, 6);
            EXPECT_FALSE(dump["warning"]);
            EXPECT_FALSE(dump["inputBlocked"]);
            EXPECT_EQ(dump["score"], 0);
            continue;
        }
        // A fresh player's first game: the tutorial's cells and its one piece.
        const bool hexagon = dump["board"]["cols"] == 15;
        EXPECT_EQ(dump["board"]["cells"].size(), hexagon ? 120u : 64u);
        int playable = 0;
        for (const json& c : dump["board"]["cells"]) playable += c["playable"].get<bool>() ? 1 : 0;
        EXPECT_EQ(playable, hexagon ? 96 : 64);
        EXPECT_GT(FilledCells(dump), 0);
        ASSERT_EQ(dump["tray"].size(), 1u);
        EXPECT_TRUE(dump["tray"][0]["fits"]);
        EXPECT_EQ(dump["score"], 0);
        EXPECT_FALSE(dump["gameOver"]);
    }
}

TEST(Session, ARecordedGameReplayedWithItsSeedEndsInTheSameState) {
    for (const char* mode : {"FlowerBlocks", "Hexa"}) {
        SCOPED_TRACE(mode);
        TempFolder tmp;
        // Long enough that a continue taken late still has pieces placed after the reset.
        const std::string common = std::string("--headless --frames 1800 --scene ") + mode;
        const Result played = RunGame(common + " --seed 33 --autoplay --data-dir " + Q(tmp / "a") + " --record " +
                                  Q(tmp / "game.jsonl") + " --dump-state " + Q(tmp / "played.json"));
        ASSERT_EQ(played.code, 0) << played.out;
        ExpectWellFormedRecording(tmp / "game.jsonl", 33, false, 1800);
        // The seed comes from the recording's header; a fresh save folder like the first run's.
        const Result replayed = RunGame(common + " --replay " + Q(tmp / "game.jsonl") + " --data-dir " + Q(tmp / "b") +
                                    " --dump-state " + Q(tmp / "replayed.json"));
        ASSERT_EQ(replayed.code, 0) << replayed.out;
        const json a = ReadJson(tmp / "played.json"), b = ReadJson(tmp / "replayed.json");
        EXPECT_GT(a["score"].get<int>(), 0) << "the bot played";
        EXPECT_GT(FilledCells(a), 0);
        EXPECT_EQ(a, b);
    }
}

// Resize lines: a bot's game replayed with the window narrowed, then made wide,
// re-fits the game each time; a recording of that replay writes the same lines
// back, and it replays, headless and in a window, to the very same state.
TEST(Session, AReplayWithResizeLinesReFitsTheGameAndRecordsAndReplaysThemExactly) {
    TempFolder tmp;
    // Short: the window replay runs on the real clock.
    const std::string common = "--headless --frames 300 --scene FlowerBlocks";
    const Result played = RunGame(common + " --seed 33 --autoplay --data-dir " + Q(tmp / "a") + " --record " +
                                  Q(tmp / "game.jsonl"));
    ASSERT_EQ(played.code, 0) << played.out;
    const std::string resizes[] = {R"({"frame":100,"type":"resize","w":360,"h":960})",
                                   R"({"frame":200,"type":"resize","w":600,"h":800})"};
    std::istringstream in(ReadText(tmp / "game.jsonl"));
    std::string line, resized;
    size_t next = 0;
    while (std::getline(in, line)) {
        const json j = json::parse(line);
        for (; next < 2 && j.contains("frame") && j["frame"].get<uint64_t>() >= 100 * (next + 1); ++next)
            resized += resizes[next] + "\n";
        resized += line + "\n";
    }
    for (; next < 2; ++next) resized += resizes[next] + "\n";
    WriteText(tmp / "resized.jsonl", resized);

    const Result first = RunGame(common + " --replay " + Q(tmp / "resized.jsonl") + " --data-dir " + Q(tmp / "b") +
                                 " --record " + Q(tmp / "again.jsonl") + " --dump-state " + Q(tmp / "first.json"));
    ASSERT_EQ(first.code, 0) << first.out;
    EXPECT_EQ(ReadText(tmp / "again.jsonl"), resized) << "the replay's recording has the same lines";
    const json a = ReadJson(tmp / "first.json");
    EXPECT_EQ(a["window"], json::parse("[600,800]"));
    ASSERT_FALSE(a["board"].is_null());
    for (const json& c : a["board"]["cells"]) {
        const double x = c["x"].get<double>(), y = c["y"].get<double>();
        EXPECT_TRUE(x > 0 && x < 600 && y > 0 && y < 800) << c.dump();
    }
    for (const char* window : {"--headless", ""}) {
        SCOPED_TRACE(*window ? "headless" : "window");
        TempFolder run;
        const Result again = RunGame(std::string(window) + " --frames 300 --scene FlowerBlocks --replay " +
                                     Q(tmp / "again.jsonl") + " --data-dir " + Q(run / "data") + " --dump-state " +
                                     Q(run / "state.json"));
        ASSERT_EQ(again.code, 0) << again.out;
        EXPECT_EQ(ReadJson(run / "state.json"), a);
    }
}

TEST(Session, AWindowSessionReplaysHeadlessWithItsFrameTimes) {
    TempFolder tmp;
    const Result played = RunGame("--frames 150 --scene Glitter --seed 5 --autoplay --data-dir " + Q(tmp / "a") +
                              " --record " + Q(tmp / "w.jsonl") + " --dump-state " + Q(tmp / "played.json"));
    ASSERT_EQ(played.code, 0) << played.out;
    ExpectWellFormedRecording(tmp / "w.jsonl", 5, true, 150);
    // The frame count comes from the file too.
    const Result replayed = RunGame("--headless --scene Glitter --replay " + Q(tmp / "w.jsonl") + " --data-dir " +
                                Q(tmp / "b") + " --dump-state " + Q(tmp / "replayed.json"));
    ASSERT_EQ(replayed.code, 0) << replayed.out;
    const json a = ReadJson(tmp / "played.json"), b = ReadJson(tmp / "replayed.json");
    EXPECT_EQ(a["frame"], 149);
    EXPECT_GT(a["score"].get<int>(), 0);
    EXPECT_EQ(a, b);
}

TEST(Session, AReplayTapsInWindowPixelsWhereTheDumpShowsAButton) {
    TempFolder tmp;
    // A window of another shape, so that a flipped axis or a scale would miss.
    const std::string args = "--headless --window 600x900 --data-dir " + Q(tmp / "data");
    ASSERT_EQ(RunGame(args + " --frames 150 --dump-state " + Q(tmp / "lobby.json")).code, 0);
    const json lobby = ReadJson(tmp / "lobby.json");
    double x = -1, y = -1;
    for (const json& b : lobby["buttons"])
        if (b["name"] == "Hexa") {
            x = b["x"].get<double>();
            y = b["y"].get<double>();
        }
    ASSERT_GE(x, 0) << lobby.dump();
    // No header, no frame times: the command line's window and the fixed step.
    WriteText(tmp / "tap.jsonl", "{\"frame\":150,\"type\":\"down\",\"x\":" + std::to_string(x) + ",\"y\":" +
                                     std::to_string(y) + "}\n{\"frame\":151,\"type\":\"up\",\"x\":" + std::to_string(x) +
                                     ",\"y\":" + std::to_string(y) + "}\n");
    const Result r = RunGame(args + " --frames 300 --replay " + Q(tmp / "tap.jsonl") + " --dump-state " + Q(tmp / "after.json"));
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(ReadJson(tmp / "after.json")["scene"], "Hexa");
}

class AutoplayMode : public testing::TestWithParam<const char*> {};

TEST_P(AutoplayMode, PlaysThroughGameOverContinueAndRestartWithoutAnError) {
    TempFolder tmp;
    // 100 s of play: BricksFall's rows pop before the bricks above fall, its turns are the longest.
    const Result r = RunGame(std::string("--headless --verbose --frames 6000 --seed 2 --autoplay --scene ") + GetParam() +
                         " --data-dir " + Q(tmp / "data") + " --dump-state " + Q(tmp / "state.json"));
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_FALSE(HasErrorLine(r.out)) << r.out;
    // The bot's summary line: seven counts in a fixed order.
    int counts[8] = {};
    const size_t counted = r.out.find(" placements, ");
    ASSERT_NE(counted, std::string::npos) << r.out;
    const size_t at = r.out.rfind("autoplay : ", counted);
    ASSERT_NE(at, std::string::npos) << r.out;
    ASSERT_EQ(std::sscanf(r.out.c_str() + at,
                          "autoplay : %d placements, %d missed, %d not picked up, %d game overs, %d continues, "
                          "%d declined, %d restarts",
                          &counts[1], &counts[2], &counts[3], &counts[4], &counts[5], &counts[6], &counts[7]),
              7)
        << r.out;
    auto n = [&](int i) { return counts[i]; };
    EXPECT_GT(n(1), 40) << "placements";
    // Every drag the bot aimed landed where the board previewed it.
    EXPECT_EQ(n(2), 0) << "drops off target";
    EXPECT_GE(n(4), 3) << "game overs";
    EXPECT_GE(n(5), 1) << "continues (an ad watched to its reward)";
    EXPECT_GE(n(6), 1) << "declined offers";
    EXPECT_GE(n(7), 2) << "restarts from the end screen";
    EXPECT_NE(r.out.find("rewardedVideo finished"), std::string::npos) << r.out;
    EXPECT_EQ(ReadJson(tmp / "state.json")["scene"], GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, AutoplayMode, testing::ValuesIn(TestSupport::ModeScenes()),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(Session, TheSaveFileWrittenByARunIsReadByTheNext) {
    TempFolder tmp;
    const std::string data = " --data-dir " + Q(tmp / "data");
    // The bot plays past the tutorial and a game over to the restart, which saves.
    const Result first = RunGame("--headless --verbose --frames 1800 --seed 2 --autoplay --scene Glitter" + data +
                             " --dump-state " + Q(tmp / "first.json"));
    ASSERT_EQ(first.code, 0) << first.out;
    ASSERT_NE(first.out.find("autoplay : restart"), std::string::npos) << first.out;
    const int best = ReadJson(tmp / "first.json")["best"].get<int>();
    EXPECT_GT(best, 0);

    const Result second = RunGame("--headless --frames 30 --scene Glitter" + data + " --dump-state " + Q(tmp / "second.json"));
    ASSERT_EQ(second.code, 0) << second.out;
    const json next = ReadJson(tmp / "second.json");
    EXPECT_EQ(next["best"], best);
    // The tutorial is done; the game the first run was in the middle of resumes.
    const json left = ReadJson(tmp / "first.json");
    ASSERT_FALSE(left["moves"]["moves"].empty()) << "the first run was to stop in mid-game";
    EXPECT_EQ(next["resumed"], true);
    EXPECT_EQ(next["score"], left["score"]);
    EXPECT_EQ(next["board"], left["board"]);
    EXPECT_EQ(next["moves"], left["moves"]);
}

TEST(Session, BadReplayFilesExitWith2NamingTheLineAndRunNothing) {
    const std::string header = R"({"seed":1,"window":[540,960],"platform":"android"})";
    const std::string down = R"({"frame":0,"type":"down","x":10,"y":10})";
    const struct {
        std::string text;
        const char* where;
    } cases[] = {
        {header + "\nnot json\n", "line 2"},
        {header + "\n" + R"({"frame":1,"type":"down","x":3})" + "\n", "line 2"},
        {down + "\n" + R"({"frame":-1,"type":"up","x":0,"y":0})" + "\n", "line 2"},
        {down + "\n" + R"({"frame":3,"type":"tap","x":0,"y":0})" + "\n", "line 2"},
        {down + "\n\n" + R"({"frame":5,"dt":0})" + "\n", "line 3"},
        {R"({"frame":5,"dt":0.016})" + std::string("\n") + down + "\n", "line 2"},  // frames go back
        {down + "\n" + header + "\n", "line 2"},                                    // header not first
        {R"({"seed":1,"window":[20,20]})" + std::string("\n"), "line 1"},
        {"[1,2]\n", "line 1"},
        {R"({"frame":2,"type":"up","x":0,"y":0,"dt":0.1})" + std::string("\n"), "line 1"},
        {down + "\n" + R"({"frame":3,"type":"resize","w":20,"h":960})" + "\n", "line 2"},  // too narrow
        {down + "\n" + R"({"frame":3,"type":"resize","w":360})" + "\n", "line 2"},
        // Numbers too big for a double, in any key, are a bad line, not an abort.
        {header + "\n" + R"({"frame":0,"dt":1e400})" + "\n", "line 2"},
        {R"({"frame":0,"type":"down","x":-1e400,"y":0})" + std::string("\n"), "line 1"},
        {R"({"seed":1e999})" + std::string("\n"), "line 1"},
        {R"({"frame":1e400,"dt":0.1})" + std::string("\n"), "line 1"},
        // Frame numbers that would wrap or run for ever.
        {R"({"frame":18446744073709551615,"type":"down","x":0,"y":0})" + std::string("\n"), "line 1"},
        {down + "\n" + R"({"frame":100000001,"dt":0.1})" + "\n", "line 2"},
        // A line no session writes, as from /dev/zero: refused, not read into memory whole.
        {down + "\n" + std::string(5000, ' ') + "\n", "line 2: longer than 4096 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempFolder tmp;
        WriteText(tmp / "bad.jsonl", c.text);
        const Result r = RunGame("--headless --replay " + Q(tmp / "bad.jsonl") + " --data-dir " + Q(tmp / "data") +
                             " --dump-state " + Q(tmp / "state.json") + " --screenshot " + Q(tmp / "shot.png"));
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find(c.where), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("bad.jsonl"), std::string::npos) << r.out;
        EXPECT_FALSE(std::filesystem::exists(tmp / "state.json"));
        EXPECT_FALSE(std::filesystem::exists(tmp / "shot.png"));
        EXPECT_FALSE(std::filesystem::exists(tmp / "data"));
    }
}

TEST(Session, BadSessionOptionsAreRefused) {
    TempFolder tmp;
    WriteText(tmp / "ok.jsonl", "");
    const Result both = RunGame("--headless --autoplay --replay " + Q(tmp / "ok.jsonl"));
    EXPECT_EQ(both.code, 2) << both.out;
    EXPECT_NE(both.out.find("Usage: tessalune"), std::string::npos) << both.out;

    const Result missing = RunGame("--headless --replay " + Q(tmp / "none.jsonl"));
    EXPECT_EQ(missing.code, 2) << missing.out;
    EXPECT_NE(missing.out.find("none.jsonl"), std::string::npos) << missing.out;

    const Result unwritable = RunGame("--headless --frames 5 --data-dir " + Q(tmp / "data") +
                                  " --record /nonexistent-folder/r.jsonl");
    EXPECT_EQ(unwritable.code, 1) << unwritable.out;
    EXPECT_NE(unwritable.out.find("/nonexistent-folder/r.jsonl"), std::string::npos) << unwritable.out;

    const Result noDump = RunGame("--headless --frames 5 --data-dir " + Q(tmp / "data") +
                              " --dump-state /nonexistent-folder/s.json");
    EXPECT_EQ(noDump.code, 1) << noDump.out;
    EXPECT_NE(noDump.out.find("/nonexistent-folder/s.json"), std::string::npos) << noDump.out;
}

}  // namespace
