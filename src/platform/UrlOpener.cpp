#include "platform/UrlOpener.h"

#include <SDL.h>

#include <cctype>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/Log.h"

namespace Platform {

namespace {
// Only s is folded to lower case, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        // NUL falls in this range too, so c_str() in Launch carries the whole link.
        if (c <= 0x20 || c == 0x7F) return false;
    }
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://")) rest = url.substr(7);
    else if (StartsWithNoCase(url, "mailto:")) return url.size() > 7 && url.find('@', 7) != std::string_view::npos;
    else return false;
    // A host must follow the slashes.
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Warning("url opener : link not opened (only http, https and mailto): " + url);
        return false;
    }
    if (!Launch(url)) {
        Log::Warning("url opener : link could not be opened: " + url);
        return false;
    }
    return true;
}

bool UrlOpener::Launch(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // A mail link hands over to the mail program from this page (a new tab would stay
    // blank); a web page opens beside the game, which keeps running.
    const int opened = EM_ASM_INT(
        {
            var url = UTF8ToString($0);
            if (/^mailto:/i.test(url)) {
                window.location.href = url;
                return 1;
            }
            window.open(url, '_blank', 'noopener');  // null with noopener: nothing to check
            return 1;
        },
        url.c_str());
    return opened != 0;
#else
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(std::string("url opener : SDL_OpenURL: ") + SDL_GetError());
        return false;
    }
    return true;
#endif
}

}  // namespace Platform
