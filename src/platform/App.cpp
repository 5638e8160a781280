/*
 * Holds the application core, which owns the world and the services it uses and steps them frame
 * by frame, and the screenshot helpers. The constructor fills the world's Services with pointers
 * to AppCore's own members, so those must outlive the world. Input, resizes and frames pass
 * through AppCore, where optional hooks see them together with the frame number. RunFrame moves
 * time on and draws, while Redraw only draws. ReadPixels fills an Image from the renderer, and
 * SavePng encodes one and writes it to a file.
 */
#include "platform/App.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/AssetRoot.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Renderer.h"

namespace Platform {

// Outside the picture gives a default Pixel rather than an error. Rows are stored top first, four
// bytes a pixel: in a picture 100 wide, (2, 1) starts at byte 408.
Image::Pixel Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Screen y runs upward and rows run downward: with a height of 960, y = 0.5 is row 959. Floor
// matters below zero, as a plain cast would turn -0.5 into 0 and read an edge pixel instead of
// nothing.
Image::Pixel Image::AtScreen(Vector2 p) const {
    const int x = static_cast<int>(std::floor(p.x));
    const int yUp = static_cast<int>(std::floor(p.y));
    return At(x, height - 1 - yUp);
}

bool Image::SavePng(const std::string& path) const {
    if (width <= 0 || height <= 0) {
        Log::Error("screenshot : nothing to save in " + path);
        return false;
    }
    // The surface borrows the pixels without copying them, so rgba must stay unchanged until it is
    // freed; the const_cast is there because SDL takes a non-const pointer.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    // Encoded in memory, then written whole: the encoder does not see a short write
    // (a full disk, a file size limit) and would report a cut file as saved. Room
    // for the raw pixels, a filter byte per row and the format's own overhead.
    std::string png(static_cast<size_t>(width) * static_cast<size_t>(height) * 4 + static_cast<size_t>(height) + (64 << 10), '\0');
    SDL_RWops* rw = s ? SDL_RWFromMem(png.data(), static_cast<int>(png.size())) : nullptr;
    // The 0 leaves the stream open after encoding, so its position can still be read as the size.
    bool ok = rw && IMG_SavePNG_RW(s, rw, 0) == 0;
    if (ok) {
        const Sint64 size = SDL_RWtell(rw);
        // A full buffer counts as failure, since the picture may have been cut at its end.
        ok = size > 0 && static_cast<size_t>(size) < png.size();
        if (ok) png.resize(static_cast<size_t>(size));
    }
    if (rw) SDL_RWclose(rw);
    if (s) SDL_FreeSurface(s);
    if (!ok) {
        Log::Error("screenshot : could not encode " + path + ": " + IMG_GetError());
        return false;
    }
    // Into a folder that is there: a screenshot makes none.
    const std::filesystem::path parent = std::filesystem::absolute(path).parent_path();
    if (std::error_code ec; !std::filesystem::is_directory(parent, ec)) {
        Log::Error("screenshot : could not write " + path + ": no folder " + parent.string());
        return false;
    }
    return Files::Write(path, png);
}

bool ReadPixels(SDL_Renderer* sdl, int width, int height, Image& out) {
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), width * 4) != 0) {
        Log::Error(std::string("screenshot : could not read the frame back: ") + SDL_GetError());
        out = {};
        return false;
    }
    return true;
}

AppCore::AppCore(const AppConfig& config)
    : m_files(config.dataFolder.empty() ? Files::DefaultDataFolder() : config.dataFolder),
      m_clock(config.simulatedClock ? Clock::Simulated() : Clock()),
      m_assets(config.assetRoot.empty() ? AssetRoot() : config.assetRoot),
      m_world(std::make_unique<World>(config.screenSize)) {
    if (config.sound && !config.soundLater) m_audio.OpenDevice();
    m_assets.SetPictureScale(AssetStore::PictureScaleFor(config.screenSize));
    // What a save killed half-way left behind.
    Files::RemoveStaleTemporaries(m_files.DataFolder());
    Services& s = m_world->GetServices();
    s.files = &m_files;
    s.clock = &m_clock;
    s.assets = &m_assets;
    s.audio = &m_audio;
    s.urls = &m_systemUrls;
    s.web = &m_web;
    s.share = &m_systemShare;
    s.platform = config.platform;
    s.storeOnDevice = config.storeOnDevice;
    s.language = config.language;
}

// The world goes first, while the files, clock, assets and audio its Services point to still
// exist.
AppCore::~AppCore() { m_world.reset(); }

// Null puts the system's own opener back, so the service pointer is never left empty; SetShare
// works the same way.
void AppCore::SetUrlOpener(UrlOpener* opener) { m_world->GetServices().urls = opener ? opener : &m_systemUrls; }
void AppCore::SetShare(Share* share) { m_world->GetServices().share = share ? share : &m_systemShare; }

void AppCore::Pointer(const PointerSample& sample) {
    if (hooks.onPointer) hooks.onPointer(m_world->FrameCount(), sample);
    m_world->GetInput().Push(sample);
}

void AppCore::Back() { m_world->GetInput().PushBack(); }
void AppCore::Resize(Vector2 screen) {
    // An unchanged size returns before the hook, so hooks hear of real changes only.
    if (m_world->ScreenSize() == screen) return;
    if (hooks.onResize) hooks.onResize(m_world->FrameCount(), screen);
    // Drawable pixels (high-density screens included) set how finely pictures decode.
    m_assets.SetPictureScale(AssetStore::PictureScaleFor(screen));
    m_world->SetScreenSize(screen);
}

// The core takes the size before the window does, so if the window then reports that same size,
// Resize finds nothing to do and the hook is not called twice.
void AppCore::ReplayResize(Vector2 screen) {
    Resize(screen);
    if (resizeWindow) resizeWindow(screen);
}

bool AppCore::RunFrame(float dt, Renderer* renderer) {
    const uint64_t frame = m_world->FrameCount();
    if (hooks.beforeFrame) hooks.beforeFrame(frame);
    // The hook may replace the frame time, so it runs before anything uses dt; the clock, world,
    // audio and afterFrame all get the same value.
    if (hooks.frameTime) dt = hooks.frameTime(frame, dt);
    m_clock.Advance(dt);
    m_world->Frame(dt);
    m_audio.Update(dt);
    if (renderer) renderer->DrawScene(*m_world);
    m_world->Gui();
    bool drew = false;
    if (renderer) {
        renderer->DrawGuiLabels(*m_world);
        drew = renderer->Submit();
    }
    if (hooks.afterFrame) hooks.afterFrame(frame, dt);
    return drew;
}

// Draws the world as it stands: no time passes and no hooks run.
void AppCore::Redraw(Renderer& renderer) {
    renderer.DrawScene(*m_world);
    renderer.DrawGuiLabels(*m_world);
    renderer.Invalidate();
    renderer.Submit();
}

void AppCore::SetPaused(bool paused) {
    // A repeated call with the same state stops here, so audio and world are told of each change
    // once.
    if (paused == m_paused) return;
    m_paused = paused;
    m_audio.SetPaused(paused);
    m_world->SetPaused(paused);
}

}  // namespace Platform
