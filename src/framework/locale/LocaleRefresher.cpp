/*
 * Polls the manager's language each frame and refills the labels below this object when it differs
 * from the one last filled in.
 */
#include "framework/locale/LocaleRefresher.h"

#include "framework/core/QuillonEngine.h"
#include "framework/locale/LocaleText.h"
#include "framework/locale/LocalizationManager.h"

namespace Quillon::Locale {

void LocaleRefresher::OnFrame(float) {
    Core::QuillonEngine* engine = Core::QuillonEngine::Instance();
    LocalizationManager* manager = engine ? engine->GetSystem<LocalizationManager>() : nullptr;
    // m_filled forces the first fill, because an empty m_filledIn would equal a language not yet
    // set.
    if (!manager || (m_filled && manager->Lang() == m_filledIn)) return;
    for (LocaleText* label : Object()->GetComponentsInChildren<LocaleText>(true)) manager->FillText(*label);
    m_filledIn = manager->Lang();
    m_filled = true;
}

}  // namespace Quillon::Locale
