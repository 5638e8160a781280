#include "framework/locale/LocaleCode.h"

#include <cctype>

namespace Quillon::Locale {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::optional<LocaleCode> LocaleCodeFromName(std::string_view id) {
    for (LocaleCode code : kAllLocaleCodes)
        if (SameIgnoringCase(id, LocaleCodeName(code))) return code;
    return std::nullopt;
}

std::optional<LocaleCode> LocaleCodeFromSystem(std::string_view tag) {
    const std::string_view lang = tag.substr(0, tag.find_first_of("_-.@"));
    if (SameIgnoringCase(lang, "zh")) return LocaleCode::ch;
    if (SameIgnoringCase(lang, "ja")) return LocaleCode::jp;
    // The system's codes for our "ch" and "jp" are other languages' there.
    if (SameIgnoringCase(lang, "ch") || SameIgnoringCase(lang, "jp")) return std::nullopt;
    return LocaleCodeFromName(lang);
}

std::optional<LocaleCode> LocaleCodeFromOption(std::string_view id) {
    if (std::optional<LocaleCode> ours = LocaleCodeFromName(id)) return ours;
    return LocaleCodeFromSystem(id);
}

std::string LocaleCodeList() {
    std::string out;
    for (LocaleCode code : kAllLocaleCodes) {
        if (!out.empty()) out += ' ';
        out += LocaleCodeName(code);
    }
    return out;
}

}  // namespace Quillon::Locale
