/*
 * Resolves language names and system tags to rows of kLanguages. Both lookups end in RowNaming,
 * which compares through SameTag; the system lookup first cuts the tag down and turns some
 * languages away. Nothing is stored between calls, and a name without a row gives nullopt.
 */
#include "framework/locale/LocaleCode.h"

#include <cctype>

namespace Quillon::Locale {

namespace {

char Fold(char c) {
    if (c == '_') return '-';
    // tolower is undefined for negative values, which a signed char holds for non-ASCII bytes,
    // hence the cast.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Equal without regard to case, '_' and '-' the same.
bool SameTag(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

bool HasPart(std::string_view tag, std::string_view part) {
    size_t start = 0;
    while (start <= tag.size()) {
        // After the last separator find_first_of gives npos; min turns it into the tag's end, so
        // the final part is still compared.
        const size_t end = std::min(tag.find_first_of("-_", start), tag.size());
        if (SameTag(tag.substr(start, end - start), part)) return true;
        start = end + 1;
    }
    return false;
}

bool IsTraditionalChinese(std::string_view tag) {
    // The script outranks the region: "zh-Hans-HK" is not traditional despite its "HK".
    if (HasPart(tag, "hans")) return false;
    return HasPart(tag, "hant") || HasPart(tag, "tw") || HasPart(tag, "hk") || HasPart(tag, "mo");
}

std::optional<LocaleCode> RowNaming(std::string_view tag, bool withIds) {
    for (const Language& language : kLanguages) {
        if (withIds && SameTag(tag, language.id)) return language.code;
        for (std::string_view alias : language.aliases)
            if (!alias.empty() && SameTag(tag, alias)) return language.code;
    }
    return std::nullopt;
}

}  // namespace

std::optional<LocaleCode> LocaleCodeFromName(std::string_view id) {
    if (id.empty()) return std::nullopt;
    return RowNaming(id, true);
}

std::optional<LocaleCode> LocaleCodeFromSystem(std::string_view tag) {
    tag = tag.substr(0, tag.find_first_of(".@"));
    const std::string_view lang = tag.substr(0, tag.find_first_of("_-"));
    if (lang.empty()) return std::nullopt;
    // The system's codes for our "ch" and "jp" are other languages' there.
    if (SameTag(lang, "ch") || SameTag(lang, "jp")) return std::nullopt;
    // Must come before the fallback to lang, where "zh_TW" would match the alias "zh".
    if (SameTag(lang, "zh") && IsTraditionalChinese(tag)) return std::nullopt;
    if (std::optional<LocaleCode> whole = RowNaming(tag, false)) return whole;
    // "de_DE.UTF-8" ends here: no alias is "de_DE", so "de" matches by id.
    return RowNaming(lang, true);
}

bool IsRightToLeftId(std::string_view id) {
    // Only a whole id or alias matches, so "ar-EG" gives false.
    const std::optional<LocaleCode> code = LocaleCodeFromName(id);
    return code && LanguageOf(*code).rightToLeft;
}

std::string LocaleCodeList() {
    std::string out;
    for (const Language& language : kLanguages) {
        if (!out.empty()) out += ' ';
        out += language.id;
    }
    return out;
}

}  // namespace Quillon::Locale
