// tessalune-sim: plays headless block games with a bot and prints figures per mode.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BalancePlot.h"
#include "game/blocks/rules/Modes.h"
#include "game/blocks/rules/Simulation.h"
#include "game/bricks/rules/BricksSimulation.h"

using namespace Fernwick::Blocks;

namespace {

// Joins the names in kModes with a comma and a space, so the help text and the unknown-mode error
// follow that table without being edited by hand.
std::string ModeList() {
    std::string names;
    for (const ModeInfo& m : kModes) names += (names.empty() ? "" : ", ") + std::string(m.name);
    return names;
}

// Message and help go to stderr, which keeps stdout free for figures. Callers return the result
// directly, so a bad option ends the program with exit code 2.
int UsageError(const CLI::App& app, const std::string& message) {
    std::cerr << "tessalune-sim: " << message << "\n\n" << app.help();
    return 2;
}

// ordered_json keeps keys in the order they are assigned here, so moving an assignment changes the
// printed line. The rotation keys and rows_broken exclude each other through hasRotations, so a
// consumer must expect either set to be absent.
nlohmann::ordered_json ToJson(const ModeStats& s) {
    // Starting from an explicit object makes a run with no lines print {} where a
    // default-constructed value would print null.
    nlohmann::ordered_json lines = nlohmann::ordered_json::object();
    // JSON keys have to be strings, so a count of 2 that occurred 5 times becomes "2":5.
    for (const auto& [count, times] : s.linesByCount) lines[std::to_string(count)] = times;
    nlohmann::ordered_json j;
    j["mode"] = s.mode;
    j["games"] = s.games;
    j["placements"] = s.placements;
    j["games_per_s"] = s.GamesPerSecond();
    j["placements_per_s"] = s.PlacementsPerSecond();
    j["score_mean"] = s.scoreMean;
    j["score_p10"] = s.scoreP10;
    j["score_p50"] = s.scoreP50;
    j["score_p90"] = s.scoreP90;
    j["score_max"] = s.scoreMax;
    j["moves_mean"] = s.movesMean;
    if (s.hasRotations) {
        j["rotations_earned"] = s.rotationsEarned;
        j["rotations_spent"] = s.rotationsSpent;
    }
    j["lines_by_count"] = lines;
    j["capped"] = s.capped;
    if (!s.hasRotations) j["rows_broken"] = s.rowsBroken;
    return j;
}

}  // namespace

// Works in stages: parse, validate every option, play each mode with each bot, then draw. Exit
// codes are 0 for success or help, 1 when drawing fails and 2 for bad options.
int main(int argc, char** argv) {
    CLI::App app{"Plays headless games with a bot on the game's rules and prints statistics per mode."};
    std::string modeName = "all";
    std::string botName = "random";
    SimOptions options;
    std::string dailyText;
    bool json = false;
    std::string plotPath;
    std::string plotSize;
    std::string movesPath;
    app.add_option("--mode", modeName, "Mode (" + ModeList() + ") or all")->capture_default_str();
    app.add_option("--games", options.games, "Games per mode")->capture_default_str();
    app.add_option("--seed", options.seed, "Run seed; each game is seeded from (seed, mode, game number)")
        ->capture_default_str();
    app.add_option("--bot", botName,
                   "Bot: random (any legal placement or slide) or greedy (one ply); several as random,greedy")->capture_default_str();
    app.add_flag("--continue", options.allowContinue, "Play the one continue each game offers");
    app.add_option("--threads", options.threads, "Worker threads")->capture_default_str();
    app.add_option("--max-moves", options.maxMoves, "Stop a game after this many placements (counted as capped)")
        ->capture_default_str();
    app.add_option("--daily", dailyText, "Every game plays the daily deal of that UTC day (YYYY-MM-DD)");
    app.add_flag("--json", json, "One JSON object per mode, one a line");
    app.add_option("--plot", plotPath,
                   "Also draw each mode and bot run's score and moves distributions into this PNG file");
    app.add_option("--moves", movesPath,
                   "Write each game's move record to this file, one JSON object a line: mode, bot, game, deal seed, "
                   "score and the record (replays on the deal to the same game)");
    app.add_option("--plot-size", plotSize, "Size of the --plot picture, WIDTHxHEIGHT (default 1400 wide, 260 high a run)");

    // CLI11 derives CallForHelp from ParseError, so its handler has to come first; otherwise
    // --help would be reported as a usage error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        return UsageError(app, e.what());
    }

    std::vector<const ModeInfo*> modes;
    if (modeName == "all") {
        // The loop variable must stay a reference: the stored pointers refer to the entries of
        // kModes, and a copy would leave them dangling.
        for (const ModeInfo& m : kModes) modes.push_back(&m);
    } else if (const ModeInfo* m = FindMode(modeName)) {
        modes.push_back(m);
    } else {
        return UsageError(app, "unknown mode '" + modeName + "'; choose one of " + ModeList() + " or all");
    }
    std::vector<BotKind> bots;
    // Splits at commas. For "random,greedy" (13 characters) the first comma is at 6, giving
    // "random" and from = 7; the next find fails, min clamps it to 13, giving "greedy" and from =
    // 14, which ends the loop. Because the test is <=, an empty text or a trailing comma still has
    // its empty name looked up instead of being skipped.
    for (size_t from = 0; from <= botName.size();) {
        const size_t comma = std::min(botName.find(',', from), botName.size());
        const std::string name = botName.substr(from, comma - from);
        const auto bot = BotFromName(name);
        if (!bot) return UsageError(app, "unknown bot '" + name + "'; choose random or greedy");
        // A repeated bot is dropped and the order of first mention is kept, so runCount matches
        // the runs really played.
        if (std::find(bots.begin(), bots.end(), *bot) == bots.end()) bots.push_back(*bot);
        from = comma + 1;
    }
    if (options.games < 1) return UsageError(app, "--games must be at least 1");
    if (options.threads < 1) return UsageError(app, "--threads must be at least 1");
    if (options.maxMoves < 1) return UsageError(app, "--max-moves must be at least 1");
    if (!dailyText.empty()) {
        options.daily = ParseDailyDate(dailyText);
        if (!options.daily)
            return UsageError(app, "--daily '" + dailyText + "' is not a day; write it as YYYY-MM-DD, from 1970-01-01");
    }

    // The plot's options are checked before any game is played.
    const int runCount = int(modes.size() * bots.size());
    // One row is needed per mode and bot pair, so one mode with two bots gives 2. This default
    // stands unless --plot-size replaces it below.
    SimPlot::PlotSize size = SimPlot::DefaultPlotSize(runCount);
    if (!plotSize.empty() && plotPath.empty()) return UsageError(app, "--plot-size needs --plot");
    if (!plotPath.empty()) {
        // An empty string means success for both plot checks; other text is the reason shown to
        // the user.
        if (const std::string why = SimPlot::CheckWritable(plotPath); !why.empty()) return UsageError(app, why);
        if (!plotSize.empty())
            if (const std::string why = SimPlot::ParsePlotSize(plotSize, runCount, size); !why.empty())
                return UsageError(app, why);
    }

    std::ofstream movesOut;
    if (!movesPath.empty()) {
        // Opening truncates, so an existing file is emptied before the first game. Binary mode
        // keeps each line ending a single \n on every platform.
        movesOut.open(movesPath, std::ios::binary | std::ios::trunc);
        if (!movesOut) return UsageError(app, "--moves: cannot write '" + movesPath + "'");
        options.recordMoves = true;
    }

    std::vector<SimPlot::PlotRun> runs;
    for (const ModeInfo* m : modes) {
        for (BotKind bot : bots) {
            options.bot = bot;
            // The bricks well runs on its own model.
            auto simulate = [m](const SimOptions& o) { return m->IsBlockMode() ? SimulateMode(*m, o) : SimulateBricks(o); };
            // With --daily set these are the day's games; the usual ones are simulated separately
            // further down.
            ModeStats stats = simulate(options);
            for (size_t g = 0; g < stats.gameRecords.size(); ++g) {
                // The seed is derived again from the run seed, mode and game number, so it has to
                // agree with the seeding inside the simulation for a record to replay.
                const uint64_t deal = DealSeed(options, m->gameIndex, GameSeed(options.seed, m->gameIndex, int64_t(g)));
                // The line is assembled by hand and the encoded record goes in without quotes, so
                // EncodeMoveRecord has to yield a valid JSON value.
                movesOut << "{\"mode\":\"" << m->name << "\",\"bot\":\"" << stats.bot << "\",\"game\":" << g
                         << ",\"seed\":" << deal << ",\"score\":" << stats.gameScores[g]
                         << ",\"moves\":" << EncodeMoveRecord(stats.gameRecords[g]) << "}\n";
            }
            // The records are already written, and stats may be moved into runs, so clearing them
            // here avoids holding every game's moves until the plot is drawn.
            stats.gameRecords.clear();
            if (json) {
                std::cout << ToJson(stats).dump() << "\n";
            } else {
                std::cout << FormatStats(stats);
            }
            // Flushing shows each run's figures as soon as it ends, even when stdout is a pipe.
            std::cout.flush();
            if (plotPath.empty()) continue;
            if (!options.daily) {
                runs.push_back({std::move(stats), std::nullopt, {}});
                continue;
            }
            // The day's games are drawn against the usual deals of the same run.
            SimOptions usual = options;
            // Only the copy loses its day, so later runs still play the daily deal. Recording is
            // switched off because these games are not written to the moves file.
            usual.daily.reset();
            usual.recordMoves = false;
            runs.push_back({simulate(usual), std::move(stats), FormatDailyDate(*options.daily)});
        }
    }
    if (!plotPath.empty()) {
        const std::string subtitle = "seed " + std::to_string(options.seed) + ", " + std::to_string(options.games) +
                                     " games a run" + (options.allowContinue ? ", one continue a game" : "") +
                                     "; dashed: p10, p50, p90 of the score and mean moves" +
                                     (options.daily ? "; purple outline and lines: the deal of " +
                                                          FormatDailyDate(*options.daily)
                                                    : std::string());
        std::string error;
        // By now all figures have been printed, so a failed drawing loses only the picture.
        if (!SimPlot::DrawBalancePlot(runs, subtitle, size, plotPath, error)) {
            std::cerr << "tessalune-sim: " << error << "\n";
            return 1;
        }
        // Under --json stdout stays JSON lines only.
        (json ? std::cerr : std::cout) << "wrote " << plotPath << " (" << size.width << "x" << size.height << ", "
                                       << runs.size() << " run" << (runs.size() == 1 ? "" : "s") << ")\n";
    }
    return 0;
}
