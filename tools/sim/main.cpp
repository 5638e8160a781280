// tessalune-sim: plays headless block games with a bot and prints figures per mode.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/blocks/rules/Modes.h"
#include "game/blocks/rules/Simulation.h"
#include "game/bricks/rules/BricksSimulation.h"

using namespace Fernwick::Blocks;

namespace {

std::string ModeList() {
    std::string names;
    for (const ModeInfo& m : kModes) names += (names.empty() ? "" : ", ") + std::string(m.name);
    return names;
}

int UsageError(const CLI::App& app, const std::string& message) {
    std::cerr << "tessalune-sim: " << message << "\n\n" << app.help();
    return 2;
}

nlohmann::ordered_json ToJson(const ModeStats& s) {
    nlohmann::ordered_json lines = nlohmann::ordered_json::object();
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

int main(int argc, char** argv) {
    CLI::App app{"Plays headless games with a bot on the game's rules and prints statistics per mode."};
    std::string modeName = "all";
    std::string botName = "random";
    SimOptions options;
    std::string dailyText;
    bool json = false;
    app.add_option("--mode", modeName, "Mode (" + ModeList() + ") or all")->capture_default_str();
    app.add_option("--games", options.games, "Games per mode")->capture_default_str();
    app.add_option("--seed", options.seed, "Run seed; each game is seeded from (seed, mode, game number)")
        ->capture_default_str();
    app.add_option("--bot", botName, "Bot: random (any legal placement or slide) or greedy (one ply)")->capture_default_str();
    app.add_flag("--continue", options.allowContinue, "Play the one continue each game offers");
    app.add_option("--threads", options.threads, "Worker threads")->capture_default_str();
    app.add_option("--max-moves", options.maxMoves, "Stop a game after this many placements (counted as capped)")
        ->capture_default_str();
    app.add_option("--daily", dailyText, "Every game plays the daily deal of that UTC day (YYYY-MM-DD)");
    app.add_flag("--json", json, "One JSON object per mode, one a line");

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
        for (const ModeInfo& m : kModes) modes.push_back(&m);
    } else if (const ModeInfo* m = FindMode(modeName)) {
        modes.push_back(m);
    } else {
        return UsageError(app, "unknown mode '" + modeName + "'; choose one of " + ModeList() + " or all");
    }
    const auto bot = BotFromName(botName);
    if (!bot) return UsageError(app, "unknown bot '" + botName + "'; choose random or greedy");
    options.bot = *bot;
    if (options.games < 1) return UsageError(app, "--games must be at least 1");
    if (options.threads < 1) return UsageError(app, "--threads must be at least 1");
    if (options.maxMoves < 1) return UsageError(app, "--max-moves must be at least 1");
    if (!dailyText.empty()) {
        options.daily = ParseDailyDate(dailyText);
        if (!options.daily)
            return UsageError(app, "--daily '" + dailyText + "' is not a day; write it as YYYY-MM-DD, from 1970-01-01");
    }

    for (const ModeInfo* m : modes) {
        // The bricks well runs on its own model.
        const ModeStats stats = m->IsBlockMode() ? SimulateMode(*m, options) : SimulateBricks(options);
        if (json) {
            std::cout << ToJson(stats).dump() << "\n";
        } else {
            std::cout << FormatStats(stats);
        }
        std::cout.flush();
    }
    return 0;
}
