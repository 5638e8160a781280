// Rules throughput: fit tests, line search and whole placements on both boards.
#include <benchmark/benchmark.h>

#include <vector>

#include "framework/generic/Random.h"
#include "game/blocks/rules/GameModel.h"
#include "game/blocks/rules/Modes.h"
#include "game/blocks/rules/Simulation.h"

using namespace Fernwick::Blocks;

namespace {

// Built once per board type, on the first call, and kept until the program ends, so the reference
// stays valid and the set-up cost is not repeated. InitData has to run before a reader sees the
// records.
template <class Board>
const BlocksItemData& Catalogue() {
    static const auto kItems = [] {
        auto c = MakeCatalogue(Board::kHex ? BoardKind::Hexagon : BoardKind::Square);
        c->InitData();
        return c;
    }();
    return *kItems;
}

// Boards as play leaves them: random pieces dropped until about half full.
template <class Board>
std::vector<Board> SampleBoards(int count) {
    // The fixed seed yields the same boards on each call, so benchmarks of one board type work on
    // equal input.
    std::vector<Board> boards;
    Quillon::Random rng(7);
    const BlocksItemData& items = Catalogue<Board>();
    while (int(boards.size()) < count) {
        Board b;
        while (b.FilledCount() < Board::PlayableCount() / 2) {
            const GridSelectsData& piece = items.Items[size_t(rng.Range(0, int(items.Items.size())))];
            const GridSelectData& o = piece.Selects[0];
            const auto anchors = b.FitAnchors(o);
            // A piece that fits nowhere ends the filling, and the board is kept as it is, perhaps
            // less than half full. Stopping here also keeps the random pick below from an empty
            // range.
            if (!anchors) break;
            // Picks one set bit of the anchor mask at random: with 5 anchors, an index from 0 to
            // 4.
            b.Drop(b.Collide(o, Bits::Nth(anchors, rng.Range(0, Bits::Popcount(anchors))), true), GridColor::Red);
        }
        boards.push_back(b);
    }
    return boards;
}

// Compiled from the catalogue once per board type. Callers index the table and the catalogue's
// Items with the same number, so the two orders must agree.
template <class Board>
const typename Board::ShapeTable& Shapes() {
    static const auto kTable = [] {
        typename Board::ShapeTable t;
        t.Build(Catalogue<Board>());
        return t;
    }();
    return kTable;
}

// The tray's test after a placement: three pieces, rotation held, compiled shapes
// (as the game model runs it).
template <class Board>
void BM_FitTestTray(benchmark::State& state) {
    const auto boards = SampleBoards<Board>(256);
    const auto& table = Shapes<Board>();
    const int shapes = int(Catalogue<Board>().Items.size());
    size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index only because there are 256 boards. It also advances i, so the
        // first round tests board 0 with shapes 7, 10 and 13, modulo the shape count.
        const Board& b = boards[i++ & 255];
        for (int k = 0; k < 3; ++k)
            benchmark::DoNotOptimize(b.CanPlaceOnGrid(table.Of(int((i * 7 + size_t(k) * 3) % size_t(shapes))), 0, true));
    }
}

// The same from the catalogue records, compiling each orientation on the way.
template <class Board>
void BM_FitTestTrayFromRecords(benchmark::State& state) {
    const auto boards = SampleBoards<Board>(256);
    const auto& items = Catalogue<Board>().Items;
    size_t i = 0;
    for (auto _ : state) {
        const Board& b = boards[i++ & 255];
        for (int k = 0; k < 3; ++k) {
            // Picks the same boards and shapes as BM_FitTestTray, so the difference in time is the
            // cost of working from records.
            const auto& piece = items[(i * 7 + size_t(k) * 3) % items.size()];
            benchmark::DoNotOptimize(b.CanPlaceOnGrid(piece, 0, true));
        }
    }
}

// Line search on boards from play.
template <class Board>
void BM_LineSearch(benchmark::State& state) {
    const auto boards = SampleBoards<Board>(256);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(Board::GetPossibleLines(boards[i++ & 255].Filled()));
}

template <class Board>
void BM_LineSearchFull(benchmark::State& state) {
    for (auto _ : state) {
        // Deliberately not const: DoNotOptimize then makes the compiler assume the mask may have
        // changed, and the search cannot be folded into a constant.
        auto full = Board::PlayableMask();
        benchmark::DoNotOptimize(full);
        benchmark::DoNotOptimize(Board::GetPossibleLines(full));
    }
}

// Hit, place, clear, and the fit test of the two pieces left.
template <class Board>
void BM_Placement(benchmark::State& state) {
    const auto boards = SampleBoards<Board>(256);
    const auto& items = Catalogue<Board>().Items;
    const auto& table = Shapes<Board>();
    Quillon::Random rng(11);
    size_t i = 0;
    for (auto _ : state) {
        // Works on a copy, since Drop changes the board and later rounds need the sample intact.
        // The copy is part of the measured time.
        Board b = boards[i++ & 255];
        const int shape = int(i % items.size());
        const auto anchors = b.FitAnchors(table.Of(shape)[0]);
        // A round without a fitting place still counts as an iteration, so it lowers the mean
        // time.
        if (!anchors) continue;
        const auto p = b.Collide(items[size_t(shape)].Selects[0], Bits::Nth(anchors, rng.Range(0, Bits::Popcount(anchors))), true);
        benchmark::DoNotOptimize(b.Drop(p, GridColor::Red));
        // With i at 1 the placed shape is 1 and the two left are 6 and 11, modulo the shape count.
        for (int k = 1; k < 3; ++k)
            benchmark::DoNotOptimize(b.CanPlaceOnGrid(table.Of(int((i + size_t(k) * 5) % items.size())), 0, true));
    }
}

template <class Board>
void BM_LineCellsInOrder(benchmark::State& state) {
    const auto boards = SampleBoards<Board>(256);
    size_t i = 0;
    for (auto _ : state) {
        // Complete one line on top of the sampled board so there is something to list.
        const auto counted = boards[i & 255].Filled() | Board::kT.lines[i % 8].mask;
        ++i;
        benchmark::DoNotOptimize(Board::LineCellsInOrder(counted));
    }
}

// Whole games with the random bot; items processed = placements.
void BM_SimRandomBot(benchmark::State& state) {
    const BlockModeRules& mode = *FindBlockMode(int(state.range(0)));
    SimOptions options;
    options.games = 2000;
    int64_t placements = 0;
    for (auto _ : state) {
        const ModeStats s = SimulateMode(mode, options);
        placements += s.placements;
        // A new seed per iteration plays different games each time, still in a repeatable
        // sequence.
        options.seed += 1;
    }
    state.SetItemsProcessed(placements);
    state.SetLabel(std::string(mode.name));
}

}  // namespace

// The templates run only for the boards registered here, so a new one needs a line for each board.
BENCHMARK(BM_FitTestTray<SquareBoard>);
BENCHMARK(BM_FitTestTray<HexBoard>);
BENCHMARK(BM_FitTestTrayFromRecords<SquareBoard>);
BENCHMARK(BM_FitTestTrayFromRecords<HexBoard>);
BENCHMARK(BM_LineSearch<SquareBoard>);
BENCHMARK(BM_LineSearch<HexBoard>);
BENCHMARK(BM_LineSearchFull<SquareBoard>);
BENCHMARK(BM_LineSearchFull<HexBoard>);
BENCHMARK(BM_LineCellsInOrder<SquareBoard>);
BENCHMARK(BM_LineCellsInOrder<HexBoard>);
BENCHMARK(BM_Placement<SquareBoard>);
BENCHMARK(BM_Placement<HexBoard>);
BENCHMARK(BM_SimRandomBot)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);
