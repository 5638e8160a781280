/*
 * Splits UTF-8 text into glyphs that know their byte range and font, wraps them into lines, and
 * returns those lines as strings or draws them into one surface. Lay does the decoding, font
 * choice and wrapping for both Lines and RenderLaid, so both break the text at the same places.
 * Breaks are chosen from summed single advances, while drawing measures whole runs of one font.
 * Lines hold glyph indices, which become byte offsets only when a substring is cut. RenderLaid
 * changes the outline of the caller's fonts and sets it to 0 at the end, so all measuring has to
 * come before that change.
 */
#include "platform/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Utf8.h"

namespace Platform::TextLayout {

namespace {

struct Glyph {
    char32_t code = 0;
    size_t begin = 0;  // bytes in the text
    size_t end = 0;
    int font = 0;      // 0 main, 1 fallback
    int advance = 0;   // pixels, without kerning: enough to choose line breaks
};

// Utf8::Decode takes at least one byte, so the loop ends on broken text too. "a中" gives byte
// ranges [0, 1) and [1, 4); Lay fills in font and advance later.
std::vector<Glyph> Decode(std::string_view s) {
    std::vector<Glyph> out;
    for (size_t i = 0; i < s.size();) {
        const Utf8::Char ch = Utf8::Decode(s, i);
        out.push_back({ch.code, i, i + ch.length, 0});
        i += ch.length;
    }
    return out;
}

void SetOutline(TTF_Font* font, int outline) {
    if (TTF_GetFontOutline(font) != outline) TTF_SetFontOutline(font, outline);
}

// A null font provides nothing, so Lay can ask about a missing fallback.
bool Provided(TTF_Font* font, char32_t c) { return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0; }

// '\n' is not listed because Lay has already split the text there.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// A line may break after any of these (there are no spaces between such words).
bool IsCjk(char32_t c) {
    // Hangul syllables (U+AC00 to U+D7A3) fall outside these ranges, so Korean breaks at its
    // spaces.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Glyph::font indexes f. SDL_ttf wants a terminated string, which a piece of a string_view is not,
// so each run is copied to scratch first.
struct Fonts {
    TTF_Font* f[2] = {nullptr, nullptr};
    std::string scratch;

    // Sum of the glyphs' own advances: cheap, for trying line breaks.
    static int Sum(const std::vector<Glyph>& g, size_t from, size_t to) {
        int total = 0;
        for (size_t i = from; i < to; ++i) total += g[i].advance;
        return total;
    }

    // Advance width of glyphs [from, to) as drawn, run by run of one font.
    int Width(std::string_view text, const std::vector<Glyph>& g, size_t from, size_t to) {
        // Kerning counts inside a run but not across a change of font. A run that cannot be
        // measured adds nothing.
        int total = 0;
        for (size_t i = from; i < to;) {
            size_t j = i;
            while (j < to && g[j].font == g[i].font) ++j;
            scratch.assign(text.substr(g[i].begin, g[j - 1].end - g[i].begin));
            int w = 0, h = 0;
            if (TTF_SizeUTF8(f[g[i].font], scratch.c_str(), &w, &h) == 0) total += w;
            i = j;
        }
        return total;
    }
};

struct Line {
    size_t from = 0, to = 0;  // glyph indices
};

// Break points: the glyph index where each unit (a word with its leading spaces, or
// one CJK character) starts.
std::vector<size_t> Units(const std::vector<Glyph>& g, size_t from, size_t to) {
    // For "ab cd" the starts are 0 and 3: the space stays with the first unit, and TrimSpaces
    // drops it if the line ends there.
    std::vector<size_t> starts;
    for (size_t i = from; i < to; ++i) {
        const bool space = IsSpace(g[i].code);
        const bool prevSpace = i > from && IsSpace(g[i - 1].code);
        // Looking at the previous glyph too lets a Latin word right after a CJK character start a
        // unit: "中ab" gives 0 and 1.
        const bool cjk = IsCjk(g[i].code) || (i > from && IsCjk(g[i - 1].code));
        if (i == from || (!space && (prevSpace || cjk))) starts.push_back(i);
    }
    return starts;
}

void TrimSpaces(const std::vector<Glyph>& g, Line& l) {
    while (l.from < l.to && IsSpace(g[l.from].code)) ++l.from;
    while (l.to > l.from && IsSpace(g[l.to - 1].code)) --l.to;
}

// Greedy wrapping; right to left fills each line from the end of the visual text.
void Wrap(const std::vector<Glyph>& g, size_t from, size_t to, const Options& o, std::vector<Line>& out) {
    // An empty paragraph still yields a line, so blank lines keep their height. Spaces are not
    // trimmed on this path.
    if (o.wrap <= 0 || from == to) {
        out.push_back({from, to});
        return;
    }
    const std::vector<size_t> starts = Units(g, from, to);
    std::vector<Line> lines;
    if (!o.rightToLeft) {
        size_t u = 0;  // units [u, v) form the line
        while (u < starts.size()) {
            // A line takes at least one unit, even one wider than the wrap width; otherwise the
            // outer loop would never move on.
            size_t v = u + 1;
            while (v < starts.size()) {
                // The trial line includes unit v and is trimmed before measuring, so a trailing
                // space cannot push a word to the next line.
                Line l{starts[u], v + 1 < starts.size() ? starts[v + 1] : to};
                TrimSpaces(g, l);
                if (Fonts::Sum(g, l.from, l.to) > o.wrap) break;
                ++v;
            }
            Line l{starts[u], v < starts.size() ? starts[v] : to};
            TrimSpaces(g, l);
            lines.push_back(l);
            u = v;
        }
    } else {
        // With units A B C and room for two, this gives "B C" and then "A", where the other branch
        // gives "A B" and then "C".
        size_t v = starts.size();  // units [u, v) form the line, taken from the right
        while (v > 0) {
            size_t u = v - 1;
            while (u > 0) {
                Line l{starts[u - 1], v < starts.size() ? starts[v] : to};
                TrimSpaces(g, l);
                if (Fonts::Sum(g, l.from, l.to) > o.wrap) break;
                --u;
            }
            Line l{starts[u], v < starts.size() ? starts[v] : to};
            TrimSpaces(g, l);
            lines.push_back(l);
            v = u;
        }
    }
    out.insert(out.end(), lines.begin(), lines.end());
}

}  // namespace

bool Needed(TTF_Font* main, std::string_view text, int wrap, bool rightToLeft) {
    if (rightToLeft && wrap > 0) return true;
    // Pure ASCII text returns without decoding. The first byte from 0x80 up has the whole text
    // decoded once, which settles the answer.
    for (size_t i = 0; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            for (const Glyph& g : Decode(text))
                if (g.code >= 0x80 && !Provided(main, g.code)) return true;
            return false;
        }
    return false;
}

namespace {

// The lines index glyphs, and the glyphs hold offsets into the text given to Lay, so the same text
// must be used with them afterwards.
struct Laid {
    Fonts fonts;
    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
};

void Lay(TTF_Font* main, TTF_Font* fallback, std::string_view text, const Options& o, Laid& out) {
    out.fonts.f[0] = main;
    // Filling both slots lets later code measure and set up f[1] without a null check.
    out.fonts.f[1] = fallback ? fallback : main;
    out.glyphs = Decode(text);
    for (Glyph& g : out.glyphs) {
        // A character that neither font has stays with the main font. ASCII is not looked up and
        // uses the main font too.
        if (g.code >= 0x80 && !Provided(main, g.code) && Provided(fallback, g.code)) g.font = 1;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(out.fonts.f[g.font], static_cast<Uint32>(g.code), &minx, &maxx, &miny, &maxy, &advance) != 0)
            advance = 0;
        g.advance = advance;
    }
    size_t start = 0;
    // Runs one step past the last glyph to close the final paragraph. "a\n" gives two lines, the
    // second empty, and an empty text gives one empty line.
    for (size_t i = 0; i <= out.glyphs.size(); ++i) {
        if (i < out.glyphs.size() && out.glyphs[i].code != '\n') continue;
        Wrap(out.glyphs, start, i, o, out.lines);
        start = i + 1;
    }
}

}  // namespace

namespace {
SDL_Surface* RenderLaid(TTF_Font* main, TTF_Font* fallback, std::string_view text, const Options& o);
}  // namespace

std::vector<std::string> Lines(TTF_Font* main, TTF_Font* fallback, std::string_view text, const Options& o) {
    std::vector<std::string> out;
    if (!main) return out;
    Laid laid;
    Lay(main, fallback, text, o, laid);
    // An empty line has no last glyph to look up, so it becomes an empty string.
    for (const Line& l : laid.lines)
        out.emplace_back(l.from < l.to ? text.substr(laid.glyphs[l.from].begin,
                                                     laid.glyphs[l.to - 1].end - laid.glyphs[l.from].begin)
                                       : std::string_view());
    return out;
}

SDL_Surface* Render(TTF_Font* main, TTF_Font* fallback, std::string_view text, const Options& o) {
    return RenderLaid(main, fallback, text, o);
}

namespace {

SDL_Surface* RenderLaid(TTF_Font* main, TTF_Font* fallback, std::string_view text, const Options& o) {
    Laid laid;
    Lay(main, fallback, text, o, laid);
    Fonts& fonts = laid.fonts;
    const std::vector<Glyph>& glyphs = laid.glyphs;
    const std::vector<Line>& lines = laid.lines;

    // Both fonts share one baseline. SDL_ttf descents are normally negative, hence min: fonts of
    // 20/-5 and 24/-7 give 24 and -7, a row 31 pixels high.
    const int ascent = std::max(TTF_FontAscent(fonts.f[0]), TTF_FontAscent(fonts.f[1]));
    const int descent = std::min(TTF_FontDescent(fonts.f[0]), TTF_FontDescent(fonts.f[1]));
    const int skip = std::max({TTF_FontLineSkip(fonts.f[0]), TTF_FontLineSkip(fonts.f[1]), ascent - descent});
    std::vector<int> widths;
    int widest = 0;
    for (const Line& l : lines) {
        widths.push_back(fonts.Width(text, glyphs, l.from, l.to));
        widest = std::max(widest, widths.back());
    }
    const int pad = o.outline;
    const int width = widest + 2 * pad;
    // Returning before the outline is set leaves nothing to restore.
    if (widest <= 0) return nullptr;

    // Advances are measured without the outline; the outlined runs are placed on them.
    std::vector<std::vector<int>> advances(lines.size());
    // Runs are split by the same rule as in the drawing loop below, which finds each advance by
    // the run's number.
    for (size_t li = 0; li < lines.size(); ++li)
        for (size_t i = lines[li].from; i < lines[li].to;) {
            size_t j = i;
            while (j < lines[li].to && glyphs[j].font == glyphs[i].font) ++j;
            advances[li].push_back(fonts.Width(text, glyphs, i, j));
            i = j;
        }
    // Each run is drawn by SDL_ttf first: its surfaces can reach below ascent minus
    // descent (Arabic dots and tails, the lowest row of Latin and CJK), and the
    // picture is made as tall as the deepest of them.
    struct Run {
        SDL_Surface* surface = nullptr;
        SDL_Rect at{};
    };
    std::vector<Run> runs;
    // The least height; deeper runs raise it below. Three lines with skip 30, a row of 28 and
    // outline 1 start at 60 + 28 + 2 = 90.
    int height = skip * static_cast<int>(lines.size() - 1) + (ascent - descent) + 2 * pad;
    // Setting the outline empties a font's glyph cache: only when it changes.
    SetOutline(fonts.f[0], o.outline);
    SetOutline(fonts.f[1], o.outline);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        // For a line of 60 in a box of 100, x starts at 0, 20 or 40.
        int x = o.align == 0 ? 0 : o.align == 1 ? (widest - widths[li]) / 2 : widest - widths[li];
        const int top = skip * static_cast<int>(li);
        size_t run = 0;
        // The run number and x move on even when a run fails to render, so later runs keep their
        // places.
        for (size_t i = l.from; i < l.to; ++run) {
            size_t j = i;
            while (j < l.to && glyphs[j].font == glyphs[i].font) ++j;
            TTF_Font* f = fonts.f[glyphs[i].font];
            fonts.scratch.assign(text.substr(glyphs[i].begin, glyphs[j - 1].end - glyphs[i].begin));
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, fonts.scratch.c_str(), white)) {
                // Lowers a font with a smaller ascent onto the shared baseline: with ascent 24 and
                // a font reporting 20, the run sits 4 pixels down.
                const SDL_Rect at{x, top + ascent - TTF_FontAscent(f), s->w, s->h};
                height = std::max(height, at.y + at.h);
                runs.push_back({s, at});
            }
            x += advances[li][run];
            i = j;
        }
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    // Transparent white rather than transparent black, so soft glyph edges do not darken when
    // blended in.
    if (out) SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    for (Run& r : runs) {
        if (out) {
            // Blending keeps the clear part of one run's box from erasing a neighbour it overlaps.
            SDL_SetSurfaceBlendMode(r.surface, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(r.surface, nullptr, out, &r.at);
        }
        // Freed even when the output surface could not be made.
        SDL_FreeSurface(r.surface);
    }
    SetOutline(fonts.f[0], 0);
    SetOutline(fonts.f[1], 0);
    return out;
}

}  // namespace

}  // namespace Platform::TextLayout
