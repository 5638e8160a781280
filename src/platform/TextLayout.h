// Text that SDL_ttf alone would draw wrong: glyphs missing from the main font
// (Chinese, Japanese) taken one by one from a fallback font, and right-to-left
// lines (already in visual order) wrapped from their right end, so the first words
// of the text stay on the first line.
//
//   if (TextLayout::Needed(main, text, wrapPx, rtl))
//       surface = TextLayout::Render(main, fallback, text, {wrapPx, align, outline, rtl});
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace Platform::TextLayout {

struct Options {
    int wrap = 0;     // pixels; 0: lines break only at '\n'
    int align = 0;    // lines in the box: 0 left, 1 centre, 2 right
    int outline = 0;  // pixels, as TTF_SetFontOutline
    bool rightToLeft = false;
};

// False when SDL_ttf's own rendering is right: every glyph in the main font and no
// right-to-left text to wrap.
bool Needed(TTF_Font* main, std::string_view text, int wrap, bool rightToLeft);

// The lines the text is drawn in, top first, each as drawn left to right.
std::vector<std::string> Lines(TTF_Font* main, TTF_Font* fallback, std::string_view text, const Options& options);

// White text on a transparent ARGB surface (as TTF_RenderUTF8_Blended); null when
// nothing is drawn. `fallback` may be null.
SDL_Surface* Render(TTF_Font* main, TTF_Font* fallback, std::string_view text, const Options& options);

}  // namespace Platform::TextLayout
