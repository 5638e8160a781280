// Views and screens: a view manager shows and hides views by id, plays their show
// and hide tweens as transitions, keeps a stack of shown views and tells listeners.
//
//   auto* screens = sceneStarter.GetController<CScreenManager>();
//   screens->ShowScreen("end", true);     // false: unknown id, already so, or refused
//
// A screen's transition tweens are the tween components under it whose id is the
// manager's show id ("onshowscreen") or hide id ("onhidescreen"), compared without
// case. Screen ids are compared exactly. Without stacking, a screen that is shown
// replaces the one on top, and requests made during a transition are refused.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/audio/AudioData.h"
#include "framework/core/ISceneController.h"
#include "framework/tween/TweenChainer.h"
#include "framework/ui/GestureHandler.h"
#include "platform/SceneObject.h"

namespace Quillon::Audio {
class SfxManager;
}

namespace Quillon::UI {

enum class ViewState : int32_t { WillAppear = 0, DidAppear = 1, WillDisappear = 2, DidDisappear = 3 };

struct ViewData {
    std::string m_viewId;
    bool m_isDefault = false;  // shown when the scene starts
    bool m_closesOnBack = false;  // the back key hides it while it is on top (a panel)
};

struct ViewNavigatorData {
    std::string m_viewId;
    bool m_flag = true;   // show when true, hide when false
    Audio::SfxData m_sfx;  // played after a successful switch
};

class IView {
public:
    virtual ~IView() = default;
    virtual const UI::ViewData& ViewData() const = 0;
    virtual const std::vector<Tween::ITween*>& Tweens() const = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
};

class IViewListener {
public:
    virtual ~IViewListener() = default;
    virtual void OnChangeVisibility(const std::string& viewId, ViewState state) = 0;
};

class IViewManager {
public:
    virtual ~IViewManager() = default;
    virtual bool IsTransitioning() const = 0;
    virtual void AddView(IView& view, bool isDefault) = 0;
    virtual void AddViewListener(IViewListener& listener) = 0;
    virtual bool SwitchView(const std::string& viewId, bool flag) = 0;
    virtual void OnSwitchedView(const std::string& viewId, ViewState state) = 0;
    virtual void UpdateViewManager(float dt) = 0;
};

class IViewComponent {
public:
    virtual ~IViewComponent() = default;
    virtual void Setup(Core::ISceneStarter& sceneStarter, IViewManager& viewManager) = 0;
};

// A scene component that takes part in a view manager: a screen or a navigator.
class ViewComponent : public Platform::SceneComponent, public IViewComponent {};

class CViewManager final : public IViewManager {
public:
    CViewManager(Tween::TweenerType transitionType, bool isStackable, std::string showTweenId, std::string hideTweenId);
    CViewManager(const CViewManager&) = delete;
    CViewManager& operator=(const CViewManager&) = delete;

    // Sets up each component with this manager, then shows the default views.
    void SetupViewComponents(Core::ISceneStarter& sceneStarter, const std::vector<ViewComponent*>& components);

    bool IsTransitioning() const override { return m_tweener.IsPlaying(); }
    // A second view with the same id is a set-up error: logged and left out.
    void AddView(IView& view, bool isDefault) override;
    void AddViewListener(IViewListener& listener) override;
    // False for an unknown id, a view already in that state, or a refused request.
    bool SwitchView(const std::string& viewId, bool flag) override;
    void OnSwitchedView(const std::string& viewId, ViewState state) override;
    void UpdateViewManager(float dt) override { m_tweener.Update(dt); }

    IView* FindView(const std::string& viewId) const;
    // Shown views, the latest last.
    const std::vector<IView*>& Showings() const { return m_showings; }

private:
    void StartView();
    bool TryShow(IView& view, bool flag);
    void ShowView(IView& view, bool flag);

    std::vector<std::pair<std::string, IView*>> m_views;  // registration order
    std::vector<IView*> m_showings;
    std::vector<IViewListener*> m_viewListeners;
    Tween::CTweenChainer m_tweener;
    std::vector<Tween::ITween*> m_showTweens;  // ShowView's scratch
    bool m_isStackable = false;
    std::string m_showTweenId;
    std::string m_hideTweenId;
};

// A screen: its object's active flag is its visibility.
class CScreen : public Platform::Component<CScreen, ViewComponent>, public IView {
public:
    UI::ViewData m_data;  // scene set-up

    CScreen() = default;
    // A copy takes the set-up; it joins a manager only when set up.
    CScreen(const CScreen&) = delete;
    void VisitSetup(Platform::SetupVisitor& v) override { v.Value(m_data, "m_data"); }

    // Collects the tween components of the object and its children, inactive included.
    void Setup(Core::ISceneStarter& sceneStarter, IViewManager& viewManager) override;

    const UI::ViewData& ViewData() const override { return m_data; }
    const std::vector<Tween::ITween*>& Tweens() const override { return m_tweens; }
    bool Visible() const override { return Object()->ActiveSelf(); }
    void SetVisible(bool visible) override { Object()->SetActive(visible); }

private:
    IViewManager* m_viewManager = nullptr;
    std::vector<Tween::ITween*> m_tweens;
};

// A tappable element that switches a screen and shows or hides other objects with it.
class ScreenNavigator : public Platform::Component<ScreenNavigator, ViewComponent>, public IViewListener {
public:
    ViewNavigatorData m_data;                         // scene set-up
    std::vector<Platform::SceneObject*> m_listeners;  // scene set-up: shown and hidden with the screen

    ScreenNavigator() = default;
    ScreenNavigator(const ScreenNavigator&) = delete;  // a copy is its listed set-up

    void Setup(Core::ISceneStarter& sceneStarter, IViewManager& viewManager) override;
    void OnTap(Vector2 pos);
    // Listeners follow the screen as soon as it starts to appear or to disappear.
    void OnChangeVisibility(const std::string& viewId, ViewState state) override;
    void VisitSetup(Platform::SetupVisitor& v) override {
        v.Ref(m_listeners, "m_listeners");
        v.Value(m_data, "m_data");
    }

private:
    IViewManager* m_viewManager = nullptr;
    std::unique_ptr<CGestureHandler> m_tapHandler;
    Audio::SfxManager* m_sfxManager = nullptr;
};

// The scene controller that owns the view manager of the scene's screens.
class CScreenManager : public Platform::Component<CScreenManager>, public Core::ISceneController {
public:
    // Scene set-up.
    Tween::TweenerType m_transitionType = Tween::TweenerType::Simultaneous;
    std::vector<ViewComponent*> m_viewComponents;  // the scene's screens and navigators
    bool m_isStackable = false;
    std::string m_onShowTweenId = "onshowscreen";
    std::string m_onHideTweenId = "onhidescreen";

    CScreenManager() = default;
    CScreenManager(const CScreenManager&) = delete;  // a copy is its listed set-up

    void InitSceneController(Core::ISceneStarter& sceneStarter) override;
    void StartSceneController(Core::ISceneStarter&) override {}
    void UpdateSceneController(float dt) override;

    bool ShowScreen(const std::string& screenId, bool flag);
    bool ShowScreen(const ViewNavigatorData& navData) { return ShowScreen(navData.m_viewId, navData.m_flag); }
    void AddScreenListener(IViewListener& listener);

    CViewManager* ViewManager() const { return m_viewManager.get(); }
    void VisitSetup(Platform::SetupVisitor& v) override {
        v.Ref(m_viewComponents, "m_viewComponents");
        v.Value(m_transitionType, "m_transitionType");
        v.Value(m_isStackable, "m_isStackable");
        v.Value(m_onShowTweenId, "m_onShowTweenId");
        v.Value(m_onHideTweenId, "m_onHideTweenId");
    }

private:
    std::unique_ptr<CViewManager> m_viewManager;
};

}  // namespace Quillon::UI
