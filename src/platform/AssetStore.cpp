#include "platform/AssetStore.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Log.h"

namespace Platform {

namespace {
std::atomic<uint64_t> g_nextSpriteId{1};

// Everything the renderer and the tests read is RGBA32.
SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return converted;
}

// Names are ours, but a "../" must still never leave the asset folder.
bool StaysInside(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    for (const auto& part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
}

std::optional<std::string> ReadWhole(const std::filesystem::path& p) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

SpriteAsset::SpriteAsset(SDL_Surface* s, uint64_t id_) : surface(s), id(id_) {
    if (surface) {
        width = surface->w;
        height = surface->h;
    }
}

SpriteAsset::~SpriteAsset() {
    if (surface) SDL_FreeSurface(surface);
}

AssetStore::AssetStore(std::string root) : m_root(std::move(root)) {
    m_ttf = TTF_Init() == 0;
    if (!m_ttf) Log::Error(std::string("text drawing unavailable: ") + TTF_GetError());
}

AssetStore::~AssetStore() {
    for (OpenFont& f : m_fonts) TTF_CloseFont(f.font);
    m_fonts.clear();
    if (m_ttf) TTF_Quit();
}

SpritePtr AssetStore::MakeSprite(const std::string& name, SDL_Surface* surface) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    if (surface) {
        sprite->asset = std::make_shared<const SpriteAsset>(surface, g_nextSpriteId++);
        sprite->width = surface->w;
        sprite->height = surface->h;
    }
    return sprite;
}

SpritePtr AssetStore::GetSprite(const std::string& name) {
    if (auto it = m_sprites.find(name); it != m_sprites.end()) return it->second;
    SDL_Surface* surface = nullptr;
    if (StaysInside(name)) {
        const std::string path = (std::filesystem::path(m_root) / "sprites" / (name + ".png")).string();
        surface = ToRgba(IMG_Load(path.c_str()));
        if (!surface) Log::Error("missing picture \"" + name + "\" (" + path + "): drawn as a plain quad");
    } else {
        Log::Error("bad picture name \"" + name + "\": drawn as a plain quad");
    }
    // Cached either way, so a missing picture is reported once.
    SpritePtr sprite = MakeSprite(name, surface);
    m_sprites.emplace(name, sprite);
    return sprite;
}

SpritePtr AssetStore::SpriteFromBytes(const std::string& name, std::string_view bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? ToRgba(IMG_Load_RW(rw, 1)) : nullptr;
    if (!surface) {
        Log::Error("picture \"" + name + "\" could not be decoded: " + IMG_GetError());
        return nullptr;
    }
    return MakeSprite(name, surface);
}

SpritePtr AssetStore::SpriteFromPixels(const std::string& name, int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return MakeSprite(name, nullptr);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return MakeSprite(name, nullptr);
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
        p += ext;
        if (auto text = ReadWhole(p)) return text;
    }
    return std::nullopt;
}

void AssetStore::SetFontFolder(std::string folder) {
    for (OpenFont& f : m_fonts) TTF_CloseFont(f.font);
    m_fonts.clear();
    m_fontFolder = std::move(folder);
    m_fontMissing[0] = m_fontMissing[1] = false;
}

TTF_Font* AssetStore::Font(int pixelSize, bool bold) {
    if (!m_ttf || m_fontMissing[bold ? 1 : 0]) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 512);
    const int key = pixelSize * 2 + (bold ? 1 : 0);
    for (auto it = m_fonts.begin(); it != m_fonts.end(); ++it) {
        if (it->key != key) continue;
        m_fonts.splice(m_fonts.begin(), m_fonts, it);
        return it->font;
    }
    const std::string path = m_fontFolder + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        m_fontMissing[bold ? 1 : 0] = true;
        Log::Error("missing font " + path + ": its text is not drawn");
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (m_fonts.size() >= kMaxOpenFonts) {
        TTF_CloseFont(m_fonts.back().font);
        m_fonts.pop_back();
    }
    m_fonts.push_front({key, font});
    return font;
}

Vector2 AssetStore::MeasureText(std::string_view text, int pixelSize, bool bold) {
    TTF_Font* font = Font(pixelSize, bold);
    if (!font) return {};
    m_textScratch.assign(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, m_textScratch.c_str(), &w, &h) != 0) return {};
    return {float(w), float(h)};
}

}  // namespace Platform
