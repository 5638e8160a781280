/*
 * Turns names into shared sprites, text and sized fonts, putting off costly work until something
 * needs it. GetSprite reads just a picture's header and caches a sprite around a SpriteAsset that
 * knows its path and size; Pixels decodes that file later on one thread, or Decode does many at
 * once, and ReleasePixels takes the asset back to the undecoded state. Pictures that arrive as
 * bytes, surfaces or raw pixels skip the file stage and own their surface from the start. Fonts go
 * through one small cache ordered by use, which Font and FallbackFont share, so a font pointer
 * lasts only until the cache drops it.
 */
#include "platform/AssetStore.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/ImageCodec.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace Platform {

namespace {
// Shared by all stores, so ids from two stores cannot collide in a renderer's texture table. It
// starts at 1, so no sprite made here gets id 0.
std::atomic<uint64_t> g_nextSpriteId{1};

// Everything the renderer and the tests read is RGBA32.
SDL_Surface* ToRgba(SDL_Surface* s) {
    // Takes ownership of the surface: it returns either the same one or a converted copy with the
    // original freed. When the conversion fails the original is gone too and the result is null.
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return converted;
}

// Names are ours, but a "../" must still never leave the asset folder.
bool StaysInside(const std::string& name) {
    // An absolute name has to be refused because joining it to the root with the path operator /
    // would discard the root.
    if (name.empty() || name.front() == '/') return false;
    // Whole path parts are compared, so "a..b" passes while "x/../y" is refused even though it
    // would end up inside the folder.
    for (const auto& part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
}

// The size from a PNG's header, without decoding it.
bool PngSize(const std::string& path, int& w, int& h) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    // 24 bytes reach the end of the height: 8 of signature, 4 of chunk length, 4 of "IHDR", then
    // width at 16 and height at 20. A shorter file fails here.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    // PNG stores numbers with the high byte first: 00 00 02 1C gives 2 * 256 + 28 = 540.
    auto be32 = [](const unsigned char* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; };
    const uint32_t uw = be32(head + 16), uh = be32(head + 20);
    if (uw == 0 || uh == 0 || uw > 16384 || uh > 16384) return false;
    w = static_cast<int>(uw);
    h = static_cast<int>(uh);
    return true;
}

// The size from a WebP's header (lossless, extended or lossy), without decoding it.
bool WebpSize(const std::string& path, int& w, int& h) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[30] = {};
    // 12 bytes of RIFF header, 8 of chunk header and the first 10 of payload, which is as far as
    // the longest of the three layouts below reads.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    if (std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WEBP", 4) != 0) return false;
    const unsigned char* c = head + 20;  // the first chunk's payload
    uint32_t uw = 0, uh = 0;
    if (std::memcmp(head + 12, "VP8L", 4) == 0 && c[0] == 0x2F) {
        // Lossless: after the 0x2F marker come two 14-bit fields, low bits first, each holding the
        // size minus one. A width of 540 is stored as 539.
        const uint32_t bits = uint32_t(c[1]) | (uint32_t(c[2]) << 8) | (uint32_t(c[3]) << 16) | (uint32_t(c[4]) << 24);
        uw = (bits & 0x3FFF) + 1;
        uh = ((bits >> 14) & 0x3FFF) + 1;
    } else if (std::memcmp(head + 12, "VP8X", 4) == 0) {
        // Extended: the canvas size as two 24-bit little-endian numbers, again minus one, after a
        // flag byte and three reserved ones.
        uw = (uint32_t(c[4]) | (uint32_t(c[5]) << 8) | (uint32_t(c[6]) << 16)) + 1;
        uh = (uint32_t(c[7]) | (uint32_t(c[8]) << 8) | (uint32_t(c[9]) << 16)) + 1;
    } else if (std::memcmp(head + 12, "VP8 ", 4) == 0 && c[3] == 0x9D && c[4] == 0x01 && c[5] == 0x2A) {
        // Lossy: the size follows the three start code bytes and is stored as it is, not minus
        // one. The top two bits of each field are a scaling hint, so the mask removes them.
        uw = (uint32_t(c[6]) | (uint32_t(c[7]) << 8)) & 0x3FFF;
        uh = (uint32_t(c[8]) | (uint32_t(c[9]) << 8)) & 0x3FFF;
    }
    // A first chunk of another kind leaves both sizes at zero and is refused here too.
    if (uw == 0 || uh == 0 || uw > 16384 || uh > 16384) return false;
    w = static_cast<int>(uw);
    h = static_cast<int>(uh);
    return true;
}

// Safe on any thread: no logging, no shared state beyond SDL's own locks. Below a
// scale of 1 the picture is filtered down to what the window shows.
SDL_Surface* DecodeFile(const std::string& path, float scale) {
    SDL_Surface* full = ToRgba(IMG_Load(path.c_str()));
    // Written as a negated comparison so that a NaN scale also returns the whole picture.
    if (!full || !(scale < 1.0f)) return full;
    // Rounded up and at least 1, so a thin picture never vanishes: 5 pixels at 0.5 become 3, and 1
    // stays 1.
    const int w = std::max(1, static_cast<int>(std::ceil(static_cast<float>(full->w) * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(static_cast<float>(full->h) * scale)));
    if (w >= full->w && h >= full->h) return full;
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (small && SDL_SoftStretchLinear(full, nullptr, small, nullptr) == 0) {
        SDL_FreeSurface(full);
        return small;
    }
    if (small) SDL_FreeSurface(small);
    return full;  // the whole picture rather than none
}

// Kept apart from DecodeFile because that runs on worker threads and must not log; the callers
// report once they hold the result.
void ReportUndecodable(const std::string& path) {
    Log::Error("assets : picture " + path + " could not be decoded: drawn as a plain quad");
}

// A folder is turned down before opening, since opening one as a stream can succeed on some
// systems. An empty file counts as found and gives an empty string, not none.
std::optional<std::string> ReadWhole(const std::filesystem::path& p) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

// Takes ownership of the surface. With no path set, NeedsDecode stays false and ReleasePixels
// leaves the pixels alone.
SpriteAsset::SpriteAsset(SDL_Surface* s, uint64_t id_) : id(id_), m_surface(s) {
    if (m_surface) {
        width = m_surface->w;
        height = m_surface->h;
    }
}

// The width and height are the file's own, while the surface decoded later may be smaller by
// decodeScale. Code that walks the pixels must use the surface's size.
SpriteAsset::SpriteAsset(std::string path, int w, int h, uint64_t id_, float decodeScale)
    : id(id_), width(w), height(h), m_path(std::move(path)), m_decodeScale(decodeScale) {}

SpriteAsset::~SpriteAsset() {
    if (m_surface) SDL_FreeSurface(m_surface);
}

// Const to its callers, yet it fills the mutable members without a lock, so it belongs on the
// thread that owns the asset. A failure sets m_failed, which turns NeedsDecode off for good.
SDL_Surface* SpriteAsset::Pixels() const {
    if (NeedsDecode()) {
        m_surface = DecodeFile(m_path, m_decodeScale);
        m_failed = !m_surface;
        if (m_failed) ReportUndecodable(m_path);
    }
    return m_surface;
}

void SpriteAsset::ReleasePixels() const {
    // A picture without a file could not be decoded again, so it keeps its surface.
    if (m_path.empty() || !m_surface) return;
    SDL_FreeSurface(m_surface);
    m_surface = nullptr;
}

void AssetStore::Decode(const std::vector<const SpriteAsset*>& assets) {
    std::vector<const SpriteAsset*> todo;
    // Sprites can share an asset; listed twice, it would be decoded twice and the first surface
    // would leak when the second replaced it.
    for (const SpriteAsset* a : assets)
        if (a && a->NeedsDecode() && std::find(todo.begin(), todo.end(), a) == todo.end()) todo.push_back(a);
    if (todo.empty()) return;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP);  // once, here: the lazy one inside IMG_Load is not thread-safe
    std::vector<SDL_Surface*> decoded(todo.size(), nullptr);
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each thread claims the next free index, so a slow picture does not hold up the others.
        // No two threads write the same slot of decoded, which is why it needs no lock.
        for (size_t i = next++; i < todo.size(); i = next++) decoded[i] = DecodeFile(todo[i]->m_path, todo[i]->m_decodeScale);
    };
    // The caller's own thread counts as one: 3 pictures on a 16-core machine start 2 threads, and
    // a single picture starts none. hardware_concurrency may return 0, hence the floor of 1.
    const size_t threads = std::min<size_t>({todo.size(), std::max(1u, std::thread::hardware_concurrency()), 8});
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    // Back on the main thread: store and report.
    for (size_t i = 0; i < todo.size(); ++i) {
        todo[i]->m_surface = decoded[i];
        todo[i]->m_failed = !decoded[i];
        if (!decoded[i]) ReportUndecodable(todo[i]->m_path);
    }
}

void AssetStore::WarmUp(const SpritePtr& sprite) {
    if (!sprite || !sprite->asset || !sprite->asset->NeedsDecode() || m_warmUps.size() >= kMaxWarmUps) return;
    // Compared by asset rather than by sprite, so two sprites of one picture take a single place.
    for (const SpritePtr& s : m_warmUps)
        if (s->asset == sprite->asset) return;
    m_warmUps.push_back(sprite);
}

void AssetStore::WarmUpImagesUnder(const SceneObject& root) {
    for (const auto& c : root.Components())
        if (const auto* image = dynamic_cast<const UiImage*>(c.get())) WarmUp(image->sprite);
    for (size_t i = 0; i < root.ChildCount(); ++i) WarmUpImagesUnder(*root.Child(i));
}

AssetStore::AssetStore(std::string root) : m_root(std::move(root)) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG | IMG_INIT_WEBP);
    ImageCodec::InitDecoders();
    m_ttf = TTF_Init() == 0;
    if (!m_ttf) Log::Error(std::string("assets : text drawing unavailable: ") + TTF_GetError());
}

AssetStore::~AssetStore() {
    // Fonts must be closed before TTF_Quit shuts the library down.
    for (OpenFont& f : m_fonts) TTF_CloseFont(f.font);
    m_fonts.clear();
    if (m_ttf) TTF_Quit();
}

// The sprite takes the asset's file size, whatever scale it is decoded at. Without an asset it
// still returns a sprite, one with only its name set.
SpritePtr AssetStore::MakeSprite(const std::string& name, std::shared_ptr<const SpriteAsset> asset) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    if (asset) {
        sprite->width = asset->width;
        sprite->height = asset->height;
        sprite->asset = std::move(asset);
    }
    return sprite;
}

SpritePtr AssetStore::MakeSprite(const std::string& name, SDL_Surface* surface) {
    return MakeSprite(name, surface ? std::make_shared<const SpriteAsset>(surface, g_nextSpriteId++) : nullptr);
}

SpritePtr AssetStore::GetSprite(const std::string& name) {
    if (auto it = m_sprites.find(name); it != m_sprites.end()) return it->second;
    std::shared_ptr<const SpriteAsset> asset;
    if (StaysInside(name)) {
        const std::string path = PictureFile(name);
        int w = 0, h = 0;
        const bool webp = path.ends_with(".webp");
        if (webp ? WebpSize(path, w, h) : PngSize(path, w, h))
            asset = std::make_shared<const SpriteAsset>(path, w, h, g_nextSpriteId++, m_pictureScale);
        else Log::Error("assets : missing picture \"" + name + "\" (" + path + "): drawn as a plain quad");
    } else {
        Log::Error("assets : bad picture name \"" + name + "\": drawn as a plain quad");
    }
    // Cached either way, so a missing picture is reported once.
    SpritePtr sprite = MakeSprite(name, std::move(asset));
    m_sprites.emplace(name, sprite);
    return sprite;
}

// When neither file exists it returns the PNG path, so GetSprite fails on that header and names
// that path in its log line.
std::string AssetStore::PictureFile(const std::string& name) const {
    const std::filesystem::path stem = std::filesystem::path(m_root) / "sprites" / name;
    const std::string png = stem.string() + ".png";
    const std::string webp = stem.string() + ".webp";
    std::error_code ec;
    return (!std::filesystem::exists(png, ec) && std::filesystem::exists(webp, ec)) ? webp : png;
}

// GetSprite copies the scale into each new asset, and cached sprites keep the one they were made
// with. Set it before the first pictures are asked for.
void AssetStore::SetPictureScale(float scale) {
    m_pictureScale = scale >= 1.0f ? 1.0f : (scale > 0.125f ? scale : 0.125f);  // NaN: the least
}

float AssetStore::PictureScaleFor(Vector2 screen) {
    // The larger ratio wins, so neither side lacks detail: 540 x 960 gives 0.5, and 1080 x 960
    // gives 1. Big windows give more than 1, which SetPictureScale clamps.
    return std::max(screen.x / 1080.0f, screen.y / 1920.0f);
}

SpritePtr AssetStore::SpriteFromBytes(const std::string& name, std::string_view bytes) {
    std::string error;
    ImageCodec::SurfacePtr surface = ImageCodec::Decode(bytes, ImageCodec::Limits{}, error);
    if (!surface) {
        Log::Error("assets : picture \"" + name + "\" refused: " + error);
        return nullptr;
    }
    // release() hands the surface over to the new SpriteAsset, whose destructor frees it.
    return MakeSprite(name, surface.release());
}

SpritePtr AssetStore::SpriteFromSurface(const std::string& name, SDL_Surface* surface) {
    // The caller must not touch the surface afterwards, as ToRgba may already have freed it. A
    // null surface gives a sprite without pixels, not a null sprite.
    return MakeSprite(name, ToRgba(surface));
}

void AssetStore::KeepPicture(const std::string& name, SpritePtr sprite) {
    if (sprite)
        m_kept[name] = std::move(sprite);
    else
        m_kept.erase(name);
}

SpritePtr AssetStore::KeptPicture(const std::string& name) const {
    const auto it = m_kept.find(name);
    return it == m_kept.end() ? nullptr : it->second;
}

SpritePtr AssetStore::SpriteFromPixels(const std::string& name, int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return MakeSprite(name, nullptr);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return MakeSprite(name, nullptr);
    // Copied row by row because the surface's pitch may be wider than width * 4. The source must
    // be tightly packed and hold width * height * 4 bytes.
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4,
                    static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
    return MakeSprite(name, surface);
}

std::optional<std::string> AssetStore::LoadText(const std::string& name) const {
    if (!StaysInside(name)) return std::nullopt;
    const std::filesystem::path base = std::filesystem::path(m_root) / name;
    for (const char* ext : {"", ".txt", ".json"}) {
        std::filesystem::path p = base;
        // Appends to the name as it stands and replaces no extension: "a.b" is tried as "a.b.txt".
        p += ext;
        if (auto text = ReadWhole(p)) return text;
    }
    return std::nullopt;
}

// Closes every open font, the fallback's too, so pointers handed out earlier are dead after this.
// The cache key holds no path, so fonts of the old folder would otherwise still be found. Clearing
// the missing flags lets the new folder be tried.
void AssetStore::SetFontFolder(std::string folder) {
    for (OpenFont& f : m_fonts) TTF_CloseFont(f.font);
    m_fonts.clear();
    m_fontFolder = std::move(folder);
    m_fontPaths[0].clear();
    m_fontPaths[1].clear();
    m_fontMissing[0] = m_fontMissing[1] = false;
}

TTF_Font* AssetStore::Font(int pixelSize, bool bold) {
    if (!m_ttf || m_fontMissing[bold ? 1 : 0]) return nullptr;
    // Made once: text drawn every frame asks for its font every frame.
    std::string& path = m_fontPaths[bold ? 1 : 0];
    if (path.empty()) path = m_fontFolder + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    TTF_Font* font = OpenSized(path, 0, pixelSize, bold, false);
    if (!font) {
        // One failed open stops this weight at all sizes until SetFontFolder is called, which
        // keeps the log to one line.
        m_fontMissing[bold ? 1 : 0] = true;
        Log::Error("assets : missing font " + path + ": its text is not drawn");
    }
    return font;
}

TTF_Font* AssetStore::FallbackFont(int pixelSize, bool /*bold*/) {
    if (!m_ttf || m_fallbackMissing) return nullptr;
    if (m_fallbackPath.empty()) {
        for (const char* candidate : kFallbackFonts)
            if (std::filesystem::exists(candidate)) {
                m_fallbackPath = candidate;
                break;
            }
        if (m_fallbackPath.empty()) {
            m_fallbackMissing = true;
            Log::Warning("assets : no CJK font found (fonts-wqy-microhei): Chinese and Japanese glyphs are not drawn");
            return nullptr;
        }
    }
    // Always opened as not bold, so both weights share one cache entry per size.
    TTF_Font* font = OpenSized(m_fallbackPath, 0, pixelSize, false, true);
    if (!font) {
        m_fallbackMissing = true;
        Log::Error("assets : cannot open font " + m_fallbackPath);
    }
    return font;
}

TTF_Font* AssetStore::OpenSized(const std::string& path, long faceIndex, int pixelSize, bool bold, bool fallback) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // The low two bits tell the faces apart at one size: at 20 pixels regular is 80, bold 81 and
    // the fallback 82. The size is clamped first, so 600 and 512 share an entry.
    const int key = pixelSize * 4 + (bold ? 1 : 0) + (fallback ? 2 : 0);
    for (auto it = m_fonts.begin(); it != m_fonts.end(); ++it) {
        if (it->key != key) continue;
        // Splicing moves the list node without copying it, so the iterator is still valid on the
        // next line.
        m_fonts.splice(m_fonts.begin(), m_fonts, it);
        return it->font;
    }
    // Opened before anything is evicted, so a failed open costs the cache nothing.
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, faceIndex);
    if (!font) return nullptr;
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (m_fonts.size() >= kMaxOpenFonts) {
        // The least used entry is reused in place: a full cache allocates no node.
        TTF_CloseFont(m_fonts.back().font);
        m_fonts.back() = {key, font};
        m_fonts.splice(m_fonts.begin(), m_fonts, std::prev(m_fonts.end()));
        return font;
    }
    m_fonts.push_front({key, font});
    return font;
}

Vector2 AssetStore::MeasureText(std::string_view text, int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return {};
    // SDL_ttf needs a terminated string, which a string_view does not promise. The member keeps
    // its capacity, so repeated measuring rarely allocates.
    m_textScratch.assign(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, m_textScratch.c_str(), &w, &h) != 0) return {};
    return {float(w), float(h)};
}

}  // namespace Platform
