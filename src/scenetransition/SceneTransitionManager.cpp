/*
 * Takes a scene change through its phases: show tween, load, an optional wait, hide tween, idle.
 * ToScene starts it, the view's tween completions call OnShowDone and OnHideDone, and the new
 * scene's report reaches OnSceneReady. Those three check m_phase, so a call that arrives in the
 * wrong phase does nothing. UpdateSystem has to run every frame, since it advances both the wait
 * timer and the tweens.
 */
#include "scenetransition/SceneTransitionManager.h"

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace SceneTransition {

namespace {
constexpr const char* kShowId = "tw_show";
constexpr const char* kHideId = "tw_hide";
}  // namespace

// ---- SceneTransitionView ----

void SceneTransitionView::InitSceneTransitionView(SceneTransitionManager& controller) {
    m_controller = &controller;
    m_tweensShow = std::make_unique<Quillon::Tween::CTweenChainer>();
    m_tweensHide = std::make_unique<Quillon::Tween::CTweenChainer>();
    if (m_mainView) {
        m_tweensShow->Add(m_mainView, true);
        m_tweensHide->Add(m_mainView, true);
    }
}

bool SceneTransitionView::Show() {
    // The chainers exist only after InitSceneTransitionView; before that this returns false and
    // the manager goes on without a tween.
    if (!m_tweensShow) return false;
    SceneTransitionManager* c = m_controller;
    return m_tweensShow->PlayExistingTween({kShowId}, [c] { c->OnShowDone(); });
}

bool SceneTransitionView::Hide() {
    if (!m_tweensHide) return false;
    SceneTransitionManager* c = m_controller;
    return m_tweensHide->PlayExistingTween({kHideId}, [c] { c->OnHideDone(); });
}

void SceneTransitionView::Stop() {
    if (m_tweensShow) m_tweensShow->Stop();
    if (m_tweensHide) m_tweensHide->Stop();
}

void SceneTransitionView::UpdateSceneTransitionView(float dt) {
    if (m_tweensShow) m_tweensShow->Update(dt);
    if (m_tweensHide) m_tweensHide->Update(dt);
}

// ---- SceneTransitionManager ----

double SceneTransitionManager::Now() const {
    // A manager without a scene object has no world to ask, so it reads a default Platform::Clock
    // instead.
    const Platform::Clock* clock = Object() ? GetWorld().GetServices().clock : nullptr;
    return clock ? clock->Now() : Platform::Clock().Now();
}

void SceneTransitionManager::InitSystem() {
    if (m_view) {
        m_view->InitSceneTransitionView(*this);
        m_view->Object()->SetActive(false);
    }
    m_nextScene.clear();
    m_loadSceneTime = 0.0;
    m_timer.reset();
    m_phase = Phase::Idle;
}

void SceneTransitionManager::ToScene(const std::string& toScene) {
    if (toScene.empty()) {
        Platform::Log::Error("scene transition : no scene name given");
        return;
    }
    m_nextScene = toScene;
    switch (m_phase) {
        case Phase::Showing:
            return;  // the change under way loads the newest name
        case Phase::Loading:
        case Phase::Waiting:
            // StartLoad drops a pending wait and loads the newest name, so the minimum time is
            // counted afresh from this request.
            StartLoad();  // the cover is up already
            return;
        case Phase::Hiding:
        case Phase::Idle:
            break;
    }
    m_timer.reset();
    // Set before Show and before the direct OnShowDone calls below, because OnShowDone ignores any
    // other phase.
    m_phase = Phase::Showing;
    if (!m_view) {
        OnShowDone();
        return;
    }
    // A request during Hiding cuts the hide tween short; its completion is dropped, so it cannot
    // end the new change.
    m_view->Stop();
    m_view->Object()->SetActive(true);
    if (!m_view->Show()) {
        Platform::Log::Warning("scene transition : the cover has no \"tw_show\" tween to play");
        OnShowDone();
    }
}

void SceneTransitionManager::OnShowDone() {
    if (m_phase != Phase::Showing) return;
    StartLoad();
}

void SceneTransitionManager::StartLoad() {
    m_timer.reset();
    // Loading begun at 100.7 is stored as 100, so a scene ready at 100.9 waits about 0.1 s and one
    // ready at 101.2 does not wait.
    m_loadSceneTime = std::floor(Now());
    Platform::World& world = GetWorld();
    if (world.SceneIndex(m_nextScene) < 0) {
        Platform::Log::Error("scene transition : no scene named \"" + m_nextScene + "\"");
        StartHide();
        return;
    }
    // The phase changes before the load is requested, so a ready report is accepted however soon
    // it comes.
    m_phase = Phase::Loading;
    world.LoadScene(m_nextScene);
}

void SceneTransitionManager::OnSceneReady() {
    // The first scene of the run came without a transition; a report while the cover is
    // still coming in (or a second one) has nothing to lift.
    if (m_nextScene.empty() || m_phase != Phase::Loading) return;
    const double elapsed = Now() - m_loadSceneTime;
    if (elapsed >= m_minLoadingTime) {
        StartHide();
        return;
    }
    // If the clock goes back from 100 to 90, elapsed is -10 and the raw wait 11 s; the clamp makes
    // it 1 s.
    const double wait = std::clamp(m_minLoadingTime - elapsed, 0.0, m_minLoadingTime);
    m_timer.emplace(static_cast<float>(wait));
    m_timerFrame = GetWorld().FrameCount();
    m_phase = Phase::Waiting;
}

void SceneTransitionManager::StartHide() {
    m_timer.reset();
    m_phase = Phase::Hiding;
    if (!m_view || !m_view->Hide()) {
        if (m_view) Platform::Log::Warning("scene transition : the cover has no \"tw_hide\" tween to play");
        // With no view or no tween nothing would report the end, so the change is finished here
        // and the phase cannot stay at Hiding.
        OnHideDone();
    }
}

void SceneTransitionManager::OnHideDone() {
    if (m_phase != Phase::Hiding) return;
    m_nextScene.clear();
    m_loadSceneTime = 0.0;
    m_phase = Phase::Idle;
    if (m_view) m_view->Object()->SetActive(false);
}

void SceneTransitionManager::UpdateSystem(float dt) {
    // A timer made during this frame does not count the time before it existed.
    if (m_timer && m_timerFrame != GetWorld().FrameCount() && !m_timer->UpdateTimer(dt)) {
        m_timer.reset();
        // Comes before the view's update below, so the hide tweens are already updated in this
        // same frame.
        StartHide();
    }
    if (m_view) m_view->UpdateSceneTransitionView(dt);
}

std::optional<float> SceneTransitionManager::WaitLeft() const {
    if (!m_timer) return std::nullopt;
    return std::max(m_timer->GetDeltaTime(), 0.0f);
}

}  // namespace SceneTransition
