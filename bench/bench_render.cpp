// The first scene (the lobby) headless at 540 x 960: start-up to the first drawn frame,
// the update (World::Frame and OnGui) and the drawing (software renderer) of a frame
// apart, and heap allocations per frame.
//
//   allocs_per_frame   global operator new calls per frame (SDL's own C allocations
//                      are not counted)
//   rasters_per_frame  texts rasterised per frame (a changing counter is one each)
#include "support/AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/HeadlessApp.h"
#include "platform/Renderer.h"
#include "scenes/Scenes.h"


namespace {

Platform::AppConfig Config() {
    Platform::AppConfig c;
    c.screenSize = {540, 960};
    c.simulatedClock = true;
    return c;
}

struct FirstScene {
    Platform::HeadlessApp app{Config()};
    Platform::Renderer* renderer = nullptr;

    FirstScene() {
        RegisterScenes(app.GetWorld());
        app.GetWorld().LoadSceneNow(app.GetWorld().SceneName(0));
        renderer = app.GetRenderer();
        // Warm up: every picture uploaded, the caches filled.
        for (int i = 0; i < 120; ++i) {
            app.Step();
            app.Core().Redraw(*renderer);
        }
    }
};

void Report(benchmark::State& state, long long allocations, long long rasters) {
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / n);
    state.counters["rasters_per_frame"] = benchmark::Counter(static_cast<double>(rasters) / n);
}

// Process-level start-up is measured by running the executable; this is the part we
// own: services, scene build, picture decoding, the first frame drawn.
void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        Platform::HeadlessApp app(Config());
        RegisterScenes(app.GetWorld());
        app.GetWorld().LoadSceneNow(app.GetWorld().SceneName(0));
        app.drawEveryFrame = true;
        app.Step();
        benchmark::DoNotOptimize(app.GetRenderer()->Stats().triangles);
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_Update(benchmark::State& state) {
    FirstScene scene;
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) scene.app.Step();
    Report(state, static_cast<long long>(Bench::AllocationCount() - before), 0);
}
BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond);

void BM_Draw(benchmark::State& state) {
    FirstScene scene;
    long long rasters = 0;
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        scene.app.Core().Redraw(*scene.renderer);
        rasters += scene.renderer->Stats().textRasters;
    }
    Report(state, static_cast<long long>(Bench::AllocationCount() - before), rasters);
    state.counters["triangles"] = benchmark::Counter(scene.renderer->Stats().triangles);
}
BENCHMARK(BM_Draw)->Unit(benchmark::kMillisecond);

void BM_Frame(benchmark::State& state) {
    FirstScene scene;
    scene.app.drawEveryFrame = true;
    long long rasters = 0;
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        scene.app.Step();
        rasters += scene.renderer->Stats().textRasters;
    }
    Report(state, static_cast<long long>(Bench::AllocationCount() - before), rasters);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

}  // namespace
