/*
 * Counts calls towards a rate prompt, shows it as a queued dialog and acts on the button pressed.
 * StartSystem must run first: it looks up the persister, builds the tweeners and binds the clicks,
 * and the later methods check those pointers for null. AddCount and Show work on the count held by
 * the persister, and the dialog queue calls back into OpenDialog. Clicks and CloseDialog both end
 * in OnButtonPress, whose tween callback hides the panel and records the answer.
 */
#include "rategame/RateGameManager.h"

#include <limits>

#include "framework/audio/AudioSystem.h"
#include "framework/audio/SfxManager.h"
#include "framework/core/QuillonEngine.h"
#include "framework/serialization/GamePersisters.h"
#include "platform/EventTrigger.h"
#include "platform/Log.h"
#include "platform/UrlOpener.h"
#include "platform/World.h"
#include "rategame/RatePersister.h"

namespace RateGameSystem {

using Platform::Log;

void RateGameManager::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_viewObj, "m_viewObj");
    v.Ref(m_buttonClose, "m_buttonClose");
    v.Ref(m_buttonYes, "m_buttonYes");
    v.Ref(m_buttonNo, "m_buttonNo");
    v.Value(m_showCounter, "m_showCounter");
    v.Value(m_rateGameUrlIOS, "m_rateGameUrlIOS");
    v.Value(m_rateGameUrlAndroid, "m_rateGameUrlAndroid");
}

void RateGameManager::StartSystem(Quillon::Core::QuillonEngine& engine) {
    auto* audio = engine.GetSystem<Quillon::Audio::AudioSystem>();
    m_sfxManager = audio ? audio->GetManager<Quillon::Audio::SfxManager>() : nullptr;
    m_gamePersisters = engine.GetSystem<Quillon::Serialization::GamePersisters>();
    m_persister = m_gamePersisters ? m_gamePersisters->GetPersister<RatePersister>() : nullptr;
    // Without a persister AddCount and Show do nothing and IsExceedCounter stays false, so the
    // system can keep running.
    if (!m_persister) Log::Error("rate game : no RatePersister among the persisters; the prompt is off");

    m_buttonPressTweener = std::make_unique<Quillon::Tween::CTweenChainer>();
    for (Platform::SceneObject* button : {m_buttonClose, m_buttonYes, m_buttonNo})
        if (button) m_buttonPressTweener->Add(button, true);
    m_visibilityTweener = std::make_unique<Quillon::Tween::CTweenChainer>();
    if (m_viewObj) m_visibilityTweener->Add(m_viewObj, true);
    Bind(m_buttonYes, kYes);
    Bind(m_buttonNo, kNo);
    Bind(m_buttonClose, kClose);
}

// The name given here is both the tween suffix and the answer compared in OnButtonPress: "ok"
// plays "onpressok".
void RateGameManager::Bind(Platform::SceneObject* button, const char* name) {
    auto* trigger = button ? button->GetComponent<Platform::UiEventTrigger>() : nullptr;
    if (!trigger) return;
    const std::string buttonName = name;
    trigger->On(Platform::PointerEventType::Click, "rategame",
                [this, buttonName](const Platform::PointerEvent&) { OnButtonPress(buttonName); });
}

void RateGameManager::UpdateSystem(float dt) {
    if (m_buttonPressTweener) m_buttonPressTweener->Update(dt);
    if (m_visibilityTweener) m_visibilityTweener->Update(dt);
}

void RateGameManager::AddCount() {
    // Saturates: a count read from a file may already stand at the top.
    if (m_persister && m_persister->RateGameCount() < std::numeric_limits<int>::max())
        m_persister->SetRateGameCount(m_persister->RateGameCount() + 1);
}

bool RateGameManager::IsExceedCounter() const { return m_persister && m_persister->RateGameCount() >= m_showCounter; }

void RateGameManager::Show(bool checkCounter) {
    // The stop flag wins even over Show(false).
    if (!m_persister || m_persister->StopRateGame()) return;
    // With m_showCounter at 3, a count of 2 returns here and 3 goes on.
    if (checkCounter && m_persister->RateGameCount() < m_showCounter) return;
    // Reset before queueing, so counting starts again from 0 even if the panel has to wait for
    // another dialog.
    m_persister->SetRateGameCount(0);
    Quillon::UI::OpenWhenFree(*this);
}

void RateGameManager::OpenDialog() {
    if (m_viewObj) m_viewObj->SetActive(true);
    if (m_visibilityTweener) m_visibilityTweener->PlayExistingTween("tw_show");
}

void RateGameManager::Hide() {
    if (m_viewObj) m_viewObj->SetActive(false);
    if (m_visibilityTweener) m_visibilityTweener->PlayExistingTween("tw_hide");
}

void RateGameManager::OnButtonPress(const std::string& buttonName) {
    if (m_sfxManager) m_sfxManager->PlaySound("pop");
    if (!m_buttonPressTweener) return;
    m_buttonPressTweener->PlayExistingTween("onpress" + buttonName, [this, buttonName] {
        Hide();
        // "close" leaves here with the stop flag untouched, so the prompt can return once the
        // count has built up again.
        if (buttonName != kYes && buttonName != kNo) return;
        if (m_persister) m_persister->SetStopRateGame(true);
        // Saved before the link is opened, so the answer is kept even when the URL is empty or
        // there is no opener.
        if (m_gamePersisters) m_gamePersisters->SaveAll();
        if (buttonName != kYes) return;
        const bool ios = GetWorld().GetServices().platform == Platform::RunningPlatform::IOS;
        const std::string& url = ios ? m_rateGameUrlIOS : m_rateGameUrlAndroid;
        if (Platform::UrlOpener* urls = GetWorld().GetServices().urls; urls && !url.empty()) urls->Open(url);
    });
}

}  // namespace RateGameSystem
