/*
 * Stands in for a video ad network with a panel and a countdown. Show starts m_timer, opens the
 * panel and tells the listeners; OnFrame then steps the timer until it runs out, unless the back
 * key or the close control ends the show early. Both ways out pass through End, which hides the
 * panel and reports Finished or Skipped. m_timer doubles as the showing state: while it is set,
 * IsReady is false. A show needs Initialize, m_hasFill and a panel first.
 */
#include "framework/monetization/PretendVideoAdNetwork.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "framework/locale/LocaleText.h"
#include "platform/Log.h"

namespace Quillon::Pretend {

using Monetization::IVideoAdNetworkListener;
using Monetization::ShowResult;
using Platform::Color;
using Platform::SceneObject;
using Platform::UiImage;
using Platform::UiText;
using Platform::Vector2;

namespace {

constexpr const char* kCloseKey = "pretend-ad-close";

SceneObject* AddPanelChild(SceneObject& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                           Vector2 pos) {
    SceneObject* o = parent.AddChild(name);
    o->Rect().SetAnchors(anchorMin, anchorMax);
    o->Rect().sizeDelta = size;
    o->Rect().anchoredPosition = pos;
    return o;
}

// The English text stays when there is no localisation system (a bare test world).
UiText* AddLabel(SceneObject& obj, const char* text, float fontSize, bool bold, const char* textId = nullptr) {
    UiText* t = obj.AddComponent<UiText>();
    t->text = text;
    t->fontSize = fontSize;
    t->bold = bold;
    t->color = Color::White();
    t->wrap = true;
    // Only labels given an id get a LocaleText, so the X of the close control is not among the
    // labels Show refreshes.
    if (textId) {
        auto* loc = obj.AddComponent<Locale::LocaleText>();
        loc->m_text = t;
        loc->m_textId = textId;
    }
    return t;
}

}  // namespace

void PretendVideoAdNetwork::BuildPanel(SceneObject& canvas) {
    SceneObject* panel = canvas.AddChild("PretendAdPanel");
    panel->Rect().Stretch();
    UiImage* backdrop = panel->AddComponent<UiImage>();
    backdrop->color = Color::Rgb(0x101820, 0.94f);  // catches every press under it

    SceneObject* title = AddPanelChild(*panel, "Title", {0, 0.5f}, {1, 0.5f}, {-60, 80}, {0, 160});
    AddLabel(*title, "Pretend rewarded video", 40, true, "ad_title");

    SceneObject* note = AddPanelChild(*panel, "Note", {0, 0.5f}, {1, 0.5f}, {-80, 90}, {0, 70});
    AddLabel(*note, "No real ad is shown. Watch to the end to earn the reward.", 24, false, "ad_note")->color =
        Color::Rgb(0xB8C4D0);

    SceneObject* countdown = AddPanelChild(*panel, "Countdown", {0, 0.5f}, {1, 0.5f}, {-60, 70}, {0, -40});
    m_countdownLabel = AddLabel(*countdown, "", 34, true, "ad_countdown");

    SceneObject* close = AddPanelChild(*panel, "Close", {1, 1}, {1, 1}, {84, 84}, {-60, -60});
    close->AddComponent<UiImage>()->color = Color::Rgb(0x3A4654);
    SceneObject* cross = AddPanelChild(*close, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    AddLabel(*cross, "X", 36, true);
    m_closeButton = close->AddComponent<Platform::UiEventTrigger>();

    m_panel = panel;
    // OnCreate skips fields that are null, so it is called here, once they are set, to hide the
    // panel and hook up the close click.
    OnCreate();
}

void PretendVideoAdNetwork::OnCreate() {
    if (m_panel) m_panel->SetActive(m_timer.has_value());
    if (m_closeButton)
        m_closeButton->On(Platform::PointerEventType::Click, kCloseKey, [this](const Platform::PointerEvent&) { Close(); });
}

void PretendVideoAdNetwork::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_panel, "m_panel");
    v.Ref(m_countdownLabel, "m_countdownLabel");
    v.Ref(m_closeButton, "m_closeButton");
    v.Value(m_duration, "m_duration");
    v.Value(m_hasFill, "m_hasFill");
}

void PretendVideoAdNetwork::Initialize(const std::string& gameId) {
    m_gameId = gameId;
    m_initialized = true;
}

void PretendVideoAdNetwork::AddListener(IVideoAdNetworkListener* listener) {
    // Null and repeats are ignored, so one listener is told once per event and a single
    // RemoveListener takes it out.
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void PretendVideoAdNetwork::RemoveListener(IVideoAdNetworkListener* listener) { std::erase(m_listeners, listener); }

bool PretendVideoAdNetwork::IsReady(const std::string& /*placementId*/) const {
    // The placement is ignored. A running show makes this false, so a second Show reports an error
    // to the listeners and leaves the first running.
    return m_initialized && m_hasFill && !m_timer && m_panel;
}

void PretendVideoAdNetwork::Show(const std::string& placementId) {
    if (!IsReady(placementId)) {
        const auto listeners = m_listeners;
        for (IVideoAdNetworkListener* l : listeners) l->OnVideoAdError("pretend ad network : no ad ready");
        return;
    }
    m_placement = placementId;
    m_timer.emplace(std::max(m_duration, 0.0f));
    // -1 matches no real count, as TimeLeft is never below 0, so the RenderCountdown below draws
    // even if the last show stopped at the same number.
    m_shownSeconds = -1;
    m_panel->SetActive(true);
    m_panel->SetAsLastSibling();
    // The panel outlives scenes: it takes the language in force when it is shown.
    m_labels.clear();
    m_panel->GetComponentsInChildren(m_labels);
    for (Locale::LocaleText* label : m_labels) label->Refresh();
    RenderCountdown();
    m_line.assign("pretend ad network : showing ").append(placementId);
    Platform::Log::Info(m_line);
    Notify([&](IVideoAdNetworkListener* l) { l->OnVideoAdStarted(placementId); });
}

template <class Tell>
void PretendVideoAdNetwork::Notify(const Tell& tell) {
    // A copy, as a listener may remove itself; on the stack for the usual few.
    std::array<IVideoAdNetworkListener*, 8> few{};
    // Listeners added during the round are first told at the next event; one removed by another
    // listener is still told in this round, so it must stay alive until then. Up to 8 fit the
    // array; a ninth takes the vector path, which allocates.
    if (m_listeners.size() > few.size()) {
        const auto listeners = m_listeners;
        for (IVideoAdNetworkListener* l : listeners) tell(l);
        return;
    }
    const size_t count = m_listeners.size();
    std::copy(m_listeners.begin(), m_listeners.end(), few.begin());
    for (size_t i = 0; i < count; ++i) tell(few[i]);
}

float PretendVideoAdNetwork::TimeLeft() const { return m_timer ? std::max(m_timer->GetDeltaTime(), 0.0f) : 0.0f; }

void PretendVideoAdNetwork::Close() {
    if (m_timer) End(ShowResult::Skipped);
}

// The back key is taken only while a show runs, and before the timer is stepped: pressed on the
// frame that would have finished the countdown, it still ends the show as Skipped.
void PretendVideoAdNetwork::OnFrame(float dt) {
    if (!m_timer) return;
    // The back key closes the panel as its close control does.
    if (GetWorld().GetInput().TakeBack()) {
        Close();
        return;
    }
    if (m_timer->UpdateTimer(dt)) {
        RenderCountdown();
        return;
    }
    End(ShowResult::Finished);
}

void PretendVideoAdNetwork::RenderCountdown() {
    if (!m_countdownLabel) return;
    // Rounds up, so 4.2 seconds left reads 5 and the label shows 0 only when nothing is left.
    const int seconds = static_cast<int>(std::ceil(TimeLeft()));
    if (seconds == m_shownSeconds) return;
    m_shownSeconds = seconds;
    m_countdownLabel->text = "Reward in " + std::to_string(seconds) + " s";
    if (auto* loc = m_countdownLabel->Object()->GetComponent<Locale::LocaleText>()) loc->SetArg(std::to_string(seconds));
}

void PretendVideoAdNetwork::End(ShowResult result) {
    // Cleared before the listeners are told, so one of them may start the next show from its
    // callback. That Show writes m_placement, while m_ended keeps the ended name for the listeners
    // still to be told.
    m_timer.reset();
    if (m_panel) m_panel->SetActive(false);
    m_ended.swap(m_placement);
    m_placement.clear();
    m_line.assign("pretend ad network : ").append(m_ended).append(result == ShowResult::Finished ? " finished" : " closed early");
    Platform::Log::Info(m_line);
    Notify([&](IVideoAdNetworkListener* l) { l->OnVideoAdFinished(m_ended, result); });
}

}  // namespace Quillon::Pretend
