// BricksFall as the player has it, headless at 540 x 960 with the software renderer:
// a steady frame, a turn resolving after a slide (falls, breaks, the next spawn),
// and the busiest moment, the tutorial's first slide that breaks two rows with their
// pops and particles. Update (clock, World frame, audio, OnGui) is timed apart from
// drawing.
//
//   update_ms, update_max_ms   mean and slowest update per frame over the frames measured
//   render_ms                  mean drawing per frame
//   allocs_per_frame           global operator new calls per frame, update and drawing
//   update_allocs_per_frame    those of the update alone (drawing a changed score's
//                              text makes its texture)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "drive/Finger.h"
#include "drive/ScreenReader.h"
#include "game/bricks/BricksFallGameController.h"
#include "game/bricks/rules/BricksSimulation.h"
#include "platform/HeadlessApp.h"
#include "platform/Renderer.h"
#include "scenes/Scenes.h"
#include "support/AllocationCounter.h"
#include "support/SaveFolder.h"

namespace {

namespace Blocks = Fernwick::Blocks;
using Platform::Vector2;
using Clock = std::chrono::steady_clock;

using Bench::kNewPlayer;
using Bench::kTutorialsDone;

struct Times {
    double update = 0, render = 0, updateMax = 0;
    int frames = 0;
    uint64_t allocations = 0;
    uint64_t updateAllocations = 0;
    void Add(const Times& o) {
        update += o.update;
        updateMax = std::max(updateMax, o.updateMax);
        render += o.render;
        frames += o.frames;
        allocations += o.allocations;
        updateAllocations += o.updateAllocations;
    }
};

class BricksGame {
public:
    explicit BricksGame(const char* save) : m_data(save) {
        m_app = Bench::StartScene(m_data, "BricksFall");
        m_renderer = m_app->GetRenderer();
    }
    // The game goes before its folder.
    ~BricksGame() { m_app.reset(); }

    Platform::World& World() { return m_app->GetWorld(); }
    Blocks::BricksFallGameController& Controller() {
        return *World().Find("GameController")->GetComponent<Blocks::BricksFallGameController>();
    }
    const Blocks::BricksFallGame& Model() { return Controller().Game(); }

    void Frame(Times* t = nullptr) {
        const float dt = Platform::HeadlessApp::kStep;
        Platform::AppCore& core = m_app->Core();
        const uint64_t allocs = Bench::AllocationCount();
        const Clock::time_point t0 = Clock::now();
        core.GetClock().Advance(dt);
        World().Frame(dt);
        core.Audio().Update(dt);
        World().Gui();
        const Clock::time_point t1 = Clock::now();
        const uint64_t updateAllocs = Bench::AllocationCount() - allocs;
        m_renderer->DrawScene(World());
        m_renderer->DrawGuiLabels(World());
        m_renderer->Submit();
        const Clock::time_point t2 = Clock::now();
        if (!t) return;
        const double u = std::chrono::duration<double>(t1 - t0).count();
        t->update += u;
        t->updateMax = std::max(t->updateMax, u);
        t->render += std::chrono::duration<double>(t2 - t1).count();
        t->allocations += Bench::AllocationCount() - allocs;
        t->updateAllocations += updateAllocs;
        ++t->frames;
    }
    void Frames(int n, Times* t = nullptr) {
        for (int i = 0; i < n; ++i) Frame(t);
    }

    // Slides the brick to the column, a frame per sample; the release is sent but its
    // frame is the caller's.
    void Slide(int brick, int column) {
        Drive::SlideBrickToColumn(m_finger, Drive::SceneView::Of(World()), brick, column, {.release = false});
        m_hold = true;
        m_finger.Up();
        m_hold = false;
    }
    // Waits for the player's turn.
    bool Settle() {
        for (int i = 0; i < 600; ++i) {
            if (Model().Phase() == Blocks::BricksPhase::PlayerTurn || Model().IsGameOver()) return !Model().IsGameOver();
            Frame();
        }
        return false;
    }

private:
    Bench::SaveFolder m_data;
    std::unique_ptr<Platform::HeadlessApp> m_app;
    Platform::Renderer* m_renderer = nullptr;
    bool m_hold = false;
    Drive::Finger m_finger{[this](const Platform::PointerSample& s) { m_app->Core().Pointer(s); },
                           [this] {
                               if (!m_hold) Frame();
                           }};
};

void Report(benchmark::State& state, const Times& t) {
    const double n = std::max(1, t.frames);
    state.counters["update_ms"] = benchmark::Counter(t.update * 1000.0 / n);
    state.counters["update_max_ms"] = benchmark::Counter(t.updateMax * 1000.0);
    state.counters["render_ms"] = benchmark::Counter(t.render * 1000.0 / n);
    state.counters["allocs_per_frame"] = benchmark::Counter(double(t.allocations) / n);
    state.counters["update_allocs_per_frame"] = benchmark::Counter(double(t.updateAllocations) / n);
}

void BM_BricksSteadyFrame(benchmark::State& state) {
    BricksGame game(kTutorialsDone);
    game.Frames(240);
    Times t;
    for (auto _ : state) game.Frame(&t);
    Report(state, t);
}
BENCHMARK(BM_BricksSteadyFrame)->Unit(benchmark::kMillisecond);

// From the release of a slide to the next player's turn, pools warmed by earlier turns.
void BM_BricksResolvingTurn(benchmark::State& state) {
    BricksGame game(kTutorialsDone);
    game.Frames(120);
    Blocks::BricksSlideBot bot;
    bot.Reset(Blocks::BotKind::Greedy, 7);
    Times t;
    int turns = 0;
    for (auto _ : state) {
        Blocks::BricksSlideBot::Move m;
        if (!game.Settle() || !bot.Choose(game.Model(), m)) {
            state.SkipWithError("the game ended");
            break;
        }
        game.Slide(m.brick, m.column);
        Times turn;
        game.Frame(&turn);
        for (int i = 0; i < 600 && game.Model().Phase() != Blocks::BricksPhase::PlayerTurn; ++i) game.Frame(&turn);
        // The first turns fill the pools; the rest are measured.
        if (++turns <= 5) continue;
        t.Add(turn);
        state.SetIterationTime(turn.update);
    }
    Report(state, t);
}
BENCHMARK(BM_BricksResolvingTurn)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

// The tutorial's first slide: two rows break at once, cells pop with sparks and glints.
void BM_BricksTwoRowBreak(benchmark::State& state) {
    BricksGame game(kNewPlayer);
    Times t;
    for (auto _ : state) {
        state.PauseTiming();
        game.World().LoadScene("BricksFall");
        game.Frames(90);
        int pair = -1;
        for (int i = 0; i < Blocks::kBrickPoolSize && pair < 0; ++i)
            if (game.Model().CanPress(i)) pair = i;
        state.ResumeTiming();
        if (pair < 0) {
            state.SkipWithError("no tutorial brick");
            break;
        }
        game.Slide(pair, game.Model().Brick(pair).startX + 1);
        Times turn;
        game.Frames(60, &turn);  // the fall, the break delay, the pops and particles
        if (game.Model().RowsBroken() != 2) {
            state.SkipWithError("the slide did not break two rows");
            break;
        }
        t.Add(turn);
        state.SetIterationTime(turn.update);
    }
    Report(state, t);
}
BENCHMARK(BM_BricksTwoRowBreak)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
