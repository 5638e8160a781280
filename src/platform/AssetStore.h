// Pictures, text assets and fonts, by name.
//
//  - Sprites come from <root>/sprites/<name>.png, decoded into RGBA pixels that stay
//    here; a renderer makes its own textures from them. No window is needed.
//  - A missing or broken picture is logged once and yields a sprite without an asset,
//    which draws as a plain quad in its tint.
//  - Fonts are DejaVu Sans regular and bold from the system, opened per pixel size.
//    A missing font is logged once; text in it is then skipped.
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Graphics.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace Platform {

// Decoded pixels of a picture: an RGBA32 surface (bytes R, G, B, A in memory).
struct SpriteAsset {
    SpriteAsset(SDL_Surface* surface, uint64_t id);
    SpriteAsset(const SpriteAsset&) = delete;
    SpriteAsset& operator=(const SpriteAsset&) = delete;
    ~SpriteAsset();

    SDL_Surface* surface = nullptr;
    uint64_t id = 0;  // unique for the process; renderers key their textures on it
    int width = 0;
    int height = 0;
};

class AssetStore {
public:
    static constexpr const char* kDefaultFontFolder = "/usr/share/fonts/truetype/dejavu";
    static constexpr size_t kMaxOpenFonts = 24;

    // root: the asset folder (see AssetRoot()).
    explicit AssetStore(std::string root);
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;
    ~AssetStore();

    const std::string& Root() const { return m_root; }

    // The picture <root>/sprites/<name>.png, loaded once and shared.
    SpritePtr GetSprite(const std::string& name);
    // Decodes PNG or JPEG bytes (a downloaded image); null (logged) when they are not a picture.
    SpritePtr SpriteFromBytes(const std::string& name, std::string_view bytes);
    // From straight-alpha RGBA bytes, row by row from the top.
    SpritePtr SpriteFromPixels(const std::string& name, int width, int height, const uint8_t* rgba);

    // A text asset: <root>/<name>, else <root>/<name>.txt, else <root>/<name>.json.
    // None when absent or when the name leaves the asset folder.
    std::optional<std::string> LoadText(const std::string& name) const;

    // Fonts: regular and bold at a pixel size (clamped to 1..512); null when missing.
    // The pointer is valid until a later call opens another size (few stay open).
    void SetFontFolder(std::string folder);
    TTF_Font* Font(int pixelSize, bool bold);
    // Pixel size of a single line at a pixel size; {0, 0} without the font.
    Vector2 MeasureText(std::string_view text, int pixelSize, bool bold);

private:
    SpritePtr MakeSprite(const std::string& name, SDL_Surface* surface);

    std::string m_root;
    std::string m_fontFolder = kDefaultFontFolder;
    std::unordered_map<std::string, SpritePtr> m_sprites;
    struct OpenFont {
        int key = 0;  // pixelSize * 2 + bold
        TTF_Font* font = nullptr;
    };
    std::list<OpenFont> m_fonts;  // most recently used first
    bool m_ttf = false;
    bool m_fontMissing[2] = {false, false};
    std::string m_textScratch;
};

}  // namespace Platform
