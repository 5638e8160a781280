/*
 * Turns SDL's list of preferred locales, which ends at an entry without a language, into owned
 * strings in the same order, then frees it.
 */
#include "platform/SystemLanguage.h"

#include <SDL.h>

namespace Platform {

std::vector<std::string> SystemLanguages() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string tag = l->language;
        if (l->country) tag += std::string("_") + l->country;
        out.push_back(std::move(tag));
    }
    SDL_free(locales);
    return out;
}

}  // namespace Platform
