// Fixed texts of the locale system: the stand-in for a missing text and each
// language's own name for a language chooser.
#pragma once
#include <string_view>

#include "framework/locale/LocaleCode.h"

namespace Quillon::Locale {

struct LocaleConstant {
    static constexpr std::string_view NotFoundLocaleText = "??";

    // The display name of a language, in that language.
    static constexpr std::string_view LocaleStrings(LocaleCode code) {
        switch (code) {
            case LocaleCode::en: return "English";
            case LocaleCode::es: return "español";
            case LocaleCode::it: return "italiano";
            case LocaleCode::nl: return "Nederlands";
            case LocaleCode::de: return "Deutsche";
            case LocaleCode::ch: return "中文";
            case LocaleCode::jp: return "日本語";
            case LocaleCode::fr: return "français";
            case LocaleCode::ru: return "ру\u0301сский";  // combining acute after the first u
            case LocaleCode::pt: return "Portuguese";
            case LocaleCode::sv: return "Swedish";
            case LocaleCode::ar: return "عربى";
        }
        return {};
    }
};

}  // namespace Quillon::Locale
