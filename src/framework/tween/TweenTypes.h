// The tween engine's small types: enumerations, segment records, completion callbacks,
// the fixed-size value array every tween animates, and the ITween handle.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/generic/RangeData.h"
#include "framework/generic/TimeData.h"
#include "framework/tween/Easing.h"
#include "platform/Math.h"

namespace Quillon::Tween {

using Platform::Color;
using Platform::Vector2;

enum class TweenType : int32_t {
    To = 0,  // the segment ends at the given value
    By = 1,  // the segment ends at its start plus the given value
};

enum class Loop : int32_t {
    Restart = 0,  // each repetition starts again from the first segment's start
    Yoyo = 1,     // repetitions alternate backwards and forwards
};

// Which adapter reads and writes the animated element.
enum class TargetType : int32_t { Image = 0, AlphaGroup = 1, Rect = 2, Text = 3 };

// Up to four floats: one for alpha, rotation and numbers, two for positions and scales,
// four for colours. Fixed size so that segments and updates never allocate.
struct TweenValues {
    static constexpr int kMax = 4;
    std::array<float, kMax> v{};
    int32_t count = 0;

    TweenValues() = default;
    TweenValues(std::initializer_list<float> values) {
        for (float f : values)
            if (count < kMax) v[count++] = f;
    }
    explicit TweenValues(float a) : v{a, 0, 0, 0}, count(1) {}
    explicit TweenValues(Vector2 p) : v{p.x, p.y, 0, 0}, count(2) {}
    explicit TweenValues(Color c) : v{c.r, c.g, c.b, c.a}, count(4) {}

    int32_t size() const { return count; }
    bool empty() const { return count == 0; }
    float& operator[](int i) { return v[static_cast<size_t>(i)]; }
    float operator[](int i) const { return v[static_cast<size_t>(i)]; }
    const float* begin() const { return v.data(); }
    const float* end() const { return v.data() + count; }
    bool operator==(const TweenValues& o) const {
        if (count != o.count) return false;
        for (int i = 0; i < count; ++i)
            if (v[static_cast<size_t>(i)] != o.v[static_cast<size_t>(i)]) return false;
        return true;
    }
};

struct LoopData {
    int32_t m_loopCount = 0;  // repetitions after the first pass; negative repeats forever
    Loop m_loopType = Loop::Restart;

    LoopData() = default;
    explicit LoopData(int32_t count) : m_loopCount(count) {}
    LoopData(int32_t count, Loop loopType) : m_loopCount(count), m_loopType(loopType) {}
};

struct TweenData {
    TweenType m_tweenType = TweenType::To;
    Easing m_easeType = Easing::Linear;
    TimeData m_timeData;  // duration and delay ranges, seconds

    TweenData() = default;
    TweenData(TweenType type, Easing ease, const TimeData& time) : m_tweenType(type), m_easeType(ease), m_timeData(time) {}
    TweenData(Easing ease, const TimeData& time) : m_easeType(ease), m_timeData(time) {}
    explicit TweenData(const TimeData& time) : m_timeData(time) {}
};

struct MoveData {
    Vector2 m_pos{};
    TweenData m_tween;

    MoveData() = default;
    MoveData(Vector2 pos, const TweenData& tween) : m_pos(pos), m_tween(tween) {}
    MoveData(Vector2 pos, float duration, TweenType type, Easing ease, float delay = 0.0f)
        : m_pos(pos), m_tween(type, ease, TimeData(duration, delay)) {}
    MoveData(Vector2 pos, const RangeData& duration, TweenType type, Easing ease)
        : m_pos(pos), m_tween(type, ease, TimeData(duration)) {}
};

struct FadeData {
    float m_alpha = 0.0f;
    TweenData m_tween;

    FadeData() = default;
    FadeData(float alpha, const TweenData& tween) : m_alpha(alpha), m_tween(tween) {}
    FadeData(float alpha, float duration, Easing ease, float delay = 0.0f)
        : m_alpha(alpha), m_tween(TweenType::To, ease, TimeData(duration, delay)) {}
};

struct ScaleData {
    Vector2 m_scale{};
    TweenData m_tween;

    ScaleData() = default;
    ScaleData(Vector2 scale, const TweenData& tween) : m_scale(scale), m_tween(tween) {}
    ScaleData(Vector2 scale, float duration, Easing ease, float delay = 0.0f)
        : m_scale(scale), m_tween(TweenType::To, ease, TimeData(duration, delay)) {}
};

struct RotationData {
    float m_rotation = 0.0f;  // degrees
    TweenData m_tween;

    RotationData() = default;
    RotationData(float rotation, const TweenData& tween) : m_rotation(rotation), m_tween(tween) {}
    RotationData(float rotation, float duration, Easing ease, float delay = 0.0f)
        : m_rotation(rotation), m_tween(TweenType::To, ease, TimeData(duration, delay)) {}
};

struct ColorData {
    Color m_color{};  // r, g, b, a in 0..1
    TweenData m_tween;

    ColorData() = default;
    ColorData(Color color, const TweenData& tween) : m_color(color), m_tween(tween) {}
};

struct NumberData {
    float m_from = 0.0f;
    float m_to = 0.0f;
    Easing m_easeType = Easing::Linear;
    TimeData m_timeData;

    NumberData() = default;
    NumberData(float from, float to, Easing ease, const TimeData& time)
        : m_from(from), m_to(to), m_easeType(ease), m_timeData(time) {}
};

// A completion callback; may hold several callables, called in the order added.
// Copies share the list, and a call keeps the list alive, so a callable may drop the
// tween or group that is calling it. One small plain callable (a lambda holding a
// pointer or two) is kept inline and called from a copy: no allocation to make,
// copy or call it.
class OnCompleteCallback {
public:
    OnCompleteCallback() = default;
    OnCompleteCallback(std::nullptr_t) {}
    template <class F>
        requires(std::is_invocable_r_v<void, F&> && !std::is_same_v<std::decay_t<F>, OnCompleteCallback> &&
                 !std::is_same_v<std::decay_t<F>, std::nullptr_t>)
    OnCompleteCallback(F&& f) {
        using D = std::decay_t<F>;
        if constexpr (kInline<D>) {
            if constexpr (std::is_pointer_v<D>)
                if (!f) return;
            ::new (static_cast<void*>(m_inline)) D(std::forward<F>(f));
            m_call = [](unsigned char* at) { (*std::launder(reinterpret_cast<D*>(at)))(); };
        } else {
            Add(std::function<void()>(std::forward<F>(f)));
        }
    }

    // Appends a callable; empty callables are ignored.
    void Add(std::function<void()> f) {
        if (!f) return;
        auto calls = m_calls ? std::make_shared<std::vector<std::function<void()>>>(*m_calls)
                             : std::make_shared<std::vector<std::function<void()>>>();
        if (m_call) {
            // The inline callable goes first, as it was added first.
            std::array<unsigned char, kInlineBytes> copy{};
            std::memcpy(copy.data(), m_inline, kInlineBytes);
            calls->insert(calls->begin(), [call = m_call, copy]() mutable { call(copy.data()); });
            m_call = nullptr;
        }
        calls->push_back(std::move(f));
        m_calls = std::move(calls);
    }
    template <class F>
        requires(std::is_invocable_r_v<void, F&> && !std::is_same_v<std::decay_t<F>, OnCompleteCallback>)
    OnCompleteCallback& operator+=(F&& f) {
        Add(std::function<void()>(std::forward<F>(f)));
        return *this;
    }

    explicit operator bool() const { return m_call || (m_calls && !m_calls->empty()); }
    void operator()() const {
        if (m_call) {
            // A copy: the callable may overwrite or destroy this callback.
            alignas(void*) unsigned char copy[kInlineBytes];
            std::memcpy(copy, m_inline, kInlineBytes);
            const auto call = m_call;
            call(copy);
            return;
        }
        const auto calls = m_calls;  // keeps the callables alive whatever they do
        if (!calls) return;
        for (const auto& f : *calls) f();
    }

private:
    static constexpr size_t kInlineBytes = 2 * sizeof(void*);
    template <class D>
    static constexpr bool kInline = sizeof(D) <= kInlineBytes && alignof(D) <= alignof(void*) &&
                                    std::is_trivially_copyable_v<D> && std::is_trivially_destructible_v<D>;

    alignas(void*) unsigned char m_inline[kInlineBytes] = {};
    void (*m_call)(unsigned char*) = nullptr;  // set while the one callable is inline
    std::shared_ptr<const std::vector<std::function<void()>>> m_calls;
};

class ITween;

// Told when a tween it refers to is destroyed, so that no dangling handle is kept.
class ITweenWatcher {
public:
    virtual void OnTweenDestroyed(ITween* tween) = 0;

protected:
    ~ITweenWatcher() = default;
};

// The handle that owners, sequencers and views use.
class ITween {
public:
    ITween() = default;
    // A copy (a cloned scene component) is watched by nobody.
    ITween(const ITween&) {}
    ITween& operator=(const ITween&) { return *this; }
    virtual ~ITween();

    virtual const std::string& TweenId() const = 0;
    // From Play until the last pass ends, or Stop or FastForward; also while paused or delayed.
    virtual bool IsPlaying() const = 0;
    virtual void Setup() = 0;
    // Starts from the element's current state; a playing tween starts over from where it is.
    virtual void Play() = 0;
    // Stays where it is; no callback.
    virtual void Stop() = 0;
    // Jumps to the last segment's end and stops; no callback.
    virtual void FastForward() = 0;
    // Advances and writes the element; true while playing (or paused).
    virtual bool UpdateTween(float dt) = 0;

    // Outside play, after Setup: makes the storage a play needs (the watcher list, the
    // segments), so the play itself allocates nothing.
    virtual void Prepare() { ReserveWatchers(); }

    // Watchers are told when this tween is destroyed; one entry per Watch call.
    void Watch(ITweenWatcher* watcher);
    void Unwatch(ITweenWatcher* watcher);

protected:
    void ReserveWatchers();

private:
    // Made on the first Watch; a pointer keeps the frame-hot part of every tween small.
    std::unique_ptr<std::vector<ITweenWatcher*>> m_watchers;
};

}  // namespace Quillon::Tween
