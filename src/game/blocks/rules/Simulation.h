// Headless block games played by a bot on the rules models: the core of
// tessalune-sim, callable from tests.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/blocks/rules/Daily.h"
#include "game/blocks/rules/Modes.h"
#include "game/blocks/rules/MoveRecord.h"
#include "game/blocks/rules/Pieces.h"

namespace Fernwick::Blocks {

enum class BotKind { Random, Greedy };

inline constexpr std::array<std::string_view, 2> kBotNames = {"random", "greedy"};
std::optional<BotKind> BotFromName(std::string_view name);

struct SimOptions {
    BotKind bot = BotKind::Random;
    int64_t games = 1000;
    uint64_t seed = 1;
    bool allowContinue = false;  // play the one continue a game offers
    int threads = 1;
    int64_t maxMoves = 100000;   // a game reaching this many placements is stopped and counted as capped
    // Every game plays this day's deal (pieces, colours, spawns); the bots still
    // differ from game to game, seeded as usual.
    std::optional<DailyDate> daily;
    bool recordMoves = false;  // keep each game's move record (ModeStats::gameRecords)
};

// Seed of the deal a game plays: the day's deal when options.daily is set, else the game's seed.
uint64_t DealSeed(const SimOptions& options, int gameIndex, uint64_t gameSeed);

inline constexpr int kMaxLinesAtOnce = 32;

// One game's outcome.
struct GameResult {
    int64_t score = 0;
    int64_t moves = 0;  // placements
    int64_t rotationsEarned = 0;
    int64_t rotationsSpent = 0;
    bool capped = false;
    bool stalled = false;    // not over, yet the bot found no move (a fault if it ever happens)
    bool continued = false;
    std::array<int64_t, kMaxLinesAtOnce + 1> linesByCount{};  // [lines cleared by one drop] -> times
    int64_t rowsBroken = 0;  // bricks: rows broken in the whole game
    MoveRecord record;       // the game's moves, when they are recorded
};

// Figures of one mode over all its games.
struct ModeStats {
    std::string mode;
    std::string bot;
    int64_t games = 0;
    int64_t placements = 0;
    int threads = 1;
    double seconds = 0.0;  // wall time of the whole run
    double scoreMean = 0.0;
    int64_t scoreP10 = 0, scoreP50 = 0, scoreP90 = 0, scoreMax = 0;
    double movesMean = 0.0;
    int64_t rotationsEarned = 0;
    int64_t rotationsSpent = 0;
    std::map<int, int64_t> linesByCount;  // lines cleared at once -> times
    int64_t capped = 0;
    int64_t stalls = 0;
    int64_t rowsBroken = 0;
    bool hasRotations = true;  // the mode has a rotation gauge to report on
    // Each game's score and placements, by game number (the plots' distributions).
    std::vector<int64_t> gameScores;
    std::vector<int64_t> gameMoves;
    // Each game's move record, by game number, under SimOptions::recordMoves.
    std::vector<MoveRecord> gameRecords;

    double GamesPerSecond() const { return seconds > 0.0 ? double(games) / seconds : 0.0; }
    double PlacementsPerSecond() const { return seconds > 0.0 ? double(placements) / seconds : 0.0; }
    // Equal in everything but timing and thread count.
    bool SameResults(const ModeStats& other) const;
};

// Seed of one game: depends on the run's seed, the mode and the game number only.
uint64_t GameSeed(uint64_t seed, int gameIndex, int64_t game);

// Plays one game of `mode` with the mode's filled catalogue; its moves go to
// `record` when one is given.
GameResult PlayGame(const BlockModeRules& mode, const BlocksItemData& catalogue, uint64_t seed, BotKind bot,
                    bool allowContinue, int64_t maxMoves, MoveRecord* record = nullptr);

// Plays options.games games of `mode` on options.threads threads.
ModeStats SimulateMode(const BlockModeRules& mode, const SimOptions& options);

// Plays one game from its seed; each worker thread gets its own from a factory.
using GamePlayer = std::function<GameResult(uint64_t seed)>;
// Runs options.games games seeded from (options.seed, gameIndex, game) and sums them up.
ModeStats RunGames(std::string_view mode, int gameIndex, const SimOptions& options,
                   const std::function<GamePlayer()>& makePlayer);

// Human-readable report of one mode.
std::string FormatStats(const ModeStats& stats);

}  // namespace Fernwick::Blocks
