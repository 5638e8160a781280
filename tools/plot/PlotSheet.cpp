/*
 * Draws plots in memory on a 32-bit SDL surface that the Sheet owns and frees. Line turns a
 * pixel's distance from the segment into a coverage, BlendMax reduces that by what the open stroke
 * has already laid down, and Blend mixes the colour in. The tally of an open stroke lives in
 * m_strokeCover, which BeginStroke fills and EndStroke empties; while it is empty each segment
 * blends on its own. Creating the surface can fail, so Surface() must be checked before anything
 * is drawn.
 */
#include "PlotSheet.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Tools {

Sheet::Sheet(int w, int h) : m_surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {}

Sheet::~Sheet() {
    if (m_surface) SDL_FreeSurface(m_surface);
}

void Sheet::Fill(int x, int y, int w, int h, Rgb c) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(m_surface, &r, SDL_MapRGB(m_surface->format, c.r, c.g, c.b));
}

void Sheet::Blend(int x, int y, Rgb c, float coverage) {
    if (x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h || coverage <= 0.0f) return;
    coverage = std::min(coverage, 1.0f);
    uint32_t* px = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(m_surface->pixels) + y * m_surface->pitch) + x;
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(*px, m_surface->format, &r, &g, &b);
    auto mix = [coverage](uint8_t d, uint8_t s) {
        return static_cast<uint8_t>(std::lround(d + (static_cast<float>(s) - d) * coverage));
    };
    *px = SDL_MapRGB(m_surface->format, mix(r, c.r), mix(g, c.g), mix(b, c.b));
}

void Sheet::Line(float x0, float y0, float x1, float y1, float width, Rgb c) {
    const float half = width * 0.5f;
    const int minX = static_cast<int>(std::floor(std::min(x0, x1) - half - 1));
    const int maxX = static_cast<int>(std::ceil(std::max(x0, x1) + half + 1));
    const int minY = static_cast<int>(std::floor(std::min(y0, y1) - half - 1));
    const int maxY = static_cast<int>(std::ceil(std::max(y0, y1) + half + 1));
    const float dx = x1 - x0, dy = y1 - y0;
    const float len2 = dx * dx + dy * dy;
    for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
            const float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // t is the nearest point's place along the segment. The clamp to 0..1 rounds the caps,
            // and a segment of no length becomes a dot.
            const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
            const float ex = px - dx * t, ey = py - dy * t;
            const float d = std::sqrt(ex * ex + ey * ey);
            // Coverage falls from 1 to 0 over one pixel about the edge: for width 2, half is 1, so
            // d = 0.5 gives 1, d = 1 gives 0.5 and d = 1.5 gives 0.
            const float cover = half + 0.5f - d;
            // Overlapping strokes of one polyline must not darken their joints.
            if (cover > 0) BlendMax(x, y, c, cover);
        }
    }
}

void Sheet::DashedHLine(int x0, int x1, int y, Rgb c) {
    for (int x = x0; x <= x1; ++x)
        if ((x / 4) % 2 == 0) Blend(x, y, c, 1.0f);
}

void Sheet::DashedVLine(int x, int y0, int y1, Rgb c) {
    // Four pixels on, four off, counted from the picture's edge and not from y0, so the dashes of
    // neighbouring lines match up.
    for (int y = y0; y <= y1; ++y)
        if ((y / 4) % 2 == 0) Blend(x, y, c, 1.0f);
}

void Sheet::Text(TTF_Font* font, const std::string& text, int x, int y, Rgb c, bool rightAlign) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
    if (!s) return;
    SDL_Rect dst{rightAlign ? x - s->w : x, y, s->w, s->h};
    SDL_BlitSurface(s, nullptr, m_surface, &dst);
    SDL_FreeSurface(s);
}

int Sheet::TextWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

bool Sheet::SavePng(const std::string& path, std::string& error) const {
    if (IMG_SavePNG(m_surface, path.c_str()) == 0) return true;
    error = IMG_GetError();
    return false;
}

// Within a stroke, each pixel takes its largest coverage once.
void Sheet::BlendMax(int x, int y, Rgb c, float cover) {
    if (x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return;
    cover = std::min(cover, 1.0f);
    if (m_strokeCover.empty()) {
        Blend(x, y, c, cover);
        return;
    }
    float& done = m_strokeCover[static_cast<size_t>(y) * m_surface->w + x];
    if (cover <= done) return;
    // Blend only the part not covered yet: 1 - (1 - cover) / (1 - done).
    const float extra = done >= 1.0f ? 0.0f : 1.0f - (1.0f - cover) / (1.0f - done);
    // For example, done = 0.5 and cover = 0.75 give extra = 0.5, and half of the uncovered 0.5
    // brings the total to 0.75.
    done = cover;
    Blend(x, y, c, extra);
}

std::string FormatNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace Tools
