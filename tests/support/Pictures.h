// Small pictures made on the spot, as the bytes of a PNG or JPEG file.
#pragma once
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>

#include "support/TempFolder.h"

namespace TestSupport {

// A w x h picture of one colour, encoded as "png" or "jpg".
inline std::string PictureBytes(int w, int h, uint32_t rgb, const std::string& format = "png") {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 0xFF));
    TempFolder folder;
    const std::string path = folder / ("p." + format);
    const int rc = format == "jpg" ? IMG_SaveJPG(s, path.c_str(), 90) : IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return rc == 0 ? ReadText(path) : std::string();
}

// A w x h PNG of noise: it does not compress, so it is about w * h * 4 bytes.
inline std::string NoisePngBytes(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return {};
    uint32_t state = 12345;
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < w * 4; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = static_cast<uint8_t>(state >> 24);
        }
    }
    TempFolder folder;
    const std::string path = folder / "noise.png";
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return rc == 0 ? ReadText(path) : std::string();
}

inline bool IsPng(const std::string& bytes) { return bytes.size() > 8 && bytes.compare(1, 3, "PNG") == 0; }

}  // namespace TestSupport
