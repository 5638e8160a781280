/*
 * Connects the panel's buttons to the saved settings, the audio managers, the language and the
 * analytics record. A sound switch flows one way: the setting is flipped, the volume is derived
 * from it, and the "off" picture is then drawn from the manager's volume. At start the same path
 * runs without the flip, so the panel opens in step with the saved state. Whatever the engine
 * lacks stays null, and the handlers that need it return early or skip that step.
 */
#include "game/shell/BlocksSettings.h"

#include "framework/serialization/SettingsPersister.h"
#include "framework/analytic/AnalyticSystem.h"
#include "framework/analytic/LocalAnalyticsSdk.h"
#include "framework/audio/AudioSystem.h"
#include "framework/audio/BgmManager.h"
#include "framework/audio/SfxManager.h"
#include "framework/core/QuillonEngine.h"
#include "framework/locale/LocaleText.h"
#include "framework/locale/LocalizationManager.h"
#include "framework/serialization/GamePersisters.h"
#include "game/blocks/BlocksPersister.h"
#include "game/blocks/Constants.h"
#include "game/shell/BlocksSystem.h"
#include "game/shell/Links.h"
#include "platform/Graphics.h"
#include "platform/Log.h"

namespace Fernwick::Blocks {

void BlocksSettings::StartSceneController(Quillon::Core::ISceneStarter& sceneStarter) {
    Quillon::Core::QuillonEngine* engine = sceneStarter.Engine();
    if (!engine) return;
    m_system = engine->GetSystem<BlocksSystem>();
    m_persisters = engine->GetSystem<Quillon::Serialization::GamePersisters>();
    if (m_persisters) {
        m_persister = m_persisters->GetPersister<BlocksPersister>();
        m_settings = m_persisters->GetPersister<Quillon::Serialization::SettingsPersister>();
    }
    if (auto* audio = engine->GetSystem<Quillon::Audio::AudioSystem>()) {
        m_sfxManager = audio->GetManager<Quillon::Audio::SfxManager>();
        m_bgmManager = audio->GetManager<Quillon::Audio::BgmManager>();
    }
    // Both volumes are set before the buttons are drawn, because RenderSoundButtons looks at the
    // managers and not at the settings.
    if (m_settings && m_sfxManager) m_sfxManager->SetVolume(m_settings->SfxOn() ? 1.0f : 0.0f);
    if (m_settings && m_bgmManager) m_bgmManager->SetVolume(m_settings->BgmOn() ? 1.0f : 0.0f);
    RenderSoundButtons();
    if (auto* analytics = engine->GetSystem<Quillon::Analytic::AnalyticSystem>())
        m_analytics = analytics->Object()->GetComponentInChildren<Quillon::Analytic::LocalAnalyticsSdk>();
    RenderAnalyticsSwitch();
}

void BlocksSettings::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_imgSfxOff, "m_imgSfxOff");
    v.Ref(m_imgBgmOff, "m_imgBgmOff");
    v.Ref(m_imgAnalytics, "m_imgAnalytics");
    v.Ref(m_txtAnalytics, "m_txtAnalytics");
}

void BlocksSettings::ToggleSfx() {
    if (!m_settings) return;
    // The new state is read back from the settings for the volume, so the sound follows what is
    // stored. Without settings the press changes nothing, as there would be no state to flip.
    m_settings->SetSfxOn(!m_settings->SfxOn());
    const float volume = m_settings->SfxOn() ? 1.0f : 0.0f;
    if (m_sfxManager) m_sfxManager->SetVolume(volume);
    Platform::Log::Info(volume >= 1.0f ? "1" : "0");
    RenderSoundButtons();
    SaveSwitches();
}

void BlocksSettings::ToggleBgm() {
    if (!m_settings) return;
    m_settings->SetBgmOn(!m_settings->BgmOn());
    if (m_bgmManager) m_bgmManager->SetVolume(m_settings->BgmOn() ? 1.0f : 0.0f);
    RenderSoundButtons();
    SaveSwitches();
}

// Needs both the persister and its owner, which supplies the serializer; with either missing this
// copy is not written.
void BlocksSettings::SaveSwitches() {
    // A switch is a choice the player expects kept even if the game is killed next:
    // the settings wrote it; the save file's copy of the sound switches follows.
    if (m_persister && m_persisters) m_persister->Save(m_persisters->Serializer());
}

// A picture whose manager is missing keeps the visibility the scene gave it.
void BlocksSettings::RenderSoundButtons() {
    if (m_imgBgmOff && m_bgmManager) m_imgBgmOff->SetActive(m_bgmManager->Volume() < 1.0f);
    if (m_imgSfxOff && m_sfxManager) m_imgSfxOff->SetActive(m_sfxManager->Volume() < 1.0f);
}

// The engine is looked up at each press, as Start keeps no pointer to it. The click sound comes
// after the test, so a press with no localization manager is silent.
void BlocksSettings::NextLanguage() {
    auto* engine = Quillon::Core::QuillonEngine::Instance();
    auto* locale = engine ? engine->GetSystem<Quillon::Locale::LocalizationManager>() : nullptr;
    if (!locale) return;
    if (m_sfxManager) m_sfxManager->PlaySound(Constants::SfxButton, 1, 0.0f, false);
    locale->ChooseLanguage(locale->NextLanguage());
}

void BlocksSettings::ToggleAnalytics() {
    if (!m_analytics) return;
    if (m_sfxManager) m_sfxManager->PlaySound(Constants::SfxButton, 1, 0.0f, false);
    m_analytics->SetEnabled(!m_analytics->Enabled());
    RenderAnalyticsSwitch();
}

void BlocksSettings::RenderAnalyticsSwitch() {
    // With no analytics component the row shows its "on" look, and ToggleAnalytics returns before
    // changing anything.
    const bool on = !m_analytics || m_analytics->Enabled();
    if (m_imgAnalytics) m_imgAnalytics->color = on ? Platform::Color::White() : Platform::Color::Rgb(0xA8A4B8);
    if (m_txtAnalytics) {
        // The id has to be replaced before Refresh, which puts the label's new text on screen.
        m_txtAnalytics->m_textId = on ? "switch_on" : "switch_off";
        m_txtAnalytics->Refresh();
    }
}

void BlocksSettings::OnMoreGames() {
    if (m_system) m_system->MoreGamesLink();
}

void BlocksSettings::SendMail() {
    if (m_sfxManager) m_sfxManager->PlaySound(Constants::SfxButton, 1, 0.0f, false);
    if (!m_system) return;
    // The click has sounded by now, but with no address configured the press ends in a warning
    // instead of a mail link with no recipient.
    if (m_system->EmailTo().empty()) {
        Platform::Log::Warning("settings : no support mail address configured");
        return;
    }
    OpenLink(GetWorld(), MailLink(m_system->EmailTo(), kGameTitle));
}

}  // namespace Fernwick::Blocks
