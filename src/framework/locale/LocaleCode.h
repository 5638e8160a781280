// The languages the game has tables for, one row each. The id of a row is the
// language id used everywhere else: table names ("locale/locale_ar"), the record file,
// --lang. A new language is a value of LocaleCode, a row of kLanguages and its table
// assets/locale/locale_<id>.json; the checks below catch a row out of step.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Quillon::Locale {

enum class LocaleCode { en = 0, es, it, nl, de, ch, jp, fr, ru, pt, sv, ar };

// Which face draws a language's letters: the main one, or the CJK face that also
// serves any glyph the main one lacks.
enum class LanguageFont { Main, Cjk };

struct Language {
    LocaleCode code = LocaleCode::en;
    std::string_view id;
    // The language's name in itself, as a language chooser shows it.
    std::string_view nativeName;
    // What else names this table: the system's language codes ("ja" for jp) and the
    // standard tags a player may type ("zh-CN"). A system tag matches by its language
    // part, or whole when it names a script or region ("zh-Hans").
    std::array<std::string_view, 4> aliases{};
    bool rightToLeft = false;
    LanguageFont font = LanguageFont::Main;
};

inline constexpr std::array kLanguages{
    Language{LocaleCode::en, "en", "English"},
    Language{LocaleCode::es, "es", "Español"},
    Language{LocaleCode::it, "it", "Italiano"},
    Language{LocaleCode::nl, "nl", "Nederlands"},
    Language{LocaleCode::de, "de", "Deutsch"},
    // Our Chinese table is simplified Chinese: traditional tags are not it.
    Language{LocaleCode::ch, "ch", "中文", {"zh", "zh-CN", "zh-Hans", "zh-SG"}, false, LanguageFont::Cjk},
    Language{LocaleCode::jp, "jp", "日本語", {"ja", "ja-JP"}, false, LanguageFont::Cjk},
    Language{LocaleCode::fr, "fr", "Français"},
    Language{LocaleCode::ru, "ru", "Русский"},
    Language{LocaleCode::pt, "pt", "Português"},
    Language{LocaleCode::sv, "sv", "Svenska"},
    Language{LocaleCode::ar, "ar", "العربية", {}, true},
};

constexpr bool RowsFollowTheCodes() {
    for (size_t i = 0; i < kLanguages.size(); ++i)
        if (static_cast<size_t>(kLanguages[i].code) != i || kLanguages[i].id.empty()) return false;
    return true;
}
static_assert(RowsFollowTheCodes(), "kLanguages: one row per LocaleCode, in the order of its values");
static_assert(kLanguages.back().code == LocaleCode::ar, "kLanguages: a LocaleCode without a row");

inline constexpr std::array<LocaleCode, kLanguages.size()> kAllLocaleCodes = [] {
    std::array<LocaleCode, kLanguages.size()> codes{};
    for (size_t i = 0; i < kLanguages.size(); ++i) codes[i] = kLanguages[i].code;
    return codes;
}();

// The row of a code; English for a value outside the table.
constexpr const Language& LanguageOf(LocaleCode code) {
    const auto i = static_cast<size_t>(code);
    return i < kLanguages.size() ? kLanguages[i] : kLanguages[0];
}

constexpr std::string_view LocaleCodeName(LocaleCode code) {
    const auto i = static_cast<size_t>(code);
    return i < kLanguages.size() ? kLanguages[i].id : std::string_view();
}

// The code of an id or of one of its standard tags ("jp", "ja", "zh-CN"), compared
// without regard to case and with '_' read as '-'; none for others.
std::optional<LocaleCode> LocaleCodeFromName(std::string_view id);

// The table for a system language tag ("de_DE.UTF-8", "zh-Hans", "ja"): none for a
// language without a table, for our own "ch" and "jp" (other languages' codes there)
// and for traditional Chinese ("zh_TW", "zh-Hant").
std::optional<LocaleCode> LocaleCodeFromSystem(std::string_view tag);

// Whether the id names a right-to-left language ("AR" counts).
bool IsRightToLeftId(std::string_view id);

// "en es it ..." for messages.
std::string LocaleCodeList();

}  // namespace Quillon::Locale
