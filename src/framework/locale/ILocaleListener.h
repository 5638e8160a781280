// Told when the current language changes (a scene's LocaleSceneManager).
#pragma once
#include <string>

namespace Quillon::Locale {

class ILocaleListener {
public:
    virtual ~ILocaleListener() = default;
    virtual void OnChangeLanguage(const std::string& langId) = 0;
};

}  // namespace Quillon::Locale
