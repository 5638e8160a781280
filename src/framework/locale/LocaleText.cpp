/*
 * Puts a table text on a UiText, with an optional value in place of its placeholder. The manager
 * calls ComposeInto and then SetLocText to fill the label, and SetArg sets off that same fill
 * through Refresh.
 */
#include "framework/locale/LocaleText.h"

#include "framework/core/QuillonEngine.h"
#include "framework/locale/LocalizationManager.h"

namespace Quillon::Locale {

void LocaleText::SetLocText(const std::string& text) {
    if (m_text) m_text->text = text;
}

std::string LocaleText::Compose(const std::string& localized) const {
    if (!m_hasArg) return localized;
    std::string out = localized;
    if (const size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, m_arg);
    return out;
}

void LocaleText::ComposeInto(const std::string& localized, std::string& out) const {
    out.assign(localized);
    if (!m_hasArg) return;
    // Only the first "{0}" is replaced: with the value 5, "{0} of {0}" becomes "5 of {0}".
    if (const size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, m_arg);
}

void LocaleText::SetRightToLeft(bool rtl) {
    if (m_text) m_text->rightToLeft = rtl;
}

void LocaleText::SetArg(std::string value) {
    // An unchanged value costs no refill. m_hasArg is tested too, so that a first value that is
    // empty still counts as set.
    if (m_hasArg && value == m_arg) return;
    m_arg = std::move(value);
    m_hasArg = true;
    Refresh();
}

void LocaleText::Refresh() {
    Core::QuillonEngine* engine = Core::QuillonEngine::Instance();
    if (LocalizationManager* manager = engine ? engine->GetSystem<LocalizationManager>() : nullptr)
        manager->FillText(*this);
}

}  // namespace Quillon::Locale
