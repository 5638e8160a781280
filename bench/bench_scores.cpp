// The score server's check of one submission: the move record decoded and replayed on
// the rules model from the day's deal, per mode, on a long game (the greedy bot with
// its continue). Goal: under 0.2 ms for a long game.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "Verify.h"
#include "game/blocks/rules/MoveRecord.h"
#include "game/blocks/rules/Simulation.h"
#include "game/bricks/rules/BricksSimulation.h"

namespace {

namespace Blocks = Fernwick::Blocks;

const Blocks::DailyDate kDay{2027, 1, 3};

nlohmann::json LongGame(const Blocks::ModeInfo& mode, int64_t& moves) {
    Blocks::MoveRecord record;
    const uint64_t seed = Blocks::DailySeed(kDay, mode.gameIndex);
    Blocks::GameResult result;
    if (mode.IsBlockMode()) {
        auto catalogue = Blocks::MakeCatalogue(mode.board);
        catalogue->InitData();
        result = Blocks::PlayGame(mode, *catalogue, seed, Blocks::BotKind::Greedy, true, 100000, &record);
    } else {
        result = Blocks::PlayBricksGame(seed, Blocks::BotKind::Greedy, true, 100000, &record);
    }
    moves = int64_t(record.moves.size());
    return nlohmann::json::parse(Blocks::EncodeMoveRecord(record));
}

void BM_VerifySubmission(benchmark::State& state) {
    const Blocks::ModeInfo& mode = Blocks::kModes[size_t(state.range(0))];
    int64_t moves = 0;
    const nlohmann::json record = LongGame(mode, moves);
    Scores::Verdict last;
    for (auto _ : state) {
        last = Scores::VerifyDailyGame(mode, kDay, record);
        benchmark::DoNotOptimize(last.score);
    }
    if (!last.ok) state.SkipWithError(("the replay refused the bot's game: " + last.reason).c_str());
    state.SetLabel(std::string(mode.name) + ", " + std::to_string(moves) + " moves, " + std::to_string(last.moves) +
                   " placed, score " + std::to_string(last.score));
}
BENCHMARK(BM_VerifySubmission)->DenseRange(0, int(Blocks::kModeCount) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
