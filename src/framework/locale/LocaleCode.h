// The languages the game has tables for. The name of a code is the language id used
// everywhere else: table names ("locale/locale_ar"), the record file, --lang.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Quillon::Locale {

enum class LocaleCode { en = 0, es, it, nl, de, ch, jp, fr, ru, pt, sv, ar };

inline constexpr std::array<LocaleCode, 12> kAllLocaleCodes{
    LocaleCode::en, LocaleCode::es, LocaleCode::it, LocaleCode::nl, LocaleCode::de, LocaleCode::ch,
    LocaleCode::jp, LocaleCode::fr, LocaleCode::ru, LocaleCode::pt, LocaleCode::sv, LocaleCode::ar};

constexpr std::string_view LocaleCodeName(LocaleCode code) {
    constexpr std::array<std::string_view, 12> names{"en", "es", "it", "nl", "de", "ch",
                                                     "jp", "fr", "ru", "pt", "sv", "ar"};
    const auto i = static_cast<size_t>(code);
    return i < names.size() ? names[i] : std::string_view();
}

// The code of an id, compared without regard to case ("AR" is ar); none for others.
std::optional<LocaleCode> LocaleCodeFromName(std::string_view id);

// The table for a system language tag ("de_DE.UTF-8", "zh-Hans", "ja"): its first
// part, with the system's "zh" read as ch and "ja" as jp; none without a table.
std::optional<LocaleCode> LocaleCodeFromSystem(std::string_view tag);

// The code a person names (--lang, the page's ?lang=): one of ours ("jp", "ch"), else a
// standard tag ("ja", "zh-CN", "pt-BR"); none for others.
std::optional<LocaleCode> LocaleCodeFromOption(std::string_view id);

// "en es it ..." for messages.
std::string LocaleCodeList();

}  // namespace Quillon::Locale
