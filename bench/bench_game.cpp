// A block mode as the player has it, headless at 540 x 960 with the software
// renderer: start-up to the first drawn frame of a mode, a steady frame (a game in
// progress, nothing moving), and the busiest moment: a drop that completes several
// lines at once, with the break animation and its particles. Update (clock, World
// frame, audio, OnGui) and drawing are timed apart.
//
//   update_ms / render_ms        mean CPU time per frame over the frames measured
//   update_max_ms / render_max_ms   the slowest frame
//   allocs_per_frame             global operator new calls per frame
//   cleared_cells                cells on the lines the measured drop completed
//   drop_update_ms, drop_allocs  the update and allocations of the frame that takes the drop
//   warm_drop_allocs             the same allocations over the drops after the first five
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drive/Finger.h"
#include "game/blocks/board/BlocksGrid.h"
#include "game/blocks/board/BlocksGridItem.h"
#include "game/blocks/flow/BlocksGameController.h"
#include "game/blocks/rules/Bits.h"
#include "game/blocks/rules/Modes.h"
#include "game/blocks/tray/BlocksSelect.h"
#include "game/blocks/tray/BlocksSelectItem.h"
#include "platform/HeadlessApp.h"
#include "platform/Renderer.h"
#include "scenes/Scenes.h"
#include "support/AllocationCounter.h"
#include "support/SaveFolder.h"

namespace {

namespace Blocks = Fernwick::Blocks;
using Platform::Vector2;
using Clock = std::chrono::steady_clock;

struct FrameTimes {
    double update = 0.0, render = 0.0, updateMax = 0.0, renderMax = 0.0;
    int frames = 0;
    void Add(double u, double r) {
        update += u;
        render += r;
        updateMax = std::max(updateMax, u);
        renderMax = std::max(renderMax, r);
        ++frames;
    }
};

class Game {
public:
    explicit Game(const char* scene) {
        m_app = Bench::StartScene(m_data, scene);
        m_renderer = m_app->GetRenderer();
        for (const auto& root : World().Roots())
            if ((m_game = root->GetComponentInChildren<Blocks::BlocksGameController>())) break;
    }

    Platform::World& World() { return m_app->GetWorld(); }
    Blocks::BlocksGameController* Controller() const { return m_game; }
    Blocks::BlocksGrid& Board() const { return *m_game->m_grid; }
    Blocks::BlocksSelect& Tray() const { return *m_game->m_selection; }

    // One frame as the app runs it, update and drawing timed apart (seconds).
    void Frame(FrameTimes* times = nullptr) {
        const float dt = Platform::HeadlessApp::kStep;
        Platform::AppCore& core = m_app->Core();
        const Clock::time_point t0 = Clock::now();
        core.GetClock().Advance(dt);
        World().Frame(dt);
        core.Audio().Update(dt);
        World().Gui();
        const Clock::time_point t1 = Clock::now();
        m_renderer->DrawScene(World());
        m_renderer->DrawGuiLabels(World());
        m_renderer->Submit();
        const Clock::time_point t2 = Clock::now();
        if (times)
            times->Add(std::chrono::duration<double>(t1 - t0).count(), std::chrono::duration<double>(t2 - t1).count());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Waits for a dealt piece that a press would pick up; null when none comes.
    Blocks::BlocksSelectItem* IdlePiece() {
        for (int i = 0; i < 240; ++i) {
            for (int id : Tray().Model().Actives()) {
                Blocks::BlocksSelectItem* piece = Tray().Item(id);
                Platform::UiGraphic* hit = World().Pick(piece->ItemRect()->WorldPosition());
                if (hit && (hit->Object() == piece->Object() || hit->Object()->IsDescendantOf(piece->Object())))
                    return piece;
            }
            Frame();
        }
        return nullptr;
    }

    // Fills the lines the piece would cover at `anchor` (rows and columns of the
    // squares, rows of the hexagon), except the piece's own cells: its drop completes
    // all of them. Returns the cells on those lines.
    int PrepareLines(const Blocks::BlocksSelectItem& piece, int anchor) {
        Blocks::BlocksGrid& board = Board();
        board.Reset();
        const Blocks::BoardRules& rules = board.Rules();
        const Blocks::BoardRules::Placement p = rules.Collide(piece.CurrentGridData(), anchor, true);
        if (!p.ok) return 0;
        const bool squares = rules.Rows() == rules.Cols();
        std::vector<bool> rows(size_t(rules.Rows())), cols(size_t(rules.Cols()));
        Blocks::Bits::ForEach(p.cells, [&](int cell) {
            rows[size_t(cell / rules.Cols())] = true;
            cols[size_t(cell % rules.Cols())] = squares;
        });
        const Blocks::BlocksPieceData& look = m_game->Pieces().front();
        for (Blocks::BlocksGridItem* cell : board.Grids()) {
            const int i = cell->CellIndex();
            const bool onLine = rows[size_t(i / rules.Cols())] || cols[size_t(i % rules.Cols())];
            if (onLine && rules.IsPlayable(i) && !Blocks::BoardRules::Has(p.cells, i))
                cell->SetFilled(true, look.Sprite, look.Color);
        }
        std::vector<int> cleared;
        rules.LineCellsInOrder(rules.Filled() | p.cells, cleared);
        return static_cast<int>(cleared.size());
    }

    // Drags the piece so that its first cell picture lands on the anchor cell, up to
    // the frame before the release; the release is queued for the next frame.
    bool DragTo(Blocks::BlocksSelectItem& piece, int anchor) {
        const Vector2 cell = Board().Grids()[static_cast<size_t>(anchor)]->ItemRect()->WorldPosition();
        if (!Drive::DragFirstCellTo(m_finger, piece, cell, {{0.0f, 200.0f}, 1, 1, false})) return false;
        m_holdFrame = true;
        m_finger.Up();
        m_holdFrame = false;
        return Board().Formed() != nullptr;
    }

private:
    Bench::SaveFolder m_data{Bench::kTutorialsDone};
    std::unique_ptr<Platform::HeadlessApp> m_app;
    Platform::Renderer* m_renderer = nullptr;
    Blocks::BlocksGameController* m_game = nullptr;
    // The finger runs a frame after each sample, but the release waits for the measured frame.
    bool m_holdFrame = false;
    Drive::Finger m_finger{[this](const Platform::PointerSample& s) { m_app->Core().Pointer(s); },
                           [this] {
                               if (!m_holdFrame) Frame();
                           }};
};

void Report(benchmark::State& state, const FrameTimes& t, uint64_t allocations) {
    const double n = std::max(1, t.frames);
    state.counters["update_ms"] = benchmark::Counter(t.update * 1000.0 / n);
    state.counters["render_ms"] = benchmark::Counter(t.render * 1000.0 / n);
    state.counters["update_max_ms"] = benchmark::Counter(t.updateMax * 1000.0);
    state.counters["render_max_ms"] = benchmark::Counter(t.renderMax * 1000.0);
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / n);
}

const char* SceneOf(const benchmark::State& state) {
    return Fernwick::Blocks::kBlockModes[static_cast<size_t>(state.range(0))].name.data();
}

// Our part of start-up: services, the lobby with the engine, the mode's scene, its
// pictures decoded and uploaded, the first frame drawn.
//   allocs   global operator new calls from the start to the first frame drawn
void BM_StartToFirstFrame(benchmark::State& state) {
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = Bench::AllocationCount();
        Game game(SceneOf(state));
        game.Frame();
        allocations += Bench::AllocationCount() - before;
        benchmark::DoNotOptimize(game.Controller());
    }
    state.counters["allocs"] = benchmark::Counter(double(allocations) / double(state.iterations()));
    state.SetLabel(SceneOf(state));
}
BENCHMARK(BM_StartToFirstFrame)->DenseRange(0, int(Fernwick::Blocks::kBlockModeCount) - 1)->Unit(benchmark::kMillisecond);

// Restart as the end screen's button asks for it: the mode's scene loaded again, up to
// its first frame drawn (main-thread work only; the cover's fade is not counted).
//   restart_ms   the frame that reloads the scene and the first frame after it
//   allocs       global operator new calls in those frames
void BM_Restart(benchmark::State& state) {
    Game game(SceneOf(state));
    game.Frames(240);
    uint64_t allocations = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const uint64_t before = Bench::AllocationCount();
        const Clock::time_point t0 = Clock::now();
        game.World().LoadScene(SceneOf(state));
        game.Frame();  // the load happens at this frame's end
        game.Frame();  // the new scene's first frame
        const Clock::time_point t1 = Clock::now();
        allocations += Bench::AllocationCount() - before;
        seconds += std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        state.PauseTiming();
        game.Frames(30);
        state.ResumeTiming();
    }
    state.counters["restart_ms"] = benchmark::Counter(seconds * 1000.0 / double(state.iterations()));
    state.counters["allocs"] = benchmark::Counter(double(allocations) / double(state.iterations()));
    state.SetLabel(SceneOf(state));
}
BENCHMARK(BM_Restart)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond);

// A game in progress with nothing moving: the frame a player sees most.
void BM_SteadyFrame(benchmark::State& state) {
    Game game(SceneOf(state));
    game.Frames(240);  // the cover lifted, the deal in, every cache warm
    FrameTimes t;
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) game.Frame(&t);
    Report(state, t, Bench::AllocationCount() - before);
    state.SetLabel(SceneOf(state));
}
BENCHMARK(BM_SteadyFrame)->DenseRange(0, int(Fernwick::Blocks::kBlockModeCount) - 1)->Unit(benchmark::kMillisecond);

// The busiest moment: the drop that completes every row and column of the piece,
// and the half second after it (break animation, particles, the score counting).
void BM_MultiLineBreak(benchmark::State& state) {
    constexpr int kFramesAfterDrop = 30;
    constexpr int kColdDrops = 5;
    Game game(SceneOf(state));
    game.Frames(240);
    FrameTimes t;
    uint64_t allocations = 0;
    int cleared = 0;
    double dropFrame = 0.0;  // update of the frame that takes the drop
    uint64_t dropAllocs = 0, warmAllocs = 0;
    int drops = 0;
    for (auto _ : state) {
        Blocks::BlocksSelectItem* piece = game.IdlePiece();
        if (!piece) {
            state.SkipWithError("no piece to drag");
            break;
        }
        // An anchor near the middle where the piece fits on the empty board.
        const Blocks::BoardRules& rules = game.Board().Rules();
        game.Board().Reset();
        int anchor = -1;
        for (int i = rules.Cells() / 2 - rules.Cols() / 2; i < rules.Cells() && anchor < 0; ++i)
            if (rules.IsPlayable(i) && rules.Collide(piece->CurrentGridData(), i, true).ok) anchor = i;
        if (anchor < 0) continue;
        cleared = game.PrepareLines(*piece, anchor);
        if (!game.DragTo(*piece, anchor)) {
            state.SkipWithError("the drop was not previewed");
            break;
        }
        const uint64_t before = Bench::AllocationCount();
        FrameTimes drop;
        game.Frame(&drop);
        dropFrame += drop.update;
        dropAllocs += Bench::AllocationCount() - before;
        // Warm: pools grown and the pictures in play decoded by the earlier drops.
        if (++drops > kColdDrops) warmAllocs += Bench::AllocationCount() - before;
        for (int i = 1; i < kFramesAfterDrop; ++i) game.Frame(&drop);
        allocations += Bench::AllocationCount() - before;
        t.update += drop.update;
        t.render += drop.render;
        t.updateMax = std::max(t.updateMax, drop.updateMax);
        t.renderMax = std::max(t.renderMax, drop.renderMax);
        t.frames += drop.frames;
        state.SetIterationTime(drop.update + drop.render);
        game.Frames(90);  // the rest of the animation, outside the measure
    }
    Report(state, t, allocations);
    state.counters["cleared_cells"] = benchmark::Counter(cleared);
    state.counters["drop_update_ms"] = benchmark::Counter(dropFrame * 1000.0 / double(state.iterations()));
    state.counters["drop_allocs"] = benchmark::Counter(double(dropAllocs) / double(state.iterations()));
    state.counters["warm_drop_allocs"] =
        benchmark::Counter(drops > kColdDrops ? double(warmAllocs) / double(drops - kColdDrops) : 0.0);
    state.SetLabel(SceneOf(state));
}
BENCHMARK(BM_MultiLineBreak)->DenseRange(0, int(Fernwick::Blocks::kBlockModeCount) - 1)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
