// Tween update cost: 1,000 to 64,000 running tweens (move and fade) advanced frame after
// frame. Reports nanoseconds per tween update and heap allocations per steady frame
// (every global operator new of this program is counted).
//
// Goals: at most 15 ns per tween update, no allocation in a steady frame.
#include "support/AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "framework/tween/CTweens.h"
#include "framework/tween/TweenChainer.h"
#include "framework/tween/TweenComponents.h"
#include "platform/Graphics.h"
#include "platform/World.h"


namespace {

using namespace Quillon::Tween;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmupFrames = 120;  // every tween past its delay and through a loop turn

enum class Kind { Move, Fade, Mixed };

// N objects with an image each, and one endless Yoyo tween per object.
struct Scene {
    Platform::World world;
    std::vector<std::unique_ptr<ITween>> tweens;

    Scene(int count, Kind kind, bool allEasings) {
        Platform::SceneObject* root = world.CreateObject("root");
        tweens.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            Platform::SceneObject* obj = world.CreateObject("item", root);
            obj->AddComponent<Platform::UiImage>();
            // Different lengths keep the tweens out of step, as in a real scene.
            const float duration = 0.3f + 0.05f * static_cast<float>(i % 11);
            const Easing ease = allEasings ? static_cast<Easing>(i % kEasingCount) : Easing::OutQuad;
            const bool move = kind == Kind::Move || (kind == Kind::Mixed && i % 2 == 0);
            if (move) {
                auto t = std::make_unique<CTweenMove>(
                    "move", TargetType::Rect, obj,
                    std::vector<MoveData>{MoveData(Platform::Vector2{100, 40}, duration, TweenType::To, ease)},
                    LoopData(-1, Loop::Yoyo));
                t->Start();
                tweens.push_back(std::move(t));
            } else {
                auto t = std::make_unique<CTweenFade>("fade", TargetType::Image, obj,
                                                      std::vector<FadeData>{FadeData(0.0f, duration, ease)},
                                                      LoopData(-1, Loop::Yoyo));
                t->Start();
                tweens.push_back(std::move(t));
            }
        }
    }

    void Frame() {
        for (const auto& t : tweens) t->UpdateTween(kDt);
    }
};

void Report(benchmark::State& state, int count, std::chrono::steady_clock::duration elapsed, uint64_t allocations) {
    const double updates = static_cast<double>(count) * static_cast<double>(state.iterations());
    const double ns = static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
    state.counters["ns_per_update"] = updates > 0 ? ns / updates : 0.0;
    state.counters["allocs_per_frame"] =
        state.iterations() > 0 ? static_cast<double>(allocations) / static_cast<double>(state.iterations()) : 0.0;
    state.SetItemsProcessed(static_cast<int64_t>(updates));
}

void RunTweens(benchmark::State& state, Kind kind, bool allEasings) {
    const int count = static_cast<int>(state.range(0));
    Scene scene(count, kind, allEasings);
    for (int i = 0; i < kWarmupFrames; ++i) scene.Frame();

    const uint64_t allocBefore = Bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scene.Frame();
        benchmark::ClobberMemory();
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    Report(state, count, elapsed, Bench::AllocationCount() - allocBefore);
}

void BM_TweenMove(benchmark::State& state) { RunTweens(state, Kind::Move, false); }
void BM_TweenFade(benchmark::State& state) { RunTweens(state, Kind::Fade, false); }
// Half moves, half fades, every easing curve in turn: the switch is not predictable.
void BM_TweenMixedEasings(benchmark::State& state) { RunTweens(state, Kind::Mixed, true); }

// The same tweens as scene components, advanced through one chainer group.
void BM_ChainerGroup(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Platform::World world;
    Platform::SceneObject* root = world.CreateObject("root");
    for (int i = 0; i < count; ++i) {
        Platform::SceneObject* obj = world.CreateObject("item", root);
        obj->AddComponent<Platform::UiImage>();
        auto* move = obj->AddComponent<TweenMove>();
        move->m_tweenData.m_id = "tw_show";
        move->m_type = TargetType::Rect;
        move->m_moveData = {
            MoveData(Platform::Vector2{100, 40}, 0.3f + 0.05f * static_cast<float>(i % 11), TweenType::To, Easing::OutQuad)};
        move->m_loopData = LoopData(-1, Loop::Yoyo);
    }
    CTweenChainer chainer;
    chainer.Add(root, true);
    chainer.PlayExistingTween("tw_show");
    for (int i = 0; i < kWarmupFrames; ++i) chainer.Update(kDt);

    const uint64_t allocBefore = Bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        chainer.Update(kDt);
        benchmark::ClobberMemory();
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    Report(state, count, elapsed, Bench::AllocationCount() - allocBefore);
}

}  // namespace

BENCHMARK(BM_TweenMove)->Arg(100)->Arg(1000)->Arg(10000)->Arg(64000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenFade)->Arg(1000)->Arg(10000)->Arg(64000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenMixedEasings)->Arg(1000)->Arg(10000)->Arg(64000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChainerGroup)->Arg(1000)->Arg(10000)->Arg(64000)->Unit(benchmark::kMicrosecond);
