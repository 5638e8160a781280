// The simulator's command line, run as a process.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/blocks/rules/Modes.h"
#include "game/blocks/rules/MoveRecord.h"
#include "support/RunProgram.h"

using Fernwick::Blocks::kModeCount;
using Fernwick::Blocks::kModes;

namespace {

// An empty path stands for a simulator that was not built, which SetUp turns into a skip.
std::string SimPath() { return TestSupport::ProgramPath("tessalune-sim"); }

using SimRun = TestSupport::ProgramRun;
// The last argument of RunProgram keeps its default here, so out also carries the error text the
// bad-option tests search for. A test that needs stdout alone calls RunProgram itself and passes
// false.
SimRun RunSim(const std::string& args) { return TestSupport::RunProgram("tessalune-sim", args); }

// Width and height from a PNG's header, or {0, 0} when the file is not a PNG.
std::pair<unsigned, unsigned> PngSize(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    // 24 bytes reach just far enough: 8 of signature, 4 of chunk length, 4 of chunk type, then
    // width at 16 and height at 20. A shorter file fails the read and gives {0, 0}.
    unsigned char head[24] = {};
    if (!f.read(reinterpret_cast<char*>(head), sizeof head)) return {0, 0};
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(signature, signature + 8, head)) return {0, 0};
    // PNG stores its numbers with the high byte first. A width of 900 is the bytes 0, 0, 3, 132,
    // and 3 * 256 + 132 gives 900 on any host. The bytes must stay unsigned, or 132 would turn
    // negative and spoil the upper bits.
    auto be = [&](int at) { return unsigned(head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]); };
    return {be(16), be(20)};
}

// ordered_json keeps the keys as they were written, which the key order test depends on; plain
// json would sort them. A line that is not JSON makes parse throw, so stray text in the output
// fails the test.
std::vector<nlohmann::ordered_json> JsonLines(const std::string& text) {
    std::vector<nlohmann::ordered_json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
}

class SimCli : public testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no test tries to start a
        // program that is not there.
        if (SimPath().empty()) GTEST_SKIP() << "tessalune-sim is not built next to the tests";
    }
};

}  // namespace

TEST_F(SimCli, JsonHasTheListedKeysInOrder) {
    const SimRun r = RunSim("--games 40 --json --seed 3");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto lines = JsonLines(r.out);
    // This has to stop the test on a mismatch, because the loop below uses the line number as an
    // index into kModes.
    ASSERT_EQ(lines.size(), kModeCount);
    const std::vector<std::string> keys = {"mode",        "games",          "placements",      "games_per_s",
                                           "placements_per_s", "score_mean", "score_p10",      "score_p50",
                                           "score_p90",   "score_max",      "moves_mean",      "rotations_earned",
                                           "rotations_spent", "lines_by_count", "capped"};
    // The bricks mode has no rotations and reports the rows it broke.
    const std::vector<std::string> bricksKeys = {"mode",        "games",          "placements",      "games_per_s",
                                                 "placements_per_s", "score_mean", "score_p10",      "score_p50",
                                                 "score_p90",   "score_max",      "moves_mean",      "lines_by_count",
                                                 "capped",      "rows_broken"};
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> got;
        for (const auto& item : lines[i].items()) got.push_back(item.key());
        // Comparing the vectors whole catches a missing key, an extra key and a changed order
        // alike. A new key in the report must be added to these lists at its place.
        EXPECT_EQ(got, kModes[i].IsBlockMode() ? keys : bricksKeys);
        EXPECT_EQ(lines[i]["mode"], kModes[i].name);
        EXPECT_EQ(lines[i]["games"], 40);
        EXPECT_TRUE(lines[i]["lines_by_count"].is_object());
    }
}

TEST_F(SimCli, ThreadCountDoesNotChangeResults) {
    // The two commands differ only in --threads, so a difference in what is left after the erase
    // comes from how the games were shared out.
    const SimRun one = RunSim("--mode Hexa --games 200 --json --threads 1 --continue");
    const SimRun four = RunSim("--mode Hexa --games 200 --json --threads 4 --continue");
    ASSERT_EQ(one.code, 0);
    ASSERT_EQ(four.code, 0);
    auto a = JsonLines(one.out).at(0), b = JsonLines(four.out).at(0);
    // These two rates depend on the clock and differ between any two runs, so they go before the
    // comparison. Another timing figure in the JSON would have to be erased here too.
    for (const char* timing : {"games_per_s", "placements_per_s"}) {
        a.erase(timing);
        b.erase(timing);
    }
    EXPECT_EQ(a, b);
}

TEST_F(SimCli, BadOptionsExplainAndExitTwo) {
    // Each message is only a fragment to look for. The pairs split two kinds of mistake: 0 games
    // is a number out of range while "many" is no number, and 2026-02-30 has the right shape but
    // is no day while 26-12-25 has the wrong shape.
    const std::pair<const char*, const char*> cases[] = {
        {"--mode Tetris", "unknown mode"},
        {"--bot clever", "unknown bot"},
        {"--games 0", "--games"},
        {"--threads 0", "--threads"},
        {"--max-moves -1", "--max-moves"},
        {"--games many", "games"},
        {"--frobnicate", "frobnicate"},
        {"--daily 2026-02-30", "--daily"},
        {"--daily 26-12-25", "YYYY-MM-DD"},
    };
    for (auto [args, message] : cases) {
        const SimRun r = RunSim(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.out.find(message), std::string::npos) << args << ": " << r.out;
        EXPECT_NE(r.out.find("Usage"), std::string::npos) << args;
    }
    // Asked-for help exits with 0, where the same program exits with 2 for a bad option, so a
    // script can tell them apart.
    const SimRun help = RunSim("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--max-moves"), std::string::npos);
}

TEST_F(SimCli, TextReportNamesEveryFigure) {
    const SimRun r = RunSim("--mode FlowerBlocks --games 30 --bot greedy --max-moves 40");
    ASSERT_EQ(r.code, 0);
    // Only the presence of each word is checked, so the layout of the report may change freely as
    // long as the words stay.
    for (const char* word : {"FlowerBlocks", "games/s", "placements/s", "mean", "p10", "p50", "p90", "max",
                             "per game", "earned", "spent", "lines", "capped"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

TEST_F(SimCli, BricksFallPlaysWithBothBotsAndTheContinue) {
    const SimRun random = RunSim("--mode BricksFall --games 200 --json --seed 4");
    const SimRun greedy = RunSim("--mode BricksFall --games 20 --json --seed 4 --bot greedy --continue");
    ASSERT_EQ(random.code, 0) << random.out;
    ASSERT_EQ(greedy.code, 0) << greedy.out;
    const auto r = JsonLines(random.out).at(0);
    const auto g = JsonLines(greedy.out).at(0);
    EXPECT_EQ(r["mode"], "BricksFall");
    // 200 games with more than 200 placements means the average game got beyond its first one.
    EXPECT_GT(r["placements"].get<int64_t>(), 200);
    EXPECT_GT(r["rows_broken"].get<int64_t>(), 0);
    // Means can be compared although the runs have 200 and 20 games. The greedy run also has
    // --continue, so the factor of two covers the bot and the continue together.
    EXPECT_GT(g["score_mean"].get<double>(), 2 * r["score_mean"].get<double>());
    // Rows broken add up over the passes that broke them.
    int64_t rows = 0;
    // The key is the number of rows one pass broke, as text because JSON keys are strings, and the
    // value is how often that happened. {"1": 5, "2": 3} would add up to 1 * 5 + 2 * 3 = 11 rows.
    for (const auto& [count, times] : g["lines_by_count"].items()) rows += std::stoll(count) * times.get<int64_t>();
    EXPECT_EQ(rows, g["rows_broken"].get<int64_t>());
    const SimRun text = RunSim("--mode BricksFall --games 20");
    EXPECT_NE(text.out.find("rows:"), std::string::npos);
    EXPECT_EQ(text.out.find("rotations"), std::string::npos);
}

TEST_F(SimCli, PlotWritesAPictureOfTheAskedSize) {
    // The process id keeps test processes that run at the same time off each other's file, and the
    // remove below clears a picture left by an earlier run, which could otherwise pass for a new
    // one.
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "_tessalune_sim_plot.png";
    std::remove(path.c_str());
    // The single quotes keep a temporary path with spaces in one piece.
    const SimRun sized = RunSim("--mode Hexa --games 60 --bot random,greedy --plot '" + path + "' --plot-size 900x640");
    ASSERT_EQ(sized.code, 0) << sized.out;
    EXPECT_EQ(PngSize(path), std::make_pair(900u, 640u));
    EXPECT_NE(sized.out.find("greedy bot"), std::string::npos) << "both bots still report";
    // The default grows with the runs drawn; --json keeps stdout to JSON lines.
    const SimRun all = RunSim("--games 20 --json --plot '" + path + "'");
    ASSERT_EQ(all.code, 0) << all.out;
    const auto [w, h] = PngSize(path);
    EXPECT_GE(w, 1000u);
    // Without --mode all five modes are drawn, and 200 pixels for each makes 1000.
    EXPECT_GE(h, 5u * 200u);
    std::remove(path.c_str());
}

TEST_F(SimCli, BadPlotOptionsExplainAndExitTwoBeforePlaying) {
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "_tessalune_sim_bad_plot.png";
    // No run here may create the file, so it must be gone before the first one for the exists
    // check to mean anything.
    std::remove(path.c_str());
    const std::string plot = "--games 5 --plot '" + path + "' ";
    // The last four cases have no bad size: one gives a size without a plot, one a folder that
    // does not exist, one a folder in place of a file, and one hides a bad bot behind a good one
    // in the list.
    const std::pair<std::string, const char*> cases[] = {
        {plot + "--plot-size 10x10", "does not fit"},
        {plot + "--plot-size 900", "WIDTHxHEIGHT"},
        {plot + "--plot-size 900x600x2", "WIDTHxHEIGHT"},
        {plot + "--plot-size 99999x900", "does not fit"},
        {plot + "--plot-size 1400x400", "does not fit"},  // ten runs cannot share 400 pixels
        {"--games 5 --plot-size 900x600", "needs --plot"},
        {"--games 5 --plot /nonexistent-folder/x.png", "cannot write the plot"},
        {"--games 5 --plot '" + ::testing::TempDir() + "'", "folder"},
        {"--games 5 --bot random,clever --plot '" + path + "'", "unknown bot 'clever'"},
    };
    for (const auto& [args, message] : cases) {
        const SimRun r = RunSim(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.out.find(message), std::string::npos) << args << ": " << r.out;
        // The report of a played mode contains "games/s", so its absence shows the options were
        // refused before the games, not after a long run.
        EXPECT_EQ(r.out.find("games/s"), std::string::npos) << args << ": no game is played";
        EXPECT_FALSE(std::filesystem::exists(path)) << args;
    }
}

TEST_F(SimCli, PlotWithDailyDrawsTheDayAgainstTheUsualDeals) {
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "_tessalune_sim_daily_plot.png";
    std::remove(path.c_str());
    // stderr apart: it carries the "wrote" line.
    const SimRun r = TestSupport::RunProgram("tessalune-sim",
                                             "--mode FlowerBlocks --games 40 --json --daily 2026-12-25 --plot '" +
                                                 path + "' --plot-size 800x400",
                                             false);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(PngSize(path), std::make_pair(800u, 400u));
    // stdout keeps one JSON line per mode: the day's run, as without --plot.
    const SimRun plain = RunSim("--mode FlowerBlocks --games 40 --json --daily 2026-12-25");
    ASSERT_EQ(plain.code, 0);
    // Drawing the usual deals for comparison must not leak into the day's own figures, so all but
    // the two timing rates have to match the run without --plot.
    auto a = JsonLines(r.out).at(0), b = JsonLines(plain.out).at(0);
    for (const char* timing : {"games_per_s", "placements_per_s"}) {
        a.erase(timing);
        b.erase(timing);
    }
    EXPECT_EQ(a, b);
    std::remove(path.c_str());
}

namespace {

// --moves writes every game's record with its deal; each replays to the score the
// simulator reported, daily or not.
TEST_F(SimCli, MovesFileHoldsARecordOfEveryGameThatReplaysToItsScore) {
    const std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "_tessalune_sim_moves.jsonl";
    // The second option starts with a space because it is appended straight after the closing
    // quote of the path.
    for (const char* extra : {"", " --daily 2027-01-09"}) {
        SCOPED_TRACE(extra);
        // Clearing the file for each pass keeps records of the pass before from being counted or
        // replayed.
        std::remove(path.c_str());
        const SimRun run = RunSim(std::string("--games 4 --bot random,greedy --continue --threads 2 --moves '") + path +
                                  "'" + extra);
        ASSERT_EQ(run.code, 0) << run.out;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const auto lines = JsonLines(text.str());
        // Five modes, two bots and four games each make 40 lines.
        ASSERT_EQ(lines.size(), Fernwick::Blocks::kModeCount * 2 * 4);
        for (const auto& line : lines) {
            const Fernwick::Blocks::ModeInfo* mode = Fernwick::Blocks::FindMode(line["mode"].get<std::string>());
            ASSERT_NE(mode, nullptr);
            // The moves are already parsed as part of the line, while DecodeMoveRecord reads text,
            // so they are written out again first.
            const auto record = Fernwick::Blocks::DecodeMoveRecord(line["moves"].dump());
            ASSERT_TRUE(record.has_value()) << line.dump();
            const auto replay =
                Fernwick::Blocks::Replay({mode->gameIndex, line["seed"].get<uint64_t>()}, *record, true);
            ASSERT_TRUE(replay.Ok()) << replay.error.reason << ": " << line.dump();
            // The replay sees only the mode, seed and moves of the line, so an equal score shows
            // that those three are enough to rebuild the game. In the daily pass the seed written
            // must therefore be the one that was dealt.
            EXPECT_EQ(replay.outcome->score, line["score"].get<int64_t>()) << line.dump();
        }
    }
    std::remove(path.c_str());
}

}  // namespace
