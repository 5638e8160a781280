/*
 * Plays many bot games of a mode and sums them up as statistics. SimulateMode builds the piece
 * catalogue and hands RunGames a factory of players; RunGames makes one player per thread, lets
 * the threads draw game numbers from a shared counter and merges their totals. Each game's seeds
 * come from its number, never from its thread, so the results do not depend on the thread count.
 * Player::Play is the game loop beneath both SimulateMode and the single-game PlayGame.
 */
#include "game/blocks/rules/Simulation.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <cstdio>
#include <thread>
#include <vector>

#include "framework/generic/Random.h"
#include "game/blocks/rules/BlocksBot.h"
#include "game/blocks/rules/GameModel.h"

namespace Fernwick::Blocks {

std::optional<BotKind> BotFromName(std::string_view name) {
    for (size_t i = 0; i < kBotNames.size(); ++i)
        if (kBotNames[i] == name) return BotKind(i);
    return std::nullopt;
}

uint64_t GameSeed(uint64_t seed, int gameIndex, int64_t game) {
    return Quillon::Random::Mix(seed, uint64_t(gameIndex), uint64_t(game));
}

// Leaves out seconds and threads, which differ between runs of the same games. The means can be
// compared exactly because they are quotients of integer sums.
bool ModeStats::SameResults(const ModeStats& o) const {
    return mode == o.mode && bot == o.bot && games == o.games && placements == o.placements &&
           scoreMean == o.scoreMean && scoreP10 == o.scoreP10 && scoreP50 == o.scoreP50 && scoreP90 == o.scoreP90 &&
           scoreMax == o.scoreMax && movesMean == o.movesMean && rotationsEarned == o.rotationsEarned &&
           rotationsSpent == o.rotationsSpent && linesByCount == o.linesByCount && capped == o.capped &&
           stalls == o.stalls && rowsBroken == o.rowsBroken && gameScores == o.gameScores && gameMoves == o.gameMoves;
}

namespace {

// A game model and a bot, reused from game to game so a run allocates once per thread.
template <class Board>
struct Player {
    BlocksGameModel<Board> g;
    BlocksBot<Board> bot{BotKind::Random, 0};

    // Plays until the game is over, the move cap is reached or the bot has no usable move. The
    // model and bot carry over from the last game, so Start and Reset must both run before the
    // loop.
    GameResult Play(const BlockModeRules& mode, const BlocksItemData& catalogue, uint64_t dealSeed, uint64_t botSeed,
                    BotKind kind, bool allowContinue, int64_t maxMoves, MoveRecord* record = nullptr) {
        GameResult r;
        g.Start(catalogue, mode.haveRotateFeature, dealSeed);
        g.RecordMovesTo(record);
        bot.Reset(kind, botSeed);
        for (;;) {
            // Tested before the cap, so a game that ends on its last allowed move counts as over,
            // not capped. With maxMoves 100 and the end on move 100, capped stays false unless a
            // continue puts the game back in play.
            if (g.IsGameOver()) {
                if (allowContinue && !r.continued) {
                    r.continued = true;
                    g.Continue();
                    continue;
                }
                break;
            }
            if (r.moves >= maxMoves) {
                r.capped = true;
                break;
            }
            const auto move = bot.Choose(g, r.rotationsSpent);
            if (!move || !g.RotateTo(move->piece, move->orientation)) {
                r.stalled = true;
                break;
            }
            // The bot's anchor is checked against the board again; a placement that is not ok ends
            // the game as stalled instead of being dropped.
            const auto p = g.Collide(move->piece, move->anchor);
            if (!p.ok) {
                r.stalled = true;
                break;
            }
            const auto d = g.Drop(move->piece, p);
            ++r.moves;
            // The index is the number of lines cleared together; anything above kMaxLinesAtOnce
            // goes into the last entry, which keeps the index inside the array.
            if (d.cleared.lines > 0) ++r.linesByCount[std::min(d.cleared.lines, kMaxLinesAtOnce)];
            r.rotationsEarned += g.SettleGauge();
        }
        r.score = g.Score();
        // The model outlives this call but the record may not, so the model must let go of it
        // before the return.
        g.RecordMovesTo(nullptr);
        return r;
    }
};

// Both boards' players of one worker.
struct Players {
    Player<SquareBoard> square;
    Player<HexBoard> hex;

    GameResult Play(const BlockModeRules& mode, const BlocksItemData& catalogue, uint64_t dealSeed, uint64_t botSeed,
                    BotKind bot, bool allowContinue, int64_t maxMoves, MoveRecord* record = nullptr) {
        if (mode.board == BoardKind::Hexagon)
            return hex.Play(mode, catalogue, dealSeed, botSeed, bot, allowContinue, maxMoves, record);
        return square.Play(mode, catalogue, dealSeed, botSeed, bot, allowContinue, maxMoves, record);
    }
};

// Nearest rank: the smallest value with at least p percent of the games at or below it.
int64_t Percentile(const std::vector<int64_t>& sorted, int p) {
    if (sorted.empty()) return 0;
    // Adding 99 rounds the division up. For 25 scores and p 10 this is (250 + 99) / 100 = 3, the
    // third smallest, at index 2.
    int64_t rank = (int64_t(p) * int64_t(sorted.size()) + 99) / 100;
    // Keeps the rank within 1 to size: p 0 would give rank 0 and so an index of -1.
    rank = std::clamp<int64_t>(rank, 1, int64_t(sorted.size()));
    return sorted[size_t(rank - 1)];
}

}  // namespace

// Derives the bot's seed from the game's just as SimulateMode does, so the seed of a simulated
// normal game, with the same catalogue and options, plays that game again. It builds fresh players
// on every call.
GameResult PlayGame(const BlockModeRules& mode, const BlocksItemData& catalogue, uint64_t seed, BotKind bot,
                    bool allowContinue, int64_t maxMoves, MoveRecord* record) {
    auto players = std::make_unique<Players>();
    return players->Play(mode, catalogue, seed, Quillon::Random::Mix(seed, 3), bot, allowContinue, maxMoves, record);
}

// In a daily run every game gets the same deal, and only the bot's seed changes from game to game.
uint64_t DealSeed(const SimOptions& options, int gameIndex, uint64_t gameSeed) {
    return options.daily ? DailySeed(*options.daily, gameIndex) : gameSeed;
}

ModeStats SimulateMode(const BlockModeRules& mode, const SimOptions& options) {
    std::unique_ptr<BlocksItemData> catalogue = MakeCatalogue(mode.board);
    // The catalogue's colours belong to the deal.
    catalogue->Rng.Seed(options.daily ? Quillon::Random::Mix(DailySeed(*options.daily, mode.gameIndex), 4)
                                      : Quillon::Random::Mix(options.seed, uint64_t(mode.gameIndex)));
    // Must follow the seeding above, because filling the catalogue draws the colours from its Rng.
    catalogue->InitData();
    const BlocksItemData& items = *catalogue;
    // The lambdas refer to the catalogue, mode and options on this frame. That holds because
    // RunGames joins its threads and drops its players before it returns.
    return RunGames(mode.name, mode.gameIndex, options, [&]() -> GamePlayer {
        // Each factory call makes its own Players, so no two threads share a model or a bot. The
        // shared_ptr keeps the returned lambda copyable.
        auto players = std::make_shared<Players>();
        return [players, &mode, &items, &options](uint64_t seed) {
            MoveRecord moves;
            GameResult r =
                players->Play(mode, items, DealSeed(options, mode.gameIndex, seed), Quillon::Random::Mix(seed, 3),
                              options.bot, options.allowContinue, options.maxMoves, options.recordMoves ? &moves : nullptr);
            r.record = std::move(moves);
            return r;
        };
    });
}

// Knows nothing of the rules: a player is just a function from a seed to a GameResult. Since
// players run at the same time, whatever they share must be read-only.
ModeStats RunGames(std::string_view mode, int gameIndex, const SimOptions& options,
                   const std::function<GamePlayer()>& makePlayer) {
    ModeStats s;
    s.mode = std::string(mode);
    s.bot = std::string(kBotNames[size_t(options.bot)]);
    s.games = std::max<int64_t>(options.games, 0);
    // No more threads than games, and at least one: 8 threads for 3 games become 3, and 0 games
    // still give 1.
    s.threads = int(std::clamp<int64_t>(options.threads, 1, std::max<int64_t>(s.games, 1)));

    struct Totals {
        int64_t placements = 0, earned = 0, spent = 0, capped = 0, stalls = 0, rows = 0;
        std::array<int64_t, kMaxLinesAtOnce + 1> lines{};
    };
    // Sized before any thread starts and never resized while they run, so each worker can write
    // its own game's entry without a lock.
    std::vector<int64_t> scores(size_t(s.games), 0);
    s.gameMoves.assign(size_t(s.games), 0);
    if (options.recordMoves) s.gameRecords.assign(size_t(s.games), MoveRecord{});
    std::vector<Totals> totals(size_t(s.threads));
    std::vector<GamePlayer> players;
    for (int i = 0; i < s.threads; ++i) players.push_back(makePlayer());
    std::atomic<int64_t> next{0};

    auto worker = [&](Totals& t, GamePlayer& play) {
        // fetch_add returns the old value, so each number goes to exactly one worker. Fast workers
        // simply take more games; each stops at its first number past the end.
        for (int64_t game = next.fetch_add(1); game < s.games; game = next.fetch_add(1)) {
            GameResult r = play(GameSeed(options.seed, gameIndex, game));
            if (options.recordMoves) s.gameRecords[size_t(game)] = std::move(r.record);
            scores[size_t(game)] = r.score;
            s.gameMoves[size_t(game)] = r.moves;
            t.placements += r.moves;
            t.earned += r.rotationsEarned;
            t.spent += r.rotationsSpent;
            t.capped += r.capped ? 1 : 0;
            t.stalls += r.stalled ? 1 : 0;
            t.rows += r.rowsBroken;
            for (size_t i = 0; i < t.lines.size(); ++i) t.lines[i] += r.linesByCount[i];
        }
    };

    const auto start = std::chrono::steady_clock::now();
    if (s.threads == 1) {
        worker(totals[0], players[0]);
    } else {
        std::vector<std::thread> pool;
        pool.reserve(size_t(s.threads));
        for (int i = 0; i < s.threads; ++i)
            pool.emplace_back(worker, std::ref(totals[size_t(i)]), std::ref(players[size_t(i)]));
        // The totals and per-game lists may be read only after every join, which also makes the
        // threads' writes visible here.
        for (std::thread& th : pool) th.join();
    }
    // Covers the games and the starting and joining of threads, but not the making of the players
    // or the merging below.
    s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Integer sums and a sorted score list: the same whatever game ran on which thread.
    Totals all;
    for (const Totals& t : totals) {
        all.placements += t.placements;
        all.earned += t.earned;
        all.spent += t.spent;
        all.capped += t.capped;
        all.stalls += t.stalls;
        all.rows += t.rows;
        for (size_t i = 0; i < all.lines.size(); ++i) all.lines[i] += t.lines[i];
    }
    s.placements = all.placements;
    s.rotationsEarned = all.earned;
    s.rotationsSpent = all.spent;
    s.capped = all.capped;
    s.stalls = all.stalls;
    s.rowsBroken = all.rows;
    // Entry 0 is never counted, as drops without a line are skipped, and counts of zero get no
    // entry in the result.
    for (size_t i = 1; i < all.lines.size(); ++i)
        if (all.lines[i] > 0) s.linesByCount[int(i)] = all.lines[i];
    // Without games the means would divide by zero and scores.back() would read an empty vector.
    if (s.games > 0) {
        int64_t sum = 0;
        for (int64_t v : scores) sum += v;
        s.scoreMean = double(sum) / double(s.games);
        s.movesMean = double(s.placements) / double(s.games);
        // Copied before the sort, so gameScores stays in game order and lines up with gameMoves
        // and gameRecords.
        s.gameScores = scores;
        std::sort(scores.begin(), scores.end());
        s.scoreP10 = Percentile(scores, 10);
        s.scoreP50 = Percentile(scores, 50);
        s.scoreP90 = Percentile(scores, 90);
        s.scoreMax = scores.back();
    }
    return s;
}

// Each piece of text is formatted into buf and appended; snprintf cuts off what would exceed the
// buffer. The per-thread speed divides by s.threads, which RunGames keeps at 1 or more.
std::string FormatStats(const ModeStats& s) {
    char buf[512];
    std::string out;
    std::snprintf(buf, sizeof buf, "%s (%s bot): %lld games, %lld placements in %.3f s on %d thread%s\n",
                  s.mode.c_str(), s.bot.c_str(), (long long)s.games, (long long)s.placements, s.seconds, s.threads,
                  s.threads == 1 ? "" : "s");
    out += buf;
    std::snprintf(buf, sizeof buf, "  speed:     %.1f games/s, %.0f placements/s (%.0f per thread)\n",
                  s.GamesPerSecond(), s.PlacementsPerSecond(), s.PlacementsPerSecond() / s.threads);
    out += buf;
    std::snprintf(buf, sizeof buf, "  score:     mean %.2f  p10 %lld  p50 %lld  p90 %lld  max %lld\n", s.scoreMean,
                  (long long)s.scoreP10, (long long)s.scoreP50, (long long)s.scoreP90, (long long)s.scoreMax);
    out += buf;
    std::snprintf(buf, sizeof buf, "  moves:     %.2f per game\n", s.movesMean);
    out += buf;
    if (s.hasRotations) {
        std::snprintf(buf, sizeof buf, "  rotations: %lld earned, %lld spent\n", (long long)s.rotationsEarned,
                      (long long)s.rotationsSpent);
        out += buf;
    } else {
        std::snprintf(buf, sizeof buf, "  rows:      %lld broken\n", (long long)s.rowsBroken);
        out += buf;
    }
    out += "  lines:     ";
    if (s.linesByCount.empty()) out += "none";
    bool first = true;
    // Counts of 40 single and 7 double clears print as "1 at once x40, 2 at once x7"; `first`
    // holds back the comma before the first entry.
    for (const auto& [lines, times] : s.linesByCount) {
        std::snprintf(buf, sizeof buf, "%s%d at once x%lld", first ? "" : ", ", lines, (long long)times);
        out += buf;
        first = false;
    }
    out += "\n";
    std::snprintf(buf, sizeof buf, "  capped:    %lld games\n", (long long)s.capped);
    out += buf;
    // Shown only when there are stalls, so an ordinary report has no such line.
    if (s.stalls > 0) {
        std::snprintf(buf, sizeof buf, "  stalls:    %lld games ended with no move while not over\n",
                      (long long)s.stalls);
        out += buf;
    }
    return out;
}

}  // namespace Fernwick::Blocks
