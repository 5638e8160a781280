// Code-built tweens: CTweenMove, CTweenFade, CTweenScale, CTweenRotation, CTweenColor and
// CTweenNumber. Each holds its segment descriptions and builds the segments from the
// element's current state on Play.
//
//   auto move = std::make_unique<CTweenMove>(obj, Vector2{0, 120}, 0.3f, Easing::OutBack, TargetType::Rect);
//   move->Start().SetCompleteCallback([this] { OnMoved(); });
//   ... each frame: if (move && !move->UpdateTween(dt)) move.reset();
#pragma once
#include <string>
#include <vector>

#include "framework/tween/CTween.h"

namespace Quillon::Tween {

// Aligned to a cache line so that the handle's header and the tween's front copy of
// the playing segment share one line.
template <class T>
class alignas(64) CTweenBase : public ITween {
public:
    const std::string& TweenId() const override { return m_tween.Id; }
    bool IsPlaying() const override { return m_tween.IsPlaying(); }
    void Setup() override {}
    void Prepare() override {
        ReserveWatchers();
        PrepareSegments();
    }
    // The segment array a play builds, made ahead.
    void PrepareSegments() { m_tween.ReserveSegments(SegmentsAhead()); }
    void Play() override {}
    void Stop() override { m_tween.Stop(); }
    void FastForward() override { m_tween.FastForward(); }

    // The callback runs on every call that finds the tween not playing: the one on which
    // it finishes and each later one.
    bool UpdateTween(float dt) override {
        const int r = m_tween.FastUpdate(dt);
        return r == 1 || SlowUpdate(dt, r);
    }

    CTweenBase& SetLoop(const LoopData& loop) {
        m_loop = loop;
        return *this;
    }
    CTweenBase& SetLoop(int32_t count, Loop loop) { return SetLoop(LoopData(count, loop)); }
    // Replaces the callback.
    CTweenBase& SetCompleteCallback(OnCompleteCallback callback) {
        m_callback = std::move(callback);
        return *this;
    }
    CTweenBase& Start() {
        Play();
        return *this;
    }

    void Pause() { m_tween.Pause(); }
    void Resume() { m_tween.Resume(); }
    CTween<T>& Tween() { return m_tween; }
    const CTween<T>& Tween() const { return m_tween; }
    const LoopData& GetLoop() const { return m_loop; }

protected:
    CTweenBase(TargetType type, Platform::SceneObject* obj, std::string id, const LoopData& loop)
        : m_tween(type, obj, std::move(id)), m_loop(loop) {}

    // How many segments a play builds (the tweens that list theirs say so).
    virtual size_t SegmentsAhead() const { return 1; }

    // prev is the element's value; each segment starts where the previous one ended.
    template <class D, class ValueOf>
    void PlaySegments(const std::vector<D>& data, TweenValues prev, ValueOf valueOf) {
        std::vector<TweenLerpData> segments = m_tween.TakeSegmentBuffer();
        segments.reserve(data.size());
        for (const D& d : data) {
            const TweenValues end = EndOf(prev, valueOf(d), d.m_tween.m_tweenType);
            segments.emplace_back(prev, end, d.m_tween);
            prev = end;
        }
        m_tween.Play(std::move(segments), m_loop);
    }

    // To: the value; By: prev plus the value, component by component.
    static TweenValues EndOf(const TweenValues& prev, const TweenValues& value, TweenType type) {
        if (type != TweenType::By) return value;
        TweenValues end = value;
        for (int i = 0; i < end.count; ++i) end[i] = (i < prev.count ? prev[i] : 0.0f) + value[i];
        return end;
    }

    TL_COLD bool SlowUpdate(float dt, int code) {
        if (m_tween.SlowUpdate(dt, code)) return true;
        if (m_callback) m_callback();
        return false;
    }

    static std::string NameOf(const Platform::SceneObject* obj) { return obj ? obj->Name() : std::string(); }

    CTween<T> m_tween;
    LoopData m_loop;
    OnCompleteCallback m_callback;
};

class CTweenMove final : public CTweenBase<TweenMoveData> {
public:
    CTweenMove(std::string id, Platform::SceneObject* obj, Vector2 pos, float duration, Easing ease, TargetType type);
    // One segment whose duration is drawn from the range.
    CTweenMove(Platform::SceneObject* obj, Vector2 pos, const RangeData& duration, Easing ease, TargetType type);
    CTweenMove(Platform::SceneObject* obj, Vector2 pos, float duration, Easing ease, TargetType type);
    CTweenMove(Platform::SceneObject* obj, std::vector<MoveData> data, TargetType type);
    CTweenMove(TargetType type, Platform::SceneObject* obj, const MoveData& data);
    CTweenMove(std::string id, TargetType type, Platform::SceneObject* obj, std::vector<MoveData> data);
    CTweenMove(std::string id, TargetType type, Platform::SceneObject* obj, std::vector<MoveData> data,
               const LoopData& loop);

    void Play() override;
    size_t SegmentsAhead() const override { return m_data.size(); }

private:
    std::vector<MoveData> m_data;
};

class CTweenFade final : public CTweenBase<TweenFadeData> {
public:
    // One Linear segment.
    CTweenFade(Platform::SceneObject* obj, float alpha, float duration, TargetType type, bool flipOnStart = false);
    CTweenFade(Platform::SceneObject* obj, float alpha, float duration, float delay, Easing ease, TargetType type);
    CTweenFade(TargetType type, Platform::SceneObject* obj, const FadeData& data);
    CTweenFade(std::string id, TargetType type, Platform::SceneObject* obj, std::vector<FadeData> data,
               bool flipOnStart = false);
    CTweenFade(TargetType type, Platform::SceneObject* obj, std::vector<FadeData> data, bool flipOnStart = false);
    CTweenFade(std::string id, TargetType type, Platform::SceneObject* obj, std::vector<FadeData> data,
               const LoopData& loop, bool flipOnStart = false);

    // Replaces the segments, the loop and the flip.
    void Init(std::vector<FadeData> data, const LoopData& loop, bool flipOnStart);
    // With flip on start, a fade towards 1 starts transparent and any other from opaque.
    void Play() override;
    size_t SegmentsAhead() const override { return m_data.size(); }

private:
    std::vector<FadeData> m_data;
    bool m_shouldFlipOnStart = false;
};

class CTweenScale final : public CTweenBase<TweenScaleData> {
public:
    CTweenScale(std::string id, Platform::SceneObject* obj, Vector2 scale, float duration, float delay, Easing ease,
                TargetType type);
    CTweenScale(Platform::SceneObject* obj, Vector2 scale, float duration, float delay, Easing ease, TargetType type);
    CTweenScale(TargetType type, Platform::SceneObject* obj, const ScaleData& data);
    CTweenScale(Platform::SceneObject* obj, const ScaleData& data, const LoopData& loop, TargetType type);
    CTweenScale(std::string id, TargetType type, Platform::SceneObject* obj, std::vector<ScaleData> data);
    CTweenScale(std::string id, TargetType type, Platform::SceneObject* obj, std::vector<ScaleData> data,
                const LoopData& loop);

    void Play() override;
    size_t SegmentsAhead() const override { return m_data.size(); }
    const std::vector<ScaleData>& Data() const { return m_data; }

private:
    std::vector<ScaleData> m_data;
};

class CTweenRotation final : public CTweenBase<TweenRotationData> {
public:
    CTweenRotation(TargetType type, Platform::SceneObject* obj, const RotationData& data);
    CTweenRotation(Platform::SceneObject* obj, float rotation, float duration, Easing ease, TargetType type);
    CTweenRotation(std::string id, TargetType type, Platform::SceneObject* obj, const RotationData& data);
    CTweenRotation(std::string id, TargetType type, Platform::SceneObject* obj, std::vector<RotationData> data);
    CTweenRotation(std::string id, TargetType type, Platform::SceneObject* obj, std::vector<RotationData> data,
                   const LoopData& loop);

    // Starts above 180 degrees are taken 360 lower, so a To rotation turns the short way.
    void Play() override;
    size_t SegmentsAhead() const override { return m_data.size(); }

private:
    std::vector<RotationData> m_data;
};

class CTweenColor final : public CTweenBase<TweenColorData> {
public:
    CTweenColor(Platform::SceneObject* obj, Color color, float duration, float delay, Easing ease, TargetType type);
    CTweenColor(Platform::SceneObject* obj, std::vector<ColorData> data, const LoopData& loop, TargetType type);
    CTweenColor(std::string id, TargetType type, Platform::SceneObject* obj, std::vector<ColorData> data);
    CTweenColor(std::string id, TargetType type, Platform::SceneObject* obj, std::vector<ColorData> data,
                const LoopData& loop);

    void Play() override;
    size_t SegmentsAhead() const override { return m_data.size(); }

private:
    std::vector<ColorData> m_data;
};

class CTweenNumber final : public CTweenBase<TweenNumberData> {
public:
    CTweenNumber(std::string id, TargetType type, Platform::SceneObject* obj, const NumberData& data);
    CTweenNumber(std::string id, TargetType type, Platform::SceneObject* obj, const NumberData& data,
                 const LoopData& loop);
    // On the object's UiText.
    CTweenNumber(Platform::SceneObject* obj, const NumberData& data);

    // One segment from m_from to m_to; the element is not read.
    void Play() override;
    // A new count for the next Play: the tween and its segment storage are reused.
    void SetData(const NumberData& data) { m_data = data; }

private:
    NumberData m_data;
};

}  // namespace Quillon::Tween
