// Tween update cost: 1,000 to 64,000 running tweens (move and fade) advanced frame after
// frame. Reports nanoseconds per tween update and heap allocations per steady frame
// (every global operator new of this program is counted).
//
// Beside ours, in the same process and on the same kind of scene: the tweeny library
// (Debian's libtweeny-dev, when installed) stepping the same moves and fades and writing
// them to the same elements, and a bare loop that does only the arithmetic and the write,
// the floor any tween engine stands on.
//
// Goals: at most 8 ns per update at 1,000 tweens and 12 ns at 64,000, ahead of tweeny
// at every count; no allocation in a steady frame.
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

#if TESSALUNE_HAVE_TWEENY
#include <tweeny/tweeny.h>
#endif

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

// Warms `frame` up, then times it per benchmark iteration with the heap allocations it makes.
template <class Frame>
void MeasureFrames(benchmark::State& state, int count, Frame&& frame) {
    for (int i = 0; i < kWarmupFrames; ++i) frame();
    const uint64_t allocBefore = Bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame();
        benchmark::ClobberMemory();
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    Report(state, count, elapsed, Bench::AllocationCount() - allocBefore);
}

void RunTweens(benchmark::State& state, Kind kind, bool allEasings) {
    const int count = static_cast<int>(state.range(0));
    Scene scene(count, kind, allEasings);
    MeasureFrames(state, count, [&] { scene.Frame(); });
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
    MeasureFrames(state, count, [&] { chainer.Update(kDt); });
}

// What every engine must do at least: per element an elapsed time, an eased fraction
// and the values written, with the same yoyo turns.
struct BareTween {
    float* out = nullptr;
    float from[2] = {}, change[2] = {};
    float elapsed = 0.0f, duration = 0.0f;
    int count = 0;
};

void RunBare(benchmark::State& state, Kind kind) {
    const int count = static_cast<int>(state.range(0));
    Platform::World world;
    Platform::SceneObject* root = world.CreateObject("root");
    std::vector<BareTween> tweens(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Platform::SceneObject* obj = world.CreateObject("item", root);
        auto* image = obj->AddComponent<Platform::UiImage>();
        BareTween& t = tweens[static_cast<size_t>(i)];
        t.duration = 0.3f + 0.05f * static_cast<float>(i % 11);
        if (kind == Kind::Move) {
            t.out = &obj->Rect().anchoredPosition.x;
            t.change[0] = 100.0f;
            t.change[1] = 40.0f;
            t.count = 2;
        } else {
            t.out = &image->color.a;
            t.from[0] = 1.0f;
            t.change[0] = -1.0f;
            t.count = 1;
        }
    }
    auto frame = [&] {
        for (BareTween& t : tweens) {
            t.elapsed += kDt;
            if (t.elapsed > t.duration) {  // a yoyo turn
                t.elapsed = 0.0f;
                for (int k = 0; k < t.count; ++k) {
                    t.from[k] += t.change[k];
                    t.change[k] = -t.change[k];
                }
            }
            const float e = CEasings::GetEasing(t.elapsed / t.duration, Easing::OutQuad);
            for (int k = 0; k < t.count; ++k) t.out[k] = t.from[k] + t.change[k] * e;
        }
    };
    MeasureFrames(state, count, frame);
}

void BM_BareLoopMove(benchmark::State& state) { RunBare(state, Kind::Move); }
void BM_BareLoopFade(benchmark::State& state) { RunBare(state, Kind::Fade); }

#if TESSALUNE_HAVE_TWEENY
// tweeny's tweens of the same lengths (whole milliseconds, its unit), stepped by the
// frame and written to the same elements; a yoyo turn is its backward()/forward().
template <class TweenT, class Write>
void RunTweeny(benchmark::State& state, std::vector<TweenT>& tweens, Write write) {
    const int32_t stepMs = 17;
    auto frame = [&] {
        for (size_t i = 0; i < tweens.size(); ++i) {
            TweenT& t = tweens[i];
            write(i, t.step(stepMs));
            const float p = t.progress();
            if (p >= 1.0f)
                t.backward();
            else if (p <= 0.0f)
                t.forward();
        }
    };
    MeasureFrames(state, static_cast<int>(tweens.size()), frame);
}

uint32_t TweenyMs(int i) { return static_cast<uint32_t>(300 + 50 * (i % 11)); }

void BM_TweenyMove(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Platform::World world;
    Platform::SceneObject* root = world.CreateObject("root");
    std::vector<Platform::UiRect*> rects;
    std::vector<tweeny::tween<float, float>> tweens;
    tweens.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Platform::SceneObject* obj = world.CreateObject("item", root);
        obj->AddComponent<Platform::UiImage>();
        rects.push_back(&obj->Rect());
        tweens.push_back(tweeny::from(0.0f, 0.0f).to(100.0f, 40.0f).during(TweenyMs(i)).via(tweeny::easing::quadraticOut));
    }
    RunTweeny(state, tweens, [&](size_t i, const std::array<float, 2>& v) { rects[i]->anchoredPosition = {v[0], v[1]}; });
}

void BM_TweenyFade(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Platform::World world;
    Platform::SceneObject* root = world.CreateObject("root");
    std::vector<Platform::UiImage*> images;
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Platform::SceneObject* obj = world.CreateObject("item", root);
        images.push_back(obj->AddComponent<Platform::UiImage>());
        tweens.push_back(tweeny::from(1.0f).to(0.0f).during(TweenyMs(i)).via(tweeny::easing::quadraticOut));
    }
    RunTweeny(state, tweens, [&](size_t i, float a) { images[i]->color.a = a; });
}
#endif

}  // namespace

BENCHMARK(BM_BareLoopMove)->Arg(100)->Arg(1000)->Arg(10000)->Arg(64000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareLoopFade)->Arg(1000)->Arg(10000)->Arg(64000)->Unit(benchmark::kMicrosecond);
#if TESSALUNE_HAVE_TWEENY
BENCHMARK(BM_TweenyMove)->Arg(100)->Arg(1000)->Arg(10000)->Arg(64000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenyFade)->Arg(1000)->Arg(10000)->Arg(64000)->Unit(benchmark::kMicrosecond);
#endif
BENCHMARK(BM_TweenMove)->Arg(100)->Arg(1000)->Arg(10000)->Arg(64000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenFade)->Arg(1000)->Arg(10000)->Arg(64000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TweenMixedEasings)->Arg(1000)->Arg(10000)->Arg(64000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChainerGroup)->Arg(1000)->Arg(10000)->Arg(64000)->Unit(benchmark::kMicrosecond);
