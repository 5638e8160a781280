// Particle emitters in a steady state: every particle of a looping emitter cycles
// (wait, show, move, hide) while we time the per-frame update and count heap
// allocations. Goal: no allocation in a steady frame.
//
//   time_per_particle  time of one frame's update divided by the particles in it
//                      (printed with an SI prefix: "38.4n" is 38.4 ns)
//   allocs_per_frame   heap allocations (global operator new) per frame
#include "support/AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "game/blocks/effects/BlocksParticleController.h"
#include "platform/Graphics.h"
#include "platform/World.h"


namespace {

using Fernwick::Blocks::BlocksParticleController;
using Fernwick::Blocks::ParticleType;

constexpr float kDt = 1 / 60.0f;

// A canvas with one looping emitter of n particles, warmed up until every particle has
// been through its cycle.
struct Scene {
    Platform::World world{{540, 960}};
    BlocksParticleController* emitter = nullptr;

    Scene(ParticleType type, int n) {
        Platform::SceneObject* canvas = world.CreateObject("canvas");
        canvas->AddComponent<Platform::UiCanvas>();
        canvas->AddComponent<Platform::UiScaler>()->Apply();
        Platform::SceneObject* obj = world.CreateObject("emitter", canvas);
        obj->Rect().sizeDelta = {540, 960};
        Platform::SceneObject* tmpl = world.CreateObject("template", canvas);
        tmpl->AddComponent<Platform::UiImage>();
        auto sprite = std::make_shared<Platform::Sprite>();
        sprite->name = "spark";
        sprite->width = 24;
        sprite->height = 24;
        emitter = obj->AddComponent<BlocksParticleController>();
        emitter->m_type = type;
        emitter->m_template = tmpl;
        emitter->m_total = n;
        emitter->m_isLoop = true;
        emitter->m_sprites = {sprite};
        emitter->InitParticleController();
        emitter->StartParticle();
        for (int i = 0; i < 60 * 12; ++i) emitter->UpdateParticleController(kDt);
    }
};

void Report(benchmark::State& state, int n, long long allocations) {
    state.counters["time_per_particle"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * n);
}

// The emitter's own update, as its owner calls it every frame.
void BM_ParticleUpdate(benchmark::State& state) {
    const auto type = static_cast<ParticleType>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    Scene scene(type, n);
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) {
        scene.emitter->UpdateParticleController(kDt);
        benchmark::ClobberMemory();
    }
    Report(state, n, static_cast<long long>(Bench::AllocationCount() - before));
    state.SetLabel(std::string("kind ") + std::to_string(state.range(0)));
}

// A whole platform frame around the same emitter (input poll, passes, layout), for
// the allocations a steady game frame makes beside the particles.
class EmitterDriver : public Platform::Component<EmitterDriver> {
public:
    BlocksParticleController* emitter = nullptr;
    void OnFrame(float dt) override { emitter->UpdateParticleController(dt); }
};

void BM_ParticleWorldFrame(benchmark::State& state) {
    const auto type = static_cast<ParticleType>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    Scene scene(type, n);
    scene.world.CreateObject("driver")->AddComponent<EmitterDriver>()->emitter = scene.emitter;
    for (int i = 0; i < 10; ++i) scene.world.Frame(kDt);
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) scene.world.Frame(kDt);
    Report(state, n, static_cast<long long>(Bench::AllocationCount() - before));
}

void Kinds(benchmark::internal::Benchmark* b) {
    for (int kind = 0; kind <= 5; ++kind)
        for (int n : {1000, 10000}) b->Args({kind, n});
}

}  // namespace

BENCHMARK(BM_ParticleUpdate)->Apply(Kinds)->ArgNames({"kind", "particles"});
BENCHMARK(BM_ParticleWorldFrame)->Args({0, 1000})->Args({0, 10000})->Args({3, 10000})->ArgNames({"kind", "particles"});
