// A tween component for tests: runs for a fixed time and reports each Play.
#pragma once
#include <functional>
#include <string>

#include "framework/tween/TweenTypes.h"
#include "platform/SceneObject.h"

namespace ShellTest {

struct StubTween : Platform::Component<StubTween>, Quillon::Tween::ITween {
    std::string id;
    float duration = 0.25f;
    float elapsed = 0.0f;
    bool playing = false;
    int plays = 0;
    std::function<void()> onPlay;

    const std::string& TweenId() const override { return id; }
    bool IsPlaying() const override { return playing; }
    void Setup() override {}
    // Calling it during a run starts again from zero and counts as another play.
    void Play() override {
        playing = true;
        elapsed = 0.0f;
        ++plays;
        if (onPlay) onPlay();
    }
    void Stop() override { playing = false; }
    void FastForward() override {
        playing = false;
        elapsed = duration;
    }
    // False comes from the very update that reaches the duration, not from the one after it. With
    // 0.25 s and steps of 0.1 s, two calls return true and the third, at 0.3 s, returns false.
    bool UpdateTween(float dt) override {
        if (!playing) return false;
        elapsed += dt;
        if (elapsed >= duration) playing = false;
        return playing;
    }
};

// The object owns the component; the returned pointer is only for looking at it and changing it.
inline StubTween* AddStubTween(Platform::SceneObject& obj, std::string id, float duration) {
    auto* t = obj.AddComponent<StubTween>();
    t->id = std::move(id);
    t->duration = duration;
    return t;
}

}  // namespace ShellTest
