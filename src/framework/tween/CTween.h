// CTween<T>: a lerper bound to the adapter that reads and writes one element.
// Handles pause, stop and fast-forward. Not copyable or movable: the lerper points at
// the tween's own value record.
#pragma once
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
    // Builds the adapter for the target type on the object.
    CTween(TargetType type, Platform::SceneObject* obj, std::string id)
        : m_ownedTarget(TweenTargetFactory<T>().Create(type, obj)), m_target(m_ownedTarget.get()), Id(std::move(id)) {}
    // An adapter that the caller keeps alive (e.g. a component that is its own adapter).
    CTween(ITweenTarget<T>* adapter, std::string id) : m_target(adapter), Id(std::move(id)) {}
    CTween(std::unique_ptr<ITweenTarget<T>> adapter, std::string id)
        : m_ownedTarget(std::move(adapter)), m_target(m_ownedTarget.get()), Id(std::move(id)) {}
    // These start playing at once.
    CTween(ITweenTarget<T>* adapter, std::vector<TweenLerpData> segments, const LoopData& loop = LoopData())
        : m_target(adapter) {
        Play(std::move(segments), loop);
    }
    CTween(ITweenTarget<T>* adapter, const TweenLerpData& segment) : m_target(adapter) { Play(segment, LoopData()); }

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
    // Writes the record to the element.
    void SetValues() {
        if (m_target) m_target->SetTargetData(m_values);
    }

    bool IsPlaying() const { return m_lerper.has_value(); }
    bool IsPaused() const { return m_isPaused; }
    bool HasTarget() const { return m_target != nullptr; }

    void Play(std::vector<TweenLerpData> segments, const LoopData& loop) {
        Stop();
        if (segments.empty()) {
            Platform::Log::Error("tween: '" + Id + "' has no segment to play");
            m_spare = std::move(segments);
            return;
        }
        m_lerper.emplace(m_values, std::move(segments), loop);
    }
    void Play(const TweenLerpData& segment, const LoopData& loop) {
        std::vector<TweenLerpData> segments = TakeSegmentBuffer();
        segments.push_back(segment);
        Play(std::move(segments), loop);
    }

    void Pause() { m_isPaused = true; }
    void Resume() { m_isPaused = false; }

    // Leaves the element where it is; the pause flag stays as it was.
    void Stop() {
        if (!m_lerper) return;
        m_spare = m_lerper->TakeNodes();
        m_lerper.reset();
    }

    void FastForward() {
        if (!m_lerper) return;
        m_lerper->FastForward();
        SetValues();
        Stop();
    }

    // True while playing or paused.
    bool UpdateTween(float dt) {
        if (m_isPaused) return true;
        if (!m_lerper) return false;
        if (m_lerper->Lerping(dt)) {
            SetValues();
            return true;
        }
        m_lerper->SetDone();
        SetValues();
        Stop();
        return false;
    }

    // An empty segment array with the capacity of the last one played: Play reuses it.
    std::vector<TweenLerpData> TakeSegmentBuffer() {
        std::vector<TweenLerpData> buffer = std::move(m_spare);
        buffer.clear();
        return buffer;
    }

    const T& Record() const { return m_values; }
    const TweenLerper* Lerper() const { return m_lerper ? &*m_lerper : nullptr; }

private:
    std::unique_ptr<ITweenTarget<T>> m_ownedTarget;
    ITweenTarget<T>* m_target = nullptr;
    T m_values;
    std::optional<TweenLerper> m_lerper;
    std::vector<TweenLerpData> m_spare;  // the last segment array, kept for its capacity
    bool m_isPaused = false;

public:
    std::string Id;
};

}  // namespace Quillon::Tween
