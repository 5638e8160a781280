// The counted rate prompt: callers AddCount(); Show(true) shows the panel once the
// counter has reached m_showCounter (and resets it), Show(false) regardless; the
// panel opens once the engine's dialog queue lets it (none other open). "ok"
// (rate) and "no" stop it for good and save; any other button only closes it. The
// store page opens after the "ok" press tween, through the platform's link opener.
//
// Set-up: m_viewObj (the panel, with tweens "tw_show" and "tw_hide" in its
// subtree), m_buttonYes / m_buttonNo / m_buttonClose (each with its "onpress" +
// name tweens, and a UiEventTrigger whose click presses "ok", "no" and "close"),
// m_showCounter, m_rateGameUrlAndroid / m_rateGameUrlIOS. The engine must carry
// GamePersisters with a RatePersister; an AudioSystem with an SfxManager plays "pop".
#pragma once
#include <memory>
#include <string>

#include "framework/core/ISystem.h"
#include "framework/ui/DialogQueue.h"
#include "framework/tween/TweenChainer.h"
#include "platform/SceneObject.h"

namespace Quillon::Audio {
class SfxManager;
}
namespace Quillon::Serialization {
class GamePersisters;
}

namespace RateGameSystem {

class RatePersister;

class RateGameManager : public Platform::Component<RateGameManager>,
                        public Quillon::Core::ISystem,
                        public Quillon::UI::IDialog {
public:
    static constexpr const char* kYes = "ok";
    static constexpr const char* kNo = "no";
    static constexpr const char* kClose = "close";

    // Scene set-up.
    Platform::SceneObject* m_viewObj = nullptr;
    Platform::SceneObject* m_buttonClose = nullptr;
    Platform::SceneObject* m_buttonYes = nullptr;
    Platform::SceneObject* m_buttonNo = nullptr;
    int m_showCounter = 0;
    std::string m_rateGameUrlIOS;
    std::string m_rateGameUrlAndroid;

    RateGameManager() = default;
    RateGameManager(const RateGameManager&) = delete;  // a copy is its listed set-up
    void VisitSetup(Platform::SetupVisitor& v) override;

    void Show(bool checkCounter);
    void Hide();
    void AddCount();
    bool IsExceedCounter() const;
    void OnButtonPress(const std::string& buttonName);

    void InitSystem() override {}
    void StartSystem(Quillon::Core::QuillonEngine& engine) override;
    void UpdateSystem(float dt) override;
    void OnChangeScene(int) override {}
    void OnApplicationPause(bool) override {}

    bool IsShown() const { return m_viewObj && m_viewObj->ActiveSelf(); }

    // A dialog of the engine's queue: shown when no other one is (see DialogQueue).
    bool IsDialogOpen() const override { return IsShown(); }
    void OpenDialog() override;
    void CloseDialog() override { OnButtonPress(kClose); }
    RatePersister* Persister() const { return m_persister; }

private:
    void Bind(Platform::SceneObject* button, const char* name);

    std::unique_ptr<Quillon::Tween::CTweenChainer> m_buttonPressTweener;
    std::unique_ptr<Quillon::Tween::CTweenChainer> m_visibilityTweener;
    Quillon::Audio::SfxManager* m_sfxManager = nullptr;
    Quillon::Serialization::GamePersisters* m_gamePersisters = nullptr;
    RatePersister* m_persister = nullptr;
};

}  // namespace RateGameSystem
