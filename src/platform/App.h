// What a running app is made of, window or not: the services, the World, and the one
// frame function both apps share.
//
// A frame: advance the clock -> World::Frame(dt) -> audio -> draw the scene ->
// World::Gui() -> draw its labels. The window app then presents; the headless app
// draws only when asked for pixels.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AssetStore.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Share.h"
#include "platform/UrlOpener.h"
#include "platform/Web.h"
#include "platform/World.h"

struct SDL_Renderer;

namespace Platform {

class Renderer;

struct AppConfig {
    Vector2 screenSize = kDesignSize;  // pixels
    std::string dataFolder;        // empty: Files::DefaultDataFolder()
    std::string assetRoot;         // empty: AssetRoot()
    bool simulatedClock = false;   // seeded runs: the date starts fixed and moves with dt
    bool sound = false;            // open the sound device (silent when that fails)
    bool soundLater = false;       // with sound: the caller opens the device (a browser, after the first frame)
    RunningPlatform platform = RunningPlatform::Android;
    bool storeOnDevice = true;     // false: store links open the web page (a browser on a computer)
    std::string language;          // a language id that overrides the player's and the system's
    bool pointerDevices = true;    // false: the window ignores mouse and touch (a replay or the bot feeds the pointer)
    std::string firstPicture;      // a picture's name (as AssetStore::GetSprite takes it), shown covering as soon as the window opens
};

// Points where record, replay and autoplay join the loop.
struct FrameHooks {
    // Before the frame polls its input: feed pointer samples through AppCore::Pointer.
    std::function<void(uint64_t frame)> beforeFrame;
    // Every sample given to AppCore::Pointer, with the frame that will see it.
    std::function<void(uint64_t frame, const PointerSample& sample)> onPointer;
    // The dt this frame runs with, from the one the app measured (or its fixed step).
    std::function<float(uint64_t frame, float dt)> frameTime;
    // After the frame (and its drawing, when there was any).
    std::function<void(uint64_t frame, float dt)> afterFrame;
    // Every change of the screen size given to AppCore::Resize, with the frame that
    // will see it.
    std::function<void(uint64_t frame, Vector2 screen)> onResize;
};

// Pixels read back from a drawn frame, top row first, RGBA.
struct Image {
    struct Pixel {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Pixel&) const = default;
    };
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // Window pixels, origin top-left; outside: a zero pixel.
    Pixel At(int x, int y) const;
    // The pixel under a screen point in world units (y up, origin bottom-left).
    Pixel AtScreen(Vector2 p) const;
    bool SavePng(const std::string& path) const;  // logged on failure
};

// Reads the renderer's current target into an image.
bool ReadPixels(SDL_Renderer* sdl, int width, int height, Image& out);

class AppCore {
public:
    explicit AppCore(const AppConfig& config);
    AppCore(const AppCore&) = delete;
    AppCore& operator=(const AppCore&) = delete;
    ~AppCore();

    World& GetWorld() { return *m_world; }
    const World& GetWorld() const { return *m_world; }
    Clock& GetClock() { return m_clock; }
    AssetStore& Assets() { return m_assets; }
    AudioOutput& Audio() { return m_audio; }
    // Replaces the link opener (tests); null puts the system one back.
    void SetUrlOpener(UrlOpener* opener);
    // Replaces the share service (tests); null restores the system's.
    void SetShare(Share* share);

    FrameHooks hooks;

    // A pointer sample for the next frame (screen pixels, y up).
    void Pointer(const PointerSample& sample);
    // The back key (Esc, a phone's back) for the next frame.
    void Back();
    // A new screen size in pixels, at once (the layout re-fits); the same size does
    // nothing. A replayed resize also sizes the window, through resizeWindow.
    void Resize(Vector2 screen);
    void ReplayResize(Vector2 screen);
    // Set by a windowed app: makes its window that many pixels.
    std::function<void(Vector2 screen)> resizeWindow;

    // One frame; draws when a renderer is given (true: it drew; a renderer that skips
    // unchanged frames may not).
    bool RunFrame(float dt, Renderer* renderer);
    // Draws the current state again without running a frame (screenshots, expose).
    void Redraw(Renderer& renderer);

    void SetPaused(bool paused);
    bool Paused() const { return m_paused; }
    // The app is about to end: the game hears the pause notification (if it is not
    // paused already), as a phone app does when sent away, so it saves everything.
    void Quit() { SetPaused(true); }

private:
    // The World goes first on destruction: its components still reach the services.
    Files m_files;
    Clock m_clock;
    AssetStore m_assets;
    AudioOutput m_audio;
    UrlOpener m_systemUrls;
    Share m_systemShare;
    Web m_web;
    std::unique_ptr<World> m_world;
    bool m_paused = false;
};

}  // namespace Platform
