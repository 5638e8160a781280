// A pretend video-ad network: the one IVideoAdNetwork the product carries.
//
// It plays no real ad. Show() opens a full-screen panel titled "Pretend rewarded
// video" with a countdown and a close control; the placement finishes (and earns
// its reward) only when the countdown ran to the end. Closing early reports
// Skipped. With m_hasFill false it never has an ad ready.
//
// Set-up: put the component under the ad system's object and give it a panel, in a
// canvas of its own above the game (BuildPanel makes a plain one). The countdown is
// stepped by the frame's dt; no clock is read.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "framework/generic/Timer.h"
#include "framework/monetization/Monetization.h"
#include "platform/EventTrigger.h"
#include "platform/Graphics.h"

namespace Quillon::Locale {
class LocaleText;
}

namespace Quillon::Pretend {

class PretendVideoAdNetwork final : public Platform::Component<PretendVideoAdNetwork>,
                                    public Monetization::IVideoAdNetwork {
public:
    // Scene set-up.
    Platform::SceneObject* m_panel = nullptr;       // the full-screen panel, hidden until a show
    Platform::UiText* m_countdownLabel = nullptr;   // "Reward in N s"
    Platform::UiEventTrigger* m_closeButton = nullptr;  // click closes the panel
    float m_duration = 5.0f;  // seconds the pretend video runs
    bool m_hasFill = true;    // false: no ad is ever ready

    PretendVideoAdNetwork() = default;
    // A copy has no listeners and is not showing.
    PretendVideoAdNetwork(const PretendVideoAdNetwork&) = delete;

    // Makes a plain panel (dim backdrop, title, countdown, close button) under
    // canvas and points the set-up fields at it. canvas is the stretched root of the
    // network's own canvas.
    void BuildPanel(Platform::SceneObject& canvas);

    // IVideoAdNetwork
    void Initialize(const std::string& gameId) override;
    void AddListener(Monetization::IVideoAdNetworkListener* listener) override;
    void RemoveListener(Monetization::IVideoAdNetworkListener* listener) override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;

    bool IsShowing() const { return m_timer.has_value(); }
    // Seconds left of the running show, 0 when none.
    float TimeLeft() const;
    // The close control's action.
    void Close();

    void OnCreate() override;
    void OnFrame(float dt) override;
    void VisitSetup(Platform::SetupVisitor& v) override;

private:
    void End(Monetization::ShowResult result);
    void RenderCountdown();
    template <class Tell>
    void Notify(const Tell& tell);

    std::string m_gameId;
    bool m_initialized = false;
    std::vector<Monetization::IVideoAdNetworkListener*> m_listeners;
    std::optional<Chrono::Timer> m_timer;  // set while a show runs
    std::string m_placement;
    std::string m_ended;  // the placement whose show just ended, as its listeners are told
    std::string m_line;   // log lines, built in place
    std::vector<Locale::LocaleText*> m_labels;
    int m_shownSeconds = -1;  // last whole seconds drawn, so the label is rebuilt once a second
};

}  // namespace Quillon::Pretend
