// Segments and the player that walks them: the per-frame heart of every tween.
// The update path is inline and allocation-free; only Play builds segment arrays.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/generic/Timer.h"
#include "framework/tween/TweenTypes.h"

namespace Quillon::Tween {

// The value record a lerper writes and an adapter reads: the values and the segment
// now playing. The empty subclasses name the kind of value and pick the adapter.
struct ITweenTargetData {
    TweenValues TargetData;
    int32_t CurIdx = 0;
};
struct TweenMoveData : ITweenTargetData {};
struct TweenRotationData : ITweenTargetData {};
struct TweenScaleData : ITweenTargetData {};
struct TweenFadeData : ITweenTargetData {};
struct TweenColorData : ITweenTargetData {};
struct TweenNumberData : ITweenTargetData {};
struct TweenAnimData : ITweenTargetData {};

// One segment: start and end values, easing and timing, a delay then an interpolation.
class TweenLerpData {
public:
    TweenLerpData(const TweenValues& start, const TweenValues& end, const TweenData& data) { Init(start, end, data); }
    TweenLerpData(const TweenValues& start, const TweenValues& end, float duration, float delay)
        : TweenLerpData(start, end, TweenData(TimeData(duration, delay))) {}
    TweenLerpData(Vector2 start, Vector2 end, float duration, float delay)
        : TweenLerpData(TweenValues(start), TweenValues(end), TweenData(TimeData(duration, delay))) {}
    TweenLerpData(float start, float end, const TweenData& data)
        : TweenLerpData(TweenValues(start), TweenValues(end), data) {}
    TweenLerpData(float start, float end, const TimeData& time)
        : TweenLerpData(TweenValues(start), TweenValues(end), TweenData(time)) {}
    TweenLerpData(float start, float end, float duration, float delay)
        : TweenLerpData(TweenValues(start), TweenValues(end), TweenData(TimeData(duration, delay))) {}

    void Init(const TweenValues& start, const TweenValues& end, const TweenData& data) {
        m_start = start;
        m_end = end;
        m_tweenData = data;
        Replay();
    }

    const TweenValues& Values() const { return m_values; }
    const TweenValues& Start() const { return m_start; }
    const TweenValues& End() const { return m_end; }
    const TweenData& Data() const { return m_tweenData; }
    bool IsDelaying() const { return m_delayTimer.has_value(); }
    bool IsInterpolating() const { return m_lerpTimer.has_value(); }

    // Back to the start: values = start, a fresh delay, no interpolation yet.
    void Replay() {
        m_values = m_start;
        m_lerpTimer.reset();
        m_delayTimer.emplace(m_tweenData.m_timeData.m_delay.GetRand());
    }

    // True while the segment runs. The step that ends the delay leaves the start values
    // and its remainder is not carried into the interpolation.
    bool Lerping(float dt) {
        if (m_delayTimer) {
            if (m_delayTimer->UpdateTimer(dt)) return true;
            m_lerpTimer.emplace(m_tweenData.m_timeData.m_duration.GetRand());
            m_delayTimer.reset();
            return true;
        }
        if (!m_lerpTimer) return false;
        m_lerpTimer->UpdateTimer(dt);
        const float duration = m_lerpTimer->Data().Max;
        const float elapsed = m_lerpTimer->GetCurrentTime();
        // A zero-length segment shows its end once, then ends (never 0 / 0).
        const float p = duration > 0.0f ? elapsed / duration : (elapsed > 0.0f ? 2.0f : 1.0f);
        if (p > 1.0f) {
            m_lerpTimer.reset();
            return false;
        }
        Lerp(p);
        return true;
    }

    // Eased fraction clamped to [0, 1] (a NaN counts as 0), applied to every value.
    void Lerp(float p) {
        const float e = CEasings::GetEasing(p, m_tweenData.m_easeType);
        const float c = e > 0.0f ? (e < 1.0f ? e : 1.0f) : 0.0f;
        for (int i = 0; i < TweenValues::kMax; ++i) m_values[i] = m_start[i] + (m_end[i] - m_start[i]) * c;
        m_values.count = m_start.count;
    }

    // Exchanges start and end (a Yoyo pass backwards).
    void Swap() { std::swap(m_start, m_end); }
    void Done() {
        m_lerpTimer.reset();
        m_delayTimer.reset();
        m_values = m_end;
    }
    void SetValues(const TweenValues& values) { m_values = values; }

private:
    TweenValues m_start;
    TweenValues m_end;
    TweenData m_tweenData;
    std::optional<Chrono::Timer> m_lerpTimer;
    std::optional<Chrono::Timer> m_delayTimer;
    TweenValues m_values;
};

// Plays segments in order against one value record, with Restart or Yoyo loops.
class TweenLerper {
public:
    TweenLerper(ITweenTargetData& target, std::vector<TweenLerpData> nodes, const LoopData& loop)
        : m_target(&target), m_nodes(std::move(nodes)), m_loopData(loop) {
        Replay();
    }

    // True while the segments (and loops) run; the record holds the values to show.
    bool Lerping(float dt) {
        if (m_nodes.empty()) return false;
        TweenLerpData& node = m_nodes[static_cast<size_t>(m_target->CurIdx)];
        if (node.Lerping(dt)) {
            m_target->TargetData = node.Values();
            return true;
        }
        SetDone();
        return ShouldLoop();
    }

    // Ends the segment now playing and shows its end.
    void SetDone() {
        if (m_nodes.empty()) return;
        TweenLerpData& node = m_nodes[static_cast<size_t>(m_target->CurIdx)];
        node.Done();
        m_target->TargetData = node.Values();
    }

    void FastForward() {
        if (m_nodes.empty()) return;
        m_target->CurIdx = static_cast<int32_t>(m_nodes.size()) - 1;
        SetDone();
    }

    void Replay() {
        m_curLoop = m_loopData.m_loopCount;
        m_delta = 1;
        m_target->CurIdx = 0;
        Reset();
    }

    void Reset() {
        for (TweenLerpData& n : m_nodes) n.Replay();
    }

    void Swap() {
        for (TweenLerpData& n : m_nodes) n.Swap();
    }

    // Steps to the next segment; at the end of a pass starts the next repetition, if any.
    bool ShouldLoop() {
        const int32_t count = static_cast<int32_t>(m_nodes.size());
        m_target->CurIdx += m_delta;
        if (m_target->CurIdx >= 0 && m_target->CurIdx < count) return true;
        if (m_curLoop == 0) {
            m_target->CurIdx = m_target->CurIdx < 0 ? 0 : (m_target->CurIdx >= count ? count - 1 : m_target->CurIdx);
            return false;
        }
        if (m_loopData.m_loopType == Loop::Yoyo) {
            m_delta = -m_delta;
            m_target->CurIdx += m_delta;
            Swap();
        } else {
            m_target->CurIdx = 0;
        }
        if (m_curLoop > 0) --m_curLoop;
        Reset();
        return true;
    }

    const std::vector<TweenLerpData>& Nodes() const { return m_nodes; }
    // Hands the segment array back for reuse by the next Play.
    std::vector<TweenLerpData> TakeNodes() { return std::move(m_nodes); }
    int32_t LoopsLeft() const { return m_curLoop; }

private:
    ITweenTargetData* m_target = nullptr;
    std::vector<TweenLerpData> m_nodes;
    LoopData m_loopData;
    int32_t m_curLoop = 0;
    int32_t m_delta = 1;
};

}  // namespace Quillon::Tween
