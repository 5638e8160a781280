// A software picture for the designer tools' plots: filled rectangles, anti-aliased
// strokes and SDL_ttf labels on a surface, saved as PNG through SDL_image.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tools {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

class Sheet {
public:
    Sheet(int w, int h);
    ~Sheet();
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    SDL_Surface* Surface() const { return m_surface; }

    void Fill(int x, int y, int w, int h, Rgb c);
    // Mixes c into one pixel by coverage 0..1; outside the picture does nothing.
    void Blend(int x, int y, Rgb c, float coverage);
    // A stroke of the given width with round caps, anti-aliased by distance to the segment.
    void Line(float x0, float y0, float x1, float y1, float width, Rgb c);
    void DashedHLine(int x0, int x1, int y, Rgb c);
    void DashedVLine(int x, int y0, int y1, Rgb c);
    void Text(TTF_Font* font, const std::string& text, int x, int y, Rgb c, bool rightAlign = false);
    // Width in pixels of text in font.
    static int TextWidth(TTF_Font* font, const std::string& text);

    // Between these, each pixel a stroke touches takes its largest coverage once.
    void BeginStroke() { m_strokeCover.assign(static_cast<size_t>(m_surface->w) * m_surface->h, 0.0f); }
    void EndStroke() { m_strokeCover.clear(); }

    // Writes the picture; false with SDL_image's error in `error`.
    bool SavePng(const std::string& path, std::string& error) const;

private:
    void BlendMax(int x, int y, Rgb c, float cover);

    SDL_Surface* m_surface = nullptr;
    std::vector<float> m_strokeCover;
};

struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

// The game's own face.
inline constexpr const char* kPlotFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Shortest plain form of a number ("%g").
std::string FormatNumber(double v);

}  // namespace Tools
