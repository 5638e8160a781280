// Numbers (scores, counts, timers) drawn from one rasterised set of glyphs per font
// size instead of a texture per number: a score that counts up through hundreds of
// values makes no texture and allocates nothing once its size has been seen.
//
//   DigitGlyphs glyphs;
//   DigitGlyphs::Run run;
//   if (glyphs.Layout(sdl, font, {px, bold, outline}, "1250", run)) ... draw run.glyphs
//
// Only texts made of kGlyphs qualify (single line, left to right); others go the
// usual way. A glyph that cannot be rasterised turns its whole set off.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace Platform {

class DigitGlyphs {
public:
    static constexpr std::string_view kGlyphs = "0123456789+-,.:%";
    static constexpr size_t kMaxLength = 24;
    static constexpr size_t kMaxSets = 12;

    struct Key {
        int pixelSize = 0;
        bool bold = false;
        int outline = 0;  // pixels
        bool operator==(const Key&) const = default;
    };
    // One glyph of a laid-out text: where it sits in the text, where it is in the set.
    struct Glyph {
        int x = 0;      // pixels from the text's left edge
        int srcX = 0;   // pixels from the set texture's left edge
        int width = 0;  // pixels, in both
    };
    // A laid-out text: like one texture of width x height, drawn glyph by glyph.
    struct Run {
        SDL_Texture* texture = nullptr;
        int textureWidth = 0;
        int width = 0;
        int height = 0;
        size_t count = 0;
        std::array<Glyph, kMaxLength> glyphs{};
    };

    DigitGlyphs() = default;
    DigitGlyphs(const DigitGlyphs&) = delete;
    DigitGlyphs& operator=(const DigitGlyphs&) = delete;
    ~DigitGlyphs() { Release(); }

    // True when every byte of the text is one of kGlyphs and it is not too long.
    static bool Handles(std::string_view text);
    // Lays the text out from the set for the key, made now if new; false when the text
    // does not qualify or the set cannot be made (draw it the usual way).
    bool Layout(SDL_Renderer* sdl, TTF_Font* font, const Key& key, std::string_view text, Run& run);
    void Release();
    // Glyph sets made so far (each a new texture).
    uint64_t SetsMade() const { return m_made; }

private:
    struct Set {
        Key key;
        SDL_Texture* texture = nullptr;  // null: the font lacks a glyph, not usable
        int textureWidth = 0;
        int height = 0;
        std::array<int, kGlyphs.size()> srcX{};
        std::array<int, kGlyphs.size()> width{};
        std::array<int, kGlyphs.size()> advance{};
        uint64_t lastUsed = 0;
    };
    const Set& Find(SDL_Renderer* sdl, TTF_Font* font, const Key& key);
    static Set Make(SDL_Renderer* sdl, TTF_Font* font, const Key& key);

    std::vector<Set> m_sets;
    uint64_t m_clock = 0;
    uint64_t m_made = 0;
};

}  // namespace Platform
