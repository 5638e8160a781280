// Scene changes behind a cover.
//
//   transitions->ToScene("Hexa");   // cover in ("tw_show"), then the load
//   transitions->OnSceneReady();    // from the new scene's main controller
//
// The cover goes away ("tw_hide") once the new scene is ready, but not before one
// second after the start of the whole second in which loading began (the stored
// load time drops its fraction). That wait is kept within [0, 1] s, so a clock set
// back cannot hold the cover. An empty scene name is never loaded; an unknown one
// is logged and the cover lifts again.
//
// Set-up: the manager is a system; its view sits in the system's own subtree, in a
// canvas above the game, so it survives the scene change. The view's m_mainView
// subtree carries tween components with the ids "tw_show" and "tw_hide".
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/ISystem.h"
#include "framework/generic/Timer.h"
#include "framework/tween/TweenChainer.h"
#include "platform/SceneObject.h"

namespace SceneTransition {

class SceneTransitionManager;

// The cover: plays its show and hide tweens and reports their ends to the manager.
class SceneTransitionView final : public Platform::Component<SceneTransitionView> {
public:
    Platform::SceneObject* m_mainView = nullptr;  // scene set-up: the subtree with the cover's tweens

    SceneTransitionView() = default;
    SceneTransitionView(const SceneTransitionView&) = delete;  // a copy is its listed set-up

    void InitSceneTransitionView(SceneTransitionManager& controller);
    // Plays "tw_show" (or "tw_hide"); false when no such tween could be started.
    bool Show();
    bool Hide();
    // Drops whatever runs, without completions.
    void Stop();
    void UpdateSceneTransitionView(float dt);

    void VisitSetup(Platform::SetupVisitor& v) override { v.Ref(m_mainView, "m_mainView"); }

private:
    std::unique_ptr<Quillon::Tween::CTweenChainer> m_tweensShow;
    std::unique_ptr<Quillon::Tween::CTweenChainer> m_tweensHide;
    SceneTransitionManager* m_controller = nullptr;
};

class SceneTransitionManager final : public Platform::Component<SceneTransitionManager>,
                                     public Quillon::Core::ISystem {
public:
    enum class Phase { Idle, Showing, Loading, Waiting, Hiding };

    SceneTransitionView* m_view = nullptr;  // scene set-up
    static constexpr double m_minLoadingTime = 1.0;

    SceneTransitionManager() = default;
    SceneTransitionManager(const SceneTransitionManager&) = delete;  // a copy is its listed set-up

    void ToScene(const std::string& toScene);
    void OnSceneReady();
    void OnShowDone();
    void OnHideDone();

    void InitSystem() override;
    void StartSystem(Quillon::Core::QuillonEngine&) override {}
    void UpdateSystem(float dt) override;
    void OnChangeScene(int) override {}
    void OnApplicationPause(bool) override {}

    void VisitSetup(Platform::SetupVisitor& v) override { v.Ref(m_view, "m_view"); }

    Phase GetPhase() const { return m_phase; }
    const std::string& NextScene() const { return m_nextScene; }
    double LoadSceneTime() const { return m_loadSceneTime; }
    // Seconds the cover still waits for its minimum time, when waiting.
    std::optional<float> WaitLeft() const;

private:
    // Seconds since 1970 with the fraction, from the world's clock.
    double Now() const;
    void StartLoad();
    void StartHide();

    std::string m_nextScene;
    double m_loadSceneTime = 0.0;  // whole seconds; 0 when idle
    std::optional<Quillon::Chrono::Timer> m_timer;
    uint64_t m_timerFrame = 0;  // the frame in which m_timer was made
    Phase m_phase = Phase::Idle;
};

}  // namespace SceneTransition
