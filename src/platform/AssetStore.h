// Pictures, text assets and fonts, by name.
//
//  - Sprites come from <root>/sprites/<name>.png, or <name>.webp (lossless; what an
//    install ships where it is the smaller file). GetSprite reads only the picture's
//    size; its pixels (RGBA) are decoded when first needed, normally by the renderer
//    just before it makes the texture, many pictures at once on worker threads. So a
//    scene builds quickly, a headless run that never draws decodes nothing, and
//    pictures that are never shown cost no memory.
//  - Picture files are drawn at twice the size a 540 x 960 window shows them. A store
//    decodes them at the scale its window needs (SetPictureScale): half on a 540 x 960
//    window, a quarter of the bytes; whole on 1080 x 1920. The sprite keeps the file's
//    size, so layout and native sizes do not change with the window.
//  - A missing or broken picture is logged once and draws as a plain quad in its tint.
//  - Fonts are DejaVu Sans regular and bold from the system, opened per pixel size.
//    A missing font is logged once; text in it is then skipped. Glyphs DejaVu Sans
//    lacks (Chinese, Japanese) come from a CJK fallback font of the system.
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Graphics.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace Platform {

class SceneObject;

// A picture's pixels: an RGBA32 surface (bytes R, G, B, A in memory), decoded from its
// file on first use when it has one.
struct SpriteAsset {
    SpriteAsset(SDL_Surface* surface, uint64_t id);            // pixels in hand
    // Decoded on demand, scaled by decodeScale (in (0, 1]).
    SpriteAsset(std::string path, int w, int h, uint64_t id, float decodeScale = 1.0f);
    SpriteAsset(const SpriteAsset&) = delete;
    SpriteAsset& operator=(const SpriteAsset&) = delete;
    ~SpriteAsset();

    uint64_t id = 0;  // unique for the process; renderers key their textures on it
    int width = 0;
    int height = 0;

    // The pixels, decoded now if needed; null when the file cannot be decoded (logged
    // once, never retried).
    SDL_Surface* Pixels() const;
    bool NeedsDecode() const { return !m_surface && !m_failed && !m_path.empty(); }
    // Frees the pixels of a file picture (a renderer has its texture); they are decoded
    // again if asked for. Pictures without a file keep theirs.
    void ReleasePixels() const;

private:
    friend class AssetStore;
    std::string m_path;
    float m_decodeScale = 1.0f;
    mutable SDL_Surface* m_surface = nullptr;
    mutable bool m_failed = false;
};

class AssetStore {
public:
    static constexpr const char* kDefaultFontFolder = "/usr/share/fonts/truetype/dejavu";
    static constexpr size_t kMaxOpenFonts = 24;
    // The first that exists serves glyphs the main font lacks.
    static constexpr const char* kFallbackFonts[] = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                                     "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"};

    // root: the asset folder (see AssetRoot()).
    explicit AssetStore(std::string root);
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;
    ~AssetStore();

    const std::string& Root() const { return m_root; }

    // The picture <root>/sprites/<name>.png (or .webp, as installed), loaded once and shared.
    SpritePtr GetSprite(const std::string& name);
    // The file of that picture: the PNG, else the WebP when only that exists.
    std::string PictureFile(const std::string& name) const;
    // The share of a picture file's pixels that textures keep, for pictures first asked
    // for from now on: clamped to [1/8, 1].
    void SetPictureScale(float scale);
    // The scale a window of this size needs: the files are made for 1080 x 1920.
    static float PictureScaleFor(Vector2 screen);
    // Decodes the pictures that need it, in parallel (each at most once). Main thread.
    static void Decode(const std::vector<const SpriteAsset*>& assets);
    // Pictures a scene's play may show for the first time (a brick colour not seen yet,
    // a panel still hidden), asked for when the scene is built: the renderer makes their
    // textures with the next frame it draws, so no frame of play decodes or uploads one.
    // File pictures only, each once, at most kMaxWarmUps waiting (it is only a head start).
    static constexpr size_t kMaxWarmUps = 512;
    void WarmUp(const SpritePtr& sprite);
    // Every image under the object, inactive ones too.
    void WarmUpImagesUnder(const SceneObject& root);
    std::vector<SpritePtr>& PendingWarmUps() { return m_warmUps; }
    // Decodes PNG or JPEG bytes from outside, checked first (ImageCodec); null (logged)
    // when they are not a picture we accept.
    SpritePtr SpriteFromBytes(const std::string& name, std::string_view bytes);
    // A sprite of RGBA32 pixels decoded elsewhere (another thread); takes the surface.
    SpritePtr SpriteFromSurface(const std::string& name, SDL_Surface* surface);
    // Pictures from outside already checked and decoded, kept by name so a view that
    // asks again costs nothing; a null sprite forgets the name.
    void KeepPicture(const std::string& name, SpritePtr sprite);
    SpritePtr KeptPicture(const std::string& name) const;
    // From straight-alpha RGBA bytes, row by row from the top.
    SpritePtr SpriteFromPixels(const std::string& name, int width, int height, const uint8_t* rgba);

    // A text asset: <root>/<name>, else <root>/<name>.txt, else <root>/<name>.json.
    // None when absent or when the name leaves the asset folder.
    std::optional<std::string> LoadText(const std::string& name) const;

    // Fonts: regular and bold at a pixel size (clamped to 1..512); null when missing.
    // The pointer is valid until a later call opens another size (few stay open).
    void SetFontFolder(std::string folder);
    TTF_Font* Font(int pixelSize, bool bold);
    // The CJK fallback at a pixel size; null when none is installed. It has one weight:
    // synthetic bold clogs dense glyphs under an outline, so bold asks for the same face.
    TTF_Font* FallbackFont(int pixelSize, bool bold);
    // Pixel size of a single line at a pixel size; {0, 0} without the font.
    Vector2 MeasureText(std::string_view text, int pixelSize, bool bold);

private:
    SpritePtr MakeSprite(const std::string& name, SDL_Surface* surface);
    SpritePtr MakeSprite(const std::string& name, std::shared_ptr<const SpriteAsset> asset);
    TTF_Font* OpenSized(const std::string& path, long faceIndex, int pixelSize, bool bold, bool fallback);

    std::string m_root;
    float m_pictureScale = 1.0f;
    std::string m_fontFolder = kDefaultFontFolder;
    std::string m_fontPaths[2];  // regular and bold, made on first use
    std::unordered_map<std::string, SpritePtr> m_sprites;
    std::unordered_map<std::string, SpritePtr> m_kept;  // pictures from outside
    struct OpenFont {
        int key = 0;  // pixelSize * 2 + bold
        TTF_Font* font = nullptr;
    };
    std::list<OpenFont> m_fonts;  // most recently used first
    std::vector<SpritePtr> m_warmUps;
    bool m_ttf = false;
    bool m_fontMissing[2] = {false, false};
    std::string m_fallbackPath;  // empty: not looked for yet
    bool m_fallbackMissing = false;
    std::string m_textScratch;
};

}  // namespace Platform
