#include "framework/ui/Screens.h"

#include <algorithm>

#include "framework/audio/AudioSystem.h"
#include "framework/audio/SfxManager.h"
#include "framework/core/QuillonEngine.h"
#include "framework/generic/StringExt.h"
#include "framework/ui/DialogQueue.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace Quillon::UI {

using Tween::ITween;

// ---- CViewManager ----

CViewManager::CViewManager(Tween::TweenerType transitionType, bool isStackable, std::string showTweenId,
                           std::string hideTweenId)
    : m_tweener(transitionType),
      m_isStackable(isStackable),
      m_showTweenId(std::move(showTweenId)),
      m_hideTweenId(std::move(hideTweenId)) {}

void CViewManager::SetupViewComponents(Core::ISceneStarter& sceneStarter, const std::vector<ViewComponent*>& components) {
    for (ViewComponent* c : components)
        if (c) c->Setup(sceneStarter, *this);
    // Runs after the whole loop, so a navigator listed after a screen is already listening when a
    // default screen appears.
    StartView();
}

IView* CViewManager::FindView(const std::string& viewId) const {
    for (const auto& [id, view] : m_views)
        if (id == viewId) return view;
    return nullptr;
}

void CViewManager::AddView(IView& view, bool) {
    // Whether the view shows at start is read from its ViewData when the manager starts.
    const std::string& id = view.ViewData().m_viewId;
    if (FindView(id)) {
        Platform::Log::Error("screens : view " + id + " is registered twice; the second is left out");
        return;
    }
    m_views.emplace_back(id, &view);
    m_showings.reserve(m_views.size());  // every view may be shown at once
    for (ITween* t : view.Tweens()) {
        t->Setup();
        t->Prepare();
    }
    // Room for the show tweens of any view: ShowView gathers them without allocating.
    m_showTweens.reserve(std::max(m_showTweens.capacity(), view.Tweens().size()));
}

void CViewManager::AddViewListener(IViewListener& listener) {
    // A listener added twice is still told once per change.
    if (std::find(m_viewListeners.begin(), m_viewListeners.end(), &listener) == m_viewListeners.end())
        m_viewListeners.push_back(&listener);
}

// Calls ShowView directly, past the checks in TryShow: a default view whose object is already
// active would be refused there as already shown and would not enter m_showings.
void CViewManager::StartView() {
    for (const auto& [id, view] : m_views) {
        if (view->ViewData().m_isDefault)
            ShowView(*view, true);
        else
            view->SetVisible(false);
    }
}

bool CViewManager::SwitchView(const std::string& viewId, bool flag) {
    IView* view = FindView(viewId);
    if (!view) {
        Platform::Log::Warning("screens : no view named " + viewId);
        return false;
    }
    return TryShow(*view, flag);
}

void CViewManager::OnSwitchedView(const std::string& viewId, ViewState state) {
    // By index, to the count at the start: a listener may add listeners (never removes one).
    const size_t count = m_viewListeners.size();
    for (size_t i = 0; i < count; ++i) m_viewListeners[i]->OnChangeVisibility(viewId, state);
}

bool CViewManager::TryShow(IView& view, bool flag) {
    // For a CScreen, visible means its object is active, so one still playing its hide tweens
    // counts as shown and a show request for it returns false.
    if (view.Visible() == flag) return false;
    if (IsTransitioning() && !m_isStackable) return false;  // dropped, not queued
    // The hide goes straight to ShowView, as does the show after it, because running hide tweens
    // would make TryShow refuse the second step. With m_showings [menu], showing "end" first
    // empties the stack and then leaves [end].
    if (!m_isStackable && flag && !m_showings.empty()) ShowView(*m_showings.back(), false);
    ShowView(view, flag);
    return true;
}

void CViewManager::ShowView(IView& view, bool flag) {
    const std::string& tweenId = flag ? m_showTweenId : m_hideTweenId;
    // Copied into the tween group before anything plays: reused from show to show.
    std::vector<ITween*>& tweens = m_showTweens;
    tweens.clear();
    for (ITween* t : view.Tweens())
        if (StringExt::IsEqual(t->TweenId(), tweenId)) tweens.push_back(t);

    if (tweens.empty()) {
        view.SetVisible(flag);
    } else {
        if (flag) view.SetVisible(true);
        OnSwitchedView(view.ViewData().m_viewId, flag ? ViewState::WillAppear : ViewState::WillDisappear);
        IView* v = &view;
        // The view outlives its tweens (both are the scene's): its id is read when they
        // end. Two pointers each: the callback is held without allocating.
        if (flag) {
            m_tweener.PlayOnly(tweens, [this, v] { OnSwitchedView(v->ViewData().m_viewId, ViewState::DidAppear); });
        } else {
            m_tweener.PlayOnly(tweens, [this, v] {
                OnSwitchedView(v->ViewData().m_viewId, ViewState::DidDisappear);
                v->SetVisible(false);
            });
        }
    }

    if (flag) {
        m_showings.push_back(&view);
    } else {
        // The view's own latest entry: with several views shown, hiding one that is not
        // on top must not drop another from the stack.
        auto it = std::find(m_showings.rbegin(), m_showings.rend(), &view);
        if (it != m_showings.rend()) m_showings.erase(std::next(it).base());
    }
}

// ---- CScreen ----

void CScreen::Setup(Core::ISceneStarter&, IViewManager& viewManager) {
    m_viewManager = &viewManager;
    m_tweens.clear();
    std::vector<ITween*> found;
    Object()->GetComponentsInChildren<ITween>(found, true);
    for (ITween* t : found)
        if (std::find(m_tweens.begin(), m_tweens.end(), t) == m_tweens.end()) m_tweens.push_back(t);
    // Comes last because AddView sets up the tweens collected above.
    viewManager.AddView(*this, m_data.m_isDefault);
}

// ---- ScreenNavigator ----

void ScreenNavigator::Setup(Core::ISceneStarter& sceneStarter, IViewManager& viewManager) {
    m_viewManager = &viewManager;
    m_sfxManager = nullptr;
    // Without an engine, an audio system or a sound manager the pointer stays null, and taps
    // switch screens silently.
    if (Core::QuillonEngine* engine = sceneStarter.Engine())
        if (auto* audio = engine->GetSystem<Audio::AudioSystem>()) m_sfxManager = audio->GetManager<Audio::SfxManager>();
    m_tapHandler = std::make_unique<CGestureHandler>(*Object());
    m_tapHandler->SetTappable();
    m_tapHandler->OnTapListeners.Add([this](Vector2 pos) { OnTap(pos); });
    if (!m_listeners.empty()) viewManager.AddViewListener(*this);
}

void ScreenNavigator::OnTap(Vector2) {
    if (!m_viewManager || !m_viewManager->SwitchView(m_data.m_viewId, m_data.m_flag)) return;
    if (m_sfxManager && !m_data.m_sfx.m_sfxName.empty()) m_sfxManager->PlaySound(m_data.m_sfx);
}

void ScreenNavigator::OnChangeVisibility(const std::string& viewId, ViewState state) {
    if (viewId != m_data.m_viewId) return;
    // Both states of one direction give the same answer, so the objects change at the Will call
    // and the Did call repeats it.
    const bool show = state == ViewState::WillAppear || state == ViewState::DidAppear;
    for (Platform::SceneObject* o : m_listeners)
        if (o) o->SetActive(show);
}

// ---- CScreenManager ----

void CScreenManager::InitSceneController(Core::ISceneStarter& sceneStarter) {
    m_viewManager = std::make_unique<CViewManager>(m_transitionType, m_isStackable, m_onShowTweenId, m_onHideTweenId);
    m_viewManager->SetupViewComponents(sceneStarter, m_viewComponents);
}

void CScreenManager::UpdateSceneController(float dt) {
    if (!m_viewManager) return;
    // A panel on top that closes on the back key takes it; other screens (a game's
    // continue offer) leave it to their scene's controller.
    const std::vector<IView*>& shown = m_viewManager->Showings();
    Platform::Input& input = GetWorld().GetInput();
    if (!shown.empty() && shown.back()->ViewData().m_closesOnBack && input.BackPending() &&
        !m_viewManager->IsTransitioning()) {
        input.TakeBack();
        const std::string id = shown.back()->ViewData().m_viewId;
        m_viewManager->SwitchView(id, false);
    }
    // No dialog opens over a panel.
    for (const IView* view : shown)
        if (view->ViewData().m_closesOnBack) {
            if (DialogQueue* dialogs = DialogQueue::Find()) dialogs->Hold();
            break;
        }
    m_viewManager->UpdateViewManager(dt);
}

bool CScreenManager::ShowScreen(const std::string& screenId, bool flag) {
    if (!m_viewManager) {
        Platform::Log::Error("screens : screen " + screenId + " asked for before the screen manager was initialised");
        return false;
    }
    return m_viewManager->SwitchView(screenId, flag);
}

void CScreenManager::AddScreenListener(IViewListener& listener) {
    if (!m_viewManager) {
        Platform::Log::Error("screens : listener added before the screen manager was initialised");
        return;
    }
    m_viewManager->AddViewListener(listener);
}

}  // namespace Quillon::UI
