// A label whose text comes from the locale tables by id. A label that shows a value
// too (a countdown) has a text with "{0}" in it and sets the value with SetArg.
#pragma once
#include <string>

#include "framework/locale/ILocaleText.h"
#include "platform/Graphics.h"

namespace Quillon::Locale {

class LocaleText : public Platform::Component<LocaleText>, public ILocaleText {
public:
    // Scene set-up.
    Platform::UiText* m_text = nullptr;
    std::string m_textId;

    const std::string& LocId() const override { return m_textId; }
    void SetLocText(const std::string& text) override;
    std::string Compose(const std::string& localized) const override;
    void ComposeInto(const std::string& localized, std::string& out) const override;
    void SetRightToLeft(bool rtl) override;

    // The value put in place of "{0}"; refills the label at once.
    void SetArg(std::string value);
    // Fills the label from the engine's localisation system (labels outside any
    // scene's LocaleSceneManager, such as the systems' own panels).
    void Refresh();

    void VisitSetup(Platform::SetupVisitor& v) override { v.Ref(m_text, "m_text"); }

private:
    std::string m_arg;
    bool m_hasArg = false;
};

}  // namespace Quillon::Locale
