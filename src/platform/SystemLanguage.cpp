/*
 * Lists the user's preferred languages, from the locale environment variables on Unix builds other
 * than Emscripten and Android, and from SDL elsewhere. Environment entries are passed on as
 * written, so an encoding suffix stays and repeats are kept.
 */
#include "platform/SystemLanguage.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

namespace Platform {

namespace {

// Turns an unset variable into an empty view, so unset and empty both fall through to the next
// one.
std::string_view Value(const std::function<const char*(const char*)>& getVariable, const char* name) {
    const char* value = getVariable(name);
    return value ? std::string_view(value) : std::string_view();
}

[[maybe_unused]] std::vector<std::string> FromSdl() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // The array ends at an entry whose language is null; country may be null as well.
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string tag = l->language;
        if (l->country) tag += std::string("_") + l->country;
        out.push_back(std::move(tag));
    }
    SDL_free(locales);
    return out;
}

}  // namespace

std::vector<std::string> SystemLanguagesFromEnvironment(const std::function<const char*(const char*)>& getVariable) {
    std::string_view locale = Value(getVariable, "LC_ALL");
    if (locale.empty()) locale = Value(getVariable, "LC_MESSAGES");
    if (locale.empty()) locale = Value(getVariable, "LANG");
    // Used only for this test: "C.UTF-8" is cut to "C" and returns no languages, even when
    // LANGUAGE is set.
    const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
    if (base == "C" || base == "POSIX") return {};

    std::vector<std::string> out;
    const std::string_view list = Value(getVariable, "LANGUAGE");
    size_t start = 0;
    while (start < list.size()) {
        // The last entry has no colon, so npos is clamped to the size. "de::fr" gives de and fr,
        // the empty part being dropped.
        const size_t end = std::min(list.find(':', start), list.size());
        if (end > start) out.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    // Goes last, as the fallback after the LANGUAGE entries.
    if (!locale.empty()) out.emplace_back(locale);
    return out;
}

std::vector<std::string> SystemLanguages() {
#if defined(__unix__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
    return SystemLanguagesFromEnvironment([](const char* name) { return std::getenv(name); });
#else
    return FromSdl();
#endif
}

}  // namespace Platform
