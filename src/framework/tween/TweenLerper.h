// Segments and the player that walks them: the per-frame heart of every tween.
// The update path is inline and allocation-free; only Play builds segment arrays.
#pragma once
#include <algorithm>
#include <cstdint>
#include <array>
#include <span>
#include <type_traits>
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

// How many values an element of each kind has.
template <class T>
inline constexpr int32_t kValueCount = std::is_same_v<T, TweenMoveData> || std::is_same_v<T, TweenScaleData> ? 2
                                       : std::is_same_v<T, TweenColorData>                                 ? 4
                                                                                                          : 1;

// One segment: start and end values, easing and timing, a delay then an interpolation.
// One timer serves both phases (a delay timer, then an interpolation timer, never both).
// Hot fields first: an update reads the phase, the timer, the easing and the values.
class TweenLerpData {
public:
    TweenLerpData() = default;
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
        m_ease = data.m_easeType;
        Replay();
    }

    const TweenValues& Values() const { return m_values; }
    const TweenValues& Start() const { return m_start; }
    const TweenValues& End() const { return m_end; }
    bool IsDelaying() const { return m_phase == Phase::Delay; }
    bool IsInterpolating() const { return m_phase == Phase::Lerp; }
    // The interpolation's clock: time run, length and 1 / length (0 for a zero length).
    float Elapsed() const { return m_timer.GetCurrentTime(); }
    float Duration() const { return m_timer.Data().Max; }
    float InvDuration() const { return m_invDuration; }
    Easing Ease() const { return m_ease; }

    // Back to the start: values = start, a fresh delay, no interpolation yet.
    void Replay() {
        m_values = m_start;
        m_timer = Chrono::Timer(m_tweenData.m_timeData.m_delay.GetRand());
        m_phase = Phase::Delay;
    }

    // True while the segment runs. The step that ends the delay leaves the start values
    // and its remainder is not carried into the interpolation.
    bool Lerping(float dt) {
        const int r = FastLerping(dt);
        if (r != 0) return r == 1;
        if (m_phase != Phase::Delay) return false;
        if (!m_timer.UpdateTimer(dt)) StartInterpolation();
        return true;
    }

    // The common step, an interpolation that goes on: 1 when it ran (values updated);
    // 2 when the interpolation just ended (Lerping's false); 0 in any other phase, with
    // nothing done. p = elapsed / duration is taken as elapsed times the stored
    // 1 / duration; the end test compares elapsed with duration, so p is exactly 1 at the end.
    TL_ALWAYS_INLINE int FastLerping(float dt) {
        if (m_phase != Phase::Lerp) return 0;
        if (!m_timer.UpdateTimer(dt)) {
            m_phase = Phase::Over;
            return 2;
        }
        const float elapsed = m_timer.GetCurrentTime();
        const float p = elapsed < m_timer.Data().Max ? elapsed * m_invDuration : 1.0f;
        Lerp(p);
        return 1;
    }

    // The delay is over: the interpolation timer, with a duration drawn from its range.
    TL_COLD void StartInterpolation() {
        const float duration = m_tweenData.m_timeData.m_duration.GetRand();
        m_timer = Chrono::Timer(duration);
        m_invDuration = duration > 0.0f ? 1.0f / duration : 0.0f;
        m_phase = Phase::Lerp;
    }

    // Eased fraction clamped to [0, 1] (a NaN counts as 0), applied to every value.
    TL_ALWAYS_INLINE void Lerp(float p) {
        const float e = CEasings::GetEasing(p, m_ease);
        const float c = e > 0.0f ? (e < 1.0f ? e : 1.0f) : 0.0f;
        for (int i = 0; i < TweenValues::kMax; ++i) m_values[i] = m_start[i] + (m_end[i] - m_start[i]) * c;
        m_values.count = m_start.count;
    }

    // Exchanges start and end (a Yoyo pass backwards).
    void Swap() { std::swap(m_start, m_end); }
    void Done() {
        m_phase = Phase::Over;
        m_values = m_end;
    }
    void SetValues(const TweenValues& values) { m_values = values; }

private:
    enum class Phase : uint8_t { Delay, Lerp, Over };

    Phase m_phase = Phase::Over;
    Chrono::Timer m_timer{0.0f};
    float m_invDuration = 0.0f;  // 1 / the interpolation timer's length (0 for a zero length)
    Easing m_ease = Easing::Linear;  // m_tweenData's, kept beside the other hot fields
    TweenValues m_start;
    TweenValues m_end;
    TweenValues m_values;
    TweenData m_tweenData;
};

// Plays segments in order against one value record, with Restart or Yoyo loops.
// Up to two segments live inside the lerper itself, so the update reads no other block.
class TweenLerper {
public:
    static constexpr size_t kInline = 2;

    TweenLerper(ITweenTargetData& target, std::vector<TweenLerpData> nodes, const LoopData& loop) {
        Start(target, std::move(nodes), loop);
    }
    // An empty lerper (no segment), to be started later.
    TweenLerper() = default;

    // Takes the segments and starts them from the first.
    void Start(ITweenTargetData& target, std::vector<TweenLerpData> nodes, const LoopData& loop) {
        m_target = &target;
        m_loopData = loop;
        m_spare = std::move(nodes);
        m_count = static_cast<int32_t>(m_spare.size());
        if (m_spare.size() <= kInline) {
            std::copy(m_spare.begin(), m_spare.end(), m_inline.begin());
            m_nodes = m_inline.data();
        } else {
            m_nodes = m_spare.data();
        }
        Replay();
    }
    TweenLerper(const TweenLerper&) = delete;
    TweenLerper& operator=(const TweenLerper&) = delete;

    // True while the segments (and loops) run; the record holds the values to show.
    bool Lerping(float dt) {
        if (m_count == 0) return false;
        TweenLerpData& node = m_nodes[m_target->CurIdx];
        if (node.Lerping(dt)) {
            m_target->TargetData = node.Values();
            return true;
        }
        return EndSegment();
    }

    // FastLerping of the segment now playing: 1 ran (the record holds the values), 2 the
    // segment just ended (EndSegment goes on from there), 0 take the step with Lerping.
    // Needs at least one segment (a playing CTween always has one).
    TL_ALWAYS_INLINE int FastLerping(float dt) {
        TweenLerpData& node = m_nodes[m_target->CurIdx];
        const int r = node.FastLerping(dt);
        if (r == 1) m_target->TargetData = node.Values();
        return r;
    }

    // The segment now playing is over: show its end and step on.
    TL_COLD bool EndSegment() {
        SetDone();
        return ShouldLoop();
    }

    // Ends the segment now playing and shows its end.
    void SetDone() {
        if (m_count == 0) return;
        TweenLerpData& node = m_nodes[m_target->CurIdx];
        node.Done();
        m_target->TargetData = node.Values();
    }

    void FastForward() {
        if (m_count == 0) return;
        m_target->CurIdx = m_count - 1;
        SetDone();
    }

    void Replay() {
        m_curLoop = m_loopData.m_loopCount;
        m_delta = 1;
        if (m_target) m_target->CurIdx = 0;
        Reset();
    }

    void Reset() {
        for (TweenLerpData& n : Span()) n.Replay();
    }

    void Swap() {
        for (TweenLerpData& n : Span()) n.Swap();
    }

    // Steps to the next segment; at the end of a pass starts the next repetition, if any.
    bool ShouldLoop() {
        m_target->CurIdx += m_delta;
        if (m_target->CurIdx >= 0 && m_target->CurIdx < m_count) return true;
        if (m_curLoop == 0) {
            m_target->CurIdx = m_target->CurIdx < 0 ? 0 : (m_target->CurIdx >= m_count ? m_count - 1 : m_target->CurIdx);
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

    std::span<const TweenLerpData> Nodes() const { return {m_nodes, static_cast<size_t>(m_count)}; }
    // The segment now playing, or none.
    const TweenLerpData* Current() const { return m_count > 0 ? &m_nodes[m_target->CurIdx] : nullptr; }
    // Hands the segment array's storage back for reuse by the next Play.
    std::vector<TweenLerpData> TakeNodes() {
        std::vector<TweenLerpData> buffer = std::move(m_spare);
        m_count = 0;
        m_nodes = m_inline.data();
        return buffer;
    }
    int32_t LoopsLeft() const { return m_curLoop; }

private:
    std::span<TweenLerpData> Span() { return {m_nodes, static_cast<size_t>(m_count)}; }

    ITweenTargetData* m_target = nullptr;
    TweenLerpData* m_nodes = nullptr;  // m_inline, or m_spare's elements when there are more (set in the constructors)
    int32_t m_count = 0;
    int32_t m_curLoop = 0;
    int32_t m_delta = 1;
    LoopData m_loopData;
    std::array<TweenLerpData, kInline> m_inline{};
    std::vector<TweenLerpData> m_spare;  // the array given on creation, kept for its storage
};

}  // namespace Quillon::Tween
