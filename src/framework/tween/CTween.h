// CTween<T>: a lerper bound to the adapter that reads and writes one element.
// Handles pause, stop and fast-forward. Not copyable or movable: the lerper points at
// the tween's own value record.
//
// The frame update of a segment that interpolates straight into the element's floats
// reads and writes only the first members (flags, clock, start and change), a copy of
// the segment made when its interpolation starts; everything else (the lerper and its
// segments, the value record, the adapter) is touched on the step that starts or ends a
// segment, or for elements written through their adapter.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/tween/TweenTarget.h"
#include "platform/Log.h"

namespace Quillon::Tween {

template <class T>
class CTween {
public:
    // Builds the adapter for the target type on the object (kept inside the tween).
    CTween(TargetType type, Platform::SceneObject* obj, std::string id)
        : m_targetInPlace(true), m_target(TweenTargetFactory<T>().CreateAt(type, obj, m_targetStorage)), Id(std::move(id)) {
        FindDirect();
    }
    // An adapter that the caller keeps alive (e.g. a component that is its own adapter).
    CTween(ITweenTarget<T>* adapter, std::string id) : m_target(adapter), Id(std::move(id)) { FindDirect(); }
    CTween(std::unique_ptr<ITweenTarget<T>> adapter, std::string id)
        : m_target(adapter.get()), Id(std::move(id)), m_ownedTarget(std::move(adapter)) {
        FindDirect();
    }
    // These start playing at once.
    CTween(ITweenTarget<T>* adapter, std::vector<TweenLerpData> segments, const LoopData& loop = LoopData())
        : m_target(adapter) {
        FindDirect();
        Play(std::move(segments), loop);
    }
    CTween(ITweenTarget<T>* adapter, const TweenLerpData& segment) : m_target(adapter) {
        FindDirect();
        Play(segment, LoopData());
    }

    ~CTween() {
        if (m_targetInPlace && m_target) m_target->~ITweenTarget<T>();
    }
    CTween(const CTween&) = delete;
    CTween& operator=(const CTween&) = delete;

    // Reads the element into the record and returns its values.
    const TweenValues& GetValues() {
        if (m_target) m_target->GetTargetData(m_values);
        return m_values.TargetData;
    }
    // Stores the values and writes them to the element at once.
    void SetValues(const TweenValues& values) {
        m_values.TargetData = values;
        SetValues();
    }
    // Writes the record to the element: straight into its floats when the adapter allows.
    TL_ALWAYS_INLINE void SetValues() {
        if (m_direct) {
            const TweenValues& v = m_values.TargetData;
            if (v.count == kValueCount<T>) {
                std::memcpy(m_direct, v.v.data(), sizeof(float) * kValueCount<T>);
            } else {
                // A shorter array (a colour without alpha) leaves the rest as it was.
                for (int32_t i = 0; i < v.count && i < kValueCount<T>; ++i)
                    std::memcpy(static_cast<char*>(m_direct) + sizeof(float) * i, &v.v[static_cast<size_t>(i)], sizeof(float));
            }
        } else {
            WriteThroughAdapter();
        }
    }
    // Out of line, so the direct path needs no call.
    TL_NOINLINE void WriteThroughAdapter() {
        if (m_target) m_target->SetTargetData(m_values);
    }

    bool IsPlaying() const { return m_playing; }
    bool IsPaused() const { return m_isPaused; }
    bool HasTarget() const { return m_target != nullptr; }

    void Play(std::vector<TweenLerpData> segments, const LoopData& loop) {
        Stop();
        if (segments.empty()) {
            Platform::Log::Error("tween : '" + Id + "' has no segment to play");
            m_spare = std::move(segments);
            return;
        }
        m_lerper.Start(m_values, std::move(segments), loop);
        m_playing = true;
    }
    void Play(const TweenLerpData& segment, const LoopData& loop) {
        // A playing tween hands its segments back first, so their storage is the one reused.
        Stop();
        std::vector<TweenLerpData> segments = TakeSegmentBuffer();
        segments.push_back(segment);
        Play(std::move(segments), loop);
    }

    void Pause() { m_isPaused = true; }
    void Resume() { m_isPaused = false; }

    // Leaves the element where it is; the pause flag stays as it was.
    void Stop() {
        if (!m_playing) return;
        m_lerping = false;
        m_spare = m_lerper.TakeNodes();
        m_playing = false;
    }

    void FastForward() {
        if (!m_playing) return;
        m_lerping = false;
        m_lerper.FastForward();
        SetValues();
        Stop();
    }

    // True while playing or paused.
    TL_ALWAYS_INLINE bool UpdateTween(float dt) {
        const int r = FastUpdate(dt);
        return r == 1 || SlowUpdate(dt, r);
    }

    // The update split for speed: FastUpdate takes the common step (a pause, or an
    // interpolation that goes on) inline and returns 1; otherwise SlowUpdate, out of
    // line, finishes the step from where FastUpdate left it (its code).
    TL_ALWAYS_INLINE int FastUpdate(float dt) {
        if (m_isPaused) return 1;
        if (m_lerping) {
            // The lerper's own step, on the copy: same clock test, same eased values.
            m_elapsed += dt;
            if (!(m_elapsed <= m_duration)) return 2;
            const float p = m_elapsed < m_duration ? m_elapsed * m_invDuration : 1.0f;
            const float e = CEasings::GetEasing(p, static_cast<Easing>(m_ease));
            const float c = e > 0.0f ? (e < 1.0f ? e : 1.0f) : 0.0f;
            float* out = static_cast<float*>(m_direct);
            if (m_count == kValueCount<T>) {
                for (int32_t i = 0; i < kValueCount<T>; ++i) out[i] = m_start[i] + m_change[i] * c;
            } else {
                for (int32_t i = 0; i < m_count; ++i) out[i] = m_start[i] + m_change[i] * c;
            }
            return 1;
        }
        if (!m_playing || m_direct) return 0;
        const int r = m_lerper.FastLerping(dt);
        if (r == 1) SetValues();
        return r;
    }
    TL_COLD bool SlowUpdate(float dt, int code) {
        if (!m_playing) return false;
        m_lerping = false;
        const bool running = code == 2 ? m_lerper.EndSegment() : m_lerper.Lerping(dt);
        if (running) {
            SetValues();
            Arm();
            return true;
        }
        Finish();
        return false;
    }

    void FindDirect() { m_direct = m_target ? m_target->DirectValues(m_values) : nullptr; }

    // A segment that interpolates into the element's floats runs on the front copy.
    void Arm() {
        const TweenLerpData* node = m_direct && m_playing ? m_lerper.Current() : nullptr;
        if (!node || !node->IsInterpolating()) return;
        const auto ease = static_cast<uint32_t>(node->Ease());
        if (ease > 0xFFu) return;  // a bad curve number from scene data keeps the lerper's path
        m_elapsed = node->Elapsed();
        m_duration = node->Duration();
        m_invDuration = node->InvDuration();
        m_ease = static_cast<uint8_t>(ease);
        const TweenValues& start = node->Start();
        const TweenValues& end = node->End();
        m_count = static_cast<uint8_t>(start.count < kValueCount<T> ? start.count : kValueCount<T>);
        for (int32_t i = 0; i < kValueCount<T>; ++i) {
            m_start[i] = start[i];
            m_change[i] = end[i] - start[i];
        }
        m_lerping = true;
    }

    // The last pass is over: show the final values and stop.
    TL_COLD void Finish() {
        m_lerper.SetDone();
        SetValues();
        Stop();
    }

    // An empty segment array with the capacity of the last one played: Play reuses it.
    // A playing tween is stopped first (Play would stop it), so that its array is the
    // one handed out rather than a new one.
    std::vector<TweenLerpData> TakeSegmentBuffer() {
        Stop();
        std::vector<TweenLerpData> buffer = std::move(m_spare);
        buffer.clear();
        return buffer;
    }

    // Aims a tween that built its own adapter at another element (a pooled tween taken
    // for a new target); stops it first. Builds nothing on the heap.
    void Retarget(TargetType type, Platform::SceneObject* obj) {
        Stop();
        if (!m_targetInPlace) {
            Platform::Log::Error("tween : '" + Id + "' has an adapter of its own and cannot be re-aimed");
            return;
        }
        if (m_target) m_target->~ITweenTarget<T>();
        m_target = TweenTargetFactory<T>().CreateAt(type, obj, m_targetStorage);
        FindDirect();
    }

    // Room for n segments in the array the next Play reuses.
    void ReserveSegments(size_t n) {
        if (!m_playing) m_spare.reserve(n);
    }

    const T& Record() const { return m_values; }
    // The lerper while playing, else none.
    const TweenLerper* Lerper() const { return m_playing ? &m_lerper : nullptr; }

private:
    // What an update touches, first and together (44 bytes for a move, 36 for a fade):
    // behind the handle's 16-byte header, in a handle aligned to a cache line, the frame
    // update of a move or a fade reads one line.
    void* m_direct = nullptr;  // the element's floats, when the adapter writes nothing else
    float m_elapsed = 0.0f;    // the interpolating segment's clock, while m_lerping
    float m_duration = 0.0f;
    float m_invDuration = 0.0f;
    bool m_isPaused = false;
    bool m_playing = false;  // the lerper is in use: the tween plays
    bool m_lerping = false;  // a segment interpolates into m_direct from the copy below
    uint8_t m_ease = 0;      // the segment's Easing, in a byte
    uint8_t m_count = 0;  // values written: fewer than kValueCount<T> for a short array
    std::array<float, kValueCount<T>> m_start{};
    std::array<float, kValueCount<T>> m_change{};  // end - start, as the lerper computes it

    // Cold: set-up, the segments and the adapter.
    bool m_targetInPlace = false;  // the adapter lives in m_targetStorage
    ITweenTarget<T>* m_target = nullptr;
    T m_values;
    TweenLerper m_lerper;
    // Raw room for the adapter, touched only on the adapter path; no initialiser, as the
    // adapter is built here before it would run.
    alignas(void*) unsigned char m_targetStorage[TweenTargetFactory<T>::kStorageSize];

public:
    std::string Id;

private:
    std::vector<TweenLerpData> m_spare;  // the last segment array, kept for its capacity
    std::unique_ptr<ITweenTarget<T>> m_ownedTarget;
};

}  // namespace Quillon::Tween
