// Opens outside links (store pages, promoted games, the support mail) in the system's
// browser or mail program, through SDL_OpenURL: never a shell.
//
// Only http, https and mailto links pass; anything else is logged and skipped, so a
// downloaded catalogue cannot make us open files or run programs. Tests override
// Launch() to see what would have been opened.
#pragma once
#include <string>
#include <string_view>

namespace Platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // True when the link passed the filter and the system took it.
    bool Open(const std::string& url);
    // http:// or https:// with a host, or mailto: with an address; no spaces or
    // control characters anywhere.
    static bool IsAllowed(std::string_view url);

protected:
    // Hands an allowed link to the system.
    virtual bool Launch(const std::string& url);
};

}  // namespace Platform
