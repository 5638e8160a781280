// Text layout on any bytes, with the game's real fonts (DejaVu Sans and the CJK
// fallback when installed), headless: it never crashes, never gives more lines than
// the text has characters plus breaks, and a drawn surface has a real size.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/AssetStore.h"
#include "platform/TextLayout.h"

namespace {

struct Fonts {
    TTF_Font* main = nullptr;
    TTF_Font* fallback = nullptr;
    Fonts() {
        if (TTF_Init() != 0) return;
        main = TTF_OpenFont((std::string(Platform::AssetStore::kDefaultFontFolder) + "/DejaVuSans.ttf").c_str(), 20);
        for (const char* candidate : Platform::AssetStore::kFallbackFonts)
            if (!fallback) fallback = TTF_OpenFont(candidate, 20);
    }
};

// Labels are short; a longer input only makes each run slower, not deeper.
constexpr size_t kMaxText = 2048;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fonts fonts;
    FUZZ_CHECK(fonts.main != nullptr);  // the game's font must be there to test anything
    if (size < 2) return 0;
    // Two bytes of options, then the text.
    Platform::TextLayout::Options options;
    options.wrap = (data[0] & 0x7F) * 4;  // 0 (no wrap) to 508 pixels
    options.rightToLeft = (data[0] & 0x80) != 0;
    options.align = data[1] % 3;
    options.outline = (data[1] >> 2) % 3;
    const std::string_view text(reinterpret_cast<const char*>(data + 2), std::min(size - 2, kMaxText));

    Platform::TextLayout::Needed(fonts.main, text, options.wrap, options.rightToLeft);
    const auto lines = Platform::TextLayout::Lines(fonts.main, fonts.fallback, text, options);
    FUZZ_CHECK(lines.size() <= text.size() + 1);
    if (SDL_Surface* surface = Platform::TextLayout::Render(fonts.main, fonts.fallback, text, options)) {
        FUZZ_CHECK(surface->w > 0 && surface->h > 0);
        SDL_FreeSurface(surface);
    }
    return 0;
}
