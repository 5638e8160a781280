// BricksFall rules: a whole turn resolved on a busy well (slide, submit, gravity,
// break cascade, next spawn), and the parts it is made of.
#include <benchmark/benchmark.h>

#include <vector>

#include "framework/generic/Random.h"
#include "game/bricks/rules/BricksGame.h"
#include "game/bricks/rules/BricksSimulation.h"
#include "support/AllocationCounter.h"

using namespace Fernwick::Blocks;

namespace {

// A whole game held by value next to one slide that is legal in it, so a benchmark can restore the
// state by plain assignment and replay the same move.
struct Position {
    BricksFallGame game;
    int brick = -1;
    int column = -1;
};

int FilledCells(const BricksWell& w) {
    // A cell counts as covered when its value is zero or more; negative values are empty.
    int n = 0;
    for (int r = 0; r < kWellRows; ++r)
        for (int c = 0; c < kWellCols; ++c) n += w.Cell(r, c) >= 0 ? 1 : 0;
    return n;
}

// Player turns from random play with at least 30 covered cells, each with a legal slide.
const std::vector<Position>& BusyPositions() {
    // Built once, on the first call, and shared by the benchmarks below. The seeds are fixed, so a
    // rebuilt list follows the same course.
    static const std::vector<Position> kPositions = [] {
        std::vector<Position> out;
        Quillon::Random rng(3);
        for (uint64_t seed = 1; out.size() < 256; ++seed) {
            BricksFallGame g;
            g.Start(seed, false, 6);
            // The size is tested here as well as in the outer loop, so collection stops mid-game
            // at exactly 256 entries, which the & 255 indexing relies on.
            for (int turn = 0; turn < 400 && !g.IsGameOver() && out.size() < 256; ++turn) {
                std::vector<std::pair<int, int>> slides;
                for (int i = 0; i < kBrickPoolSize; ++i) {
                    if (!g.CanPress(i)) continue;
                    // Staying in the start column is left out, since it would be no slide.
                    for (int x = g.Well().ReachLeft(i); x <= g.Well().ReachRight(i); ++x)
                        if (x != g.Brick(i).startX) slides.emplace_back(i, x);
                }
                if (slides.empty()) break;
                const auto [b, x] = slides[size_t(rng.Range(0, int(slides.size())))];
                // Stored before the slide is applied, so the copy still has its move to make. With
                // 29 covered cells the turn is played but not kept.
                if (FilledCells(g.Well()) >= 30) out.push_back(Position{g, b, x});
                g.Slide(b, x);
                g.Resolve();
            }
        }
        return out;
    }();
    return kPositions;
}

// items processed = turns resolved.
void BM_BricksResolvedTurn(benchmark::State& state) {
    // Fetched before the allocation count is read, so building the list is not charged to the
    // turns.
    const auto& positions = BusyPositions();
    BricksFallGame g;
    size_t i = 0;
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        // The mask wraps the index: i = 256 reads entry 0 again.
        const Position& p = positions[i++ & 255];
        g = p.game;  // about 45 ns of the figure (BM_BricksCopyPosition)
        g.Slide(p.brick, p.column);
        g.Resolve();
        benchmark::DoNotOptimize(g.Score());
    }
    const uint64_t allocations = Bench::AllocationCount() - before;
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["allocs_per_turn"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_BricksResolvedTurn);

// The copy of a position alone, to subtract from the turn above.
void BM_BricksCopyPosition(benchmark::State& state) {
    const auto& positions = BusyPositions();
    BricksFallGame g;
    size_t i = 0;
    for (auto _ : state) {
        g = positions[i++ & 255].game;
        // Exposing the address and clobbering memory makes the copy observable; otherwise the
        // compiler could drop it as unused.
        benchmark::DoNotOptimize(&g);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_BricksCopyPosition);

void BM_BricksGravityPass(benchmark::State& state) {
    const auto& positions = BusyPositions();
    BricksWell w;
    GravityResult moves;
    size_t i = 0;
    for (auto _ : state) {
        // Gravity changes the well, so each pass starts from a fresh copy, whose cost is in the
        // figure. The recorded slide is not applied here.
        w = positions[i++ & 255].game.Well();
        w.Gravity(moves);
        benchmark::DoNotOptimize(moves.count);
    }
}
BENCHMARK(BM_BricksGravityPass);

// Whole games; items processed = slides.
void BM_BricksSimGames(benchmark::State& state) {
    const BotKind bot = BotKind(state.range(0));
    int64_t slides = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        // A new seed per iteration gives games of varying length, hence the rate per slide.
        const GameResult r = PlayBricksGame(seed++, bot, true, 100000);
        slides += r.moves;
        benchmark::DoNotOptimize(r.score);
    }
    state.SetItemsProcessed(slides);
}
BENCHMARK(BM_BricksSimGames)->Arg(int(BotKind::Random))->Arg(int(BotKind::Greedy));

}  // namespace
