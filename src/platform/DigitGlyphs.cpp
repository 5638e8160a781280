/*
 * Lays out short numeric texts from glyph atlases that are rasterised once per key and then kept.
 * Layout checks the text, gets the key's set from Find, which has Make build a new one, and fills
 * a Run with the atlas slice for each character. When the cache is full, the least recently used
 * set makes room. A Run only borrows the set's texture, so it has to be drawn before that set is
 * evicted or released.
 */
#include "platform/DigitGlyphs.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace Platform {

bool DigitGlyphs::Handles(std::string_view text) {
    // An empty text is refused by hand: all_of is true for it, and Layout reads the glyph at
    // size() - 1.
    if (text.empty() || text.size() > kMaxLength) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return kGlyphs.find(c) != std::string_view::npos; });
}

bool DigitGlyphs::Layout(SDL_Renderer* sdl, TTF_Font* font, const Key& key, std::string_view text, Run& run) {
    if (!sdl || !font || !Handles(text)) return false;
    const Set& set = Find(sdl, font, key);
    // A set without a texture is a remembered failure, so the text is turned down without
    // rasterising again.
    if (!set.texture) return false;
    run.texture = set.texture;
    run.textureWidth = set.textureWidth;
    run.height = set.height;
    run.count = text.size();
    // Glyph i's picture starts at its pen position (an outline pads it by key.outline
    // on both sides). Neighbours' pictures overlap there; each glyph keeps only the
    // columns up to the next pen position, so no pixel is blended twice.
    const int pad = std::max(0, key.outline);
    // With outline 2, advance 10 and pictures 14 wide, "11" gives the first glyph columns 0 to 12
    // and the second x 12 with width 12, so the run is 24 wide.
    int pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t g = kGlyphs.find(text[i]);
        const int left = i == 0 ? 0 : std::min(pad, set.width[g]);
        const int right = i + 1 == text.size() ? set.width[g] : std::min(set.width[g], pad + set.advance[g]);
        run.glyphs[i] = {pen + left, set.srcX[g] + left, std::max(0, right - left)};
        pen += set.advance[g];
    }
    const Glyph& last = run.glyphs[text.size() - 1];
    run.width = last.x + last.width;
    return true;
}

// Only the key is compared; renderer and font matter just when a set is made. The reference holds
// until the next call, which may move or erase sets.
const DigitGlyphs::Set& DigitGlyphs::Find(SDL_Renderer* sdl, TTF_Font* font, const Key& key) {
    ++m_clock;
    for (Set& s : m_sets)
        if (s.key == key) {
            s.lastUsed = m_clock;
            return s;
        }
    if (m_sets.size() >= kMaxSets) {
        auto oldest = std::min_element(m_sets.begin(), m_sets.end(),
                                       [](const Set& a, const Set& b) { return a.lastUsed < b.lastUsed; });
        if (oldest->texture) SDL_DestroyTexture(oldest->texture);
        m_sets.erase(oldest);
    }
    m_sets.push_back(Make(sdl, font, key));
    ++m_made;
    m_sets.back().lastUsed = m_clock;
    return m_sets.back();
}

// The key's size and bold are not applied here: the font must already have them.
DigitGlyphs::Set DigitGlyphs::Make(SDL_Renderer* sdl, TTF_Font* font, const Key& key) {
    Set set;
    set.key = key;
    TTF_SetFontOutline(font, key.outline);
    std::array<SDL_Surface*, kGlyphs.size()> glyphs{};
    bool ok = true;
    const SDL_Color white{255, 255, 255, 255};
    for (size_t g = 0; g < kGlyphs.size() && ok; ++g) {
        const auto c = static_cast<Uint32>(static_cast<unsigned char>(kGlyphs[g]));
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        glyphs[g] = TTF_GlyphIsProvided32(font, c) && TTF_GlyphMetrics32(font, c, &minX, &maxX, &minY, &maxY, &advance) == 0
                        ? TTF_RenderGlyph32_Blended(font, c, white)
                        : nullptr;
        ok = glyphs[g] != nullptr;
        if (!ok) break;
        set.srcX[g] = set.textureWidth;
        set.width[g] = glyphs[g]->w;
        set.advance[g] = advance;
        set.textureWidth += glyphs[g]->w;
        set.height = std::max(set.height, glyphs[g]->h);
    }
    // The outline is state of the font that outlasts this call, so it goes back to 0 after a
    // failure too.
    TTF_SetFontOutline(font, 0);
    SDL_Surface* atlas = ok ? SDL_CreateRGBSurfaceWithFormat(0, set.textureWidth, set.height, 32, SDL_PIXELFORMAT_RGBA32)
                            : nullptr;
    if (atlas) {
        for (size_t g = 0; g < kGlyphs.size(); ++g) {
            SDL_SetSurfaceBlendMode(glyphs[g], SDL_BLENDMODE_NONE);  // copy coverage as it is
            SDL_Rect to{set.srcX[g], 0, glyphs[g]->w, glyphs[g]->h};
            SDL_BlitSurface(glyphs[g], nullptr, atlas, &to);
        }
        set.texture = SDL_CreateTextureFromSurface(sdl, atlas);
        if (set.texture) {
            SDL_SetTextureBlendMode(set.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(set.texture, SDL_ScaleModeLinear);
        }
        SDL_FreeSurface(atlas);
    }
    // Entries after a failed glyph are still null, so this also frees a half-made set.
    for (SDL_Surface* s : glyphs)
        if (s) SDL_FreeSurface(s);
    return set;
}

void DigitGlyphs::Release() {
    for (Set& s : m_sets)
        if (s.texture) SDL_DestroyTexture(s.texture);
    m_sets.clear();
}

}  // namespace Platform
