/*
 * Ties one scene's labels and mirrored objects to the engine's localisation system. Starting the
 * scene registers this object as the manager's listener and collects the targets. While it stays
 * registered, a language change comes back through OnChangeLanguage and refills them all, until
 * OnDestroy ends the registration.
 */
#include "framework/locale/LocaleSceneManager.h"

#include <algorithm>

#include "framework/core/QuillonEngine.h"
#include "framework/locale/LocalizationManager.h"
#include "framework/locale/MirrorInRightToLeft.h"

namespace Quillon::Locale {

void LocaleSceneManager::StartSceneController(Core::ISceneStarter& sceneStarter) {
    Core::QuillonEngine* engine = sceneStarter.Engine() ? sceneStarter.Engine() : Core::QuillonEngine::Instance();
    m_localeManager = engine ? engine->GetSystem<LocalizationManager>() : nullptr;
    if (m_localeManager) m_localeManager->SetListener(this);
    if (m_root) {
        std::vector<ILocaleText*> found;
        m_root->GetComponentsInChildren(found, true);
        // A second start finds the same labels again, so only those not yet listed are added;
        // m_mirrors is replaced whole.
        for (ILocaleText* t : found)
            if (std::find(m_localeTexts.begin(), m_localeTexts.end(), t) == m_localeTexts.end())
                m_localeTexts.push_back(t);
        m_mirrors = m_root->GetComponentsInChildren<MirrorInRightToLeft>(true);
    }
    // The language may have been set before this listener was registered, so the first fill cannot
    // wait for a change.
    SetLocaleTexts();
}

void LocaleSceneManager::OnChangeLanguage(const std::string&) { SetLocaleTexts(); }

void LocaleSceneManager::SetLocaleTexts() {
    if (!m_localeManager) return;
    for (ILocaleText* label : m_localeTexts) m_localeManager->FillText(*label);
    for (MirrorInRightToLeft* mirror : m_mirrors) mirror->SetRightToLeft(m_localeManager->IsRightToLeft());
}

void LocaleSceneManager::Show(bool flag) {
    if (m_localeManager) m_localeManager->Show(flag);
}

void LocaleSceneManager::OnDestroy() {
    // The manager outlives the scene: it must not call back into a freed one.
    if (m_localeManager && m_localeManager->Listener() == this) m_localeManager->SetListener(nullptr);
    m_localeManager = nullptr;
}

}  // namespace Quillon::Locale
