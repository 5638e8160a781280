#include "platform/Share.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/Log.h"

namespace Platform {

#ifdef __EMSCRIPTEN__
// The share sheet where the browser offers one, else the clipboard; both want a tap,
// which the Share button is. Returns 0 when the browser has neither.
EM_JS(int, tl_share_text, (const char* text), {
    const value = UTF8ToString(text);
    if (navigator.share) {
        navigator.share({text : value}).catch(function() {});
        return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(value).catch(function() {});
        return 1;
    }
    return 0;
});
#endif

bool Share::Deliver(const std::string& text) {
#ifdef __EMSCRIPTEN__
    if (tl_share_text(text.c_str())) return true;
#endif
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    Log::Warning(std::string("share : the clipboard took nothing: ") + SDL_GetError());
    return false;
}

}  // namespace Platform
