// The app in a desktop window (SDL2): resizable, frames timed by the real clock, the
// mouse and touch turned into the pointer stream, pause and resume when the window is
// minimised or loses focus, a clean quit when it is closed.
//
//     Platform::AppConfig config;
//     config.sound = true;
//     Platform::WindowApp app(config);
//     if (!app.Open()) return 1;
//     RegisterScenes(app.GetWorld());
//     app.GetWorld().LoadSceneNow("Lobby");
//     app.Run(0);  // until the window is closed
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/App.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace Platform {

class WindowApp {
public:
    // Longest frame time handed to the game (after a stall or a drag of the window).
    static constexpr float kMaxDt = 0.25f;
    static constexpr float kTargetFrame = 1.0f / 60.0f;
    // After this many frames in a row that showed nothing new, frames come at the idle
    // rate until one shows something (or an event arrives).
    static constexpr uint64_t kStillFrames = 30;
    static constexpr float kIdleFrame = 1.0f / 20.0f;

    explicit WindowApp(const AppConfig& config, std::string title = "Tessalune");
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;
    ~WindowApp();

    // Creates the window and its renderer; false (logged) when there is no display.
    bool Open();
    // A message box that stops a start (no window needed); false when none could be shown.
    static bool ShowStartError(const std::string& title, const std::string& text);
    AppCore& Core() { return m_core; }
    World& GetWorld() { return m_core.GetWorld(); }

    // Runs frames until the window closes, a quit signal (QuitSignal),
    // or maxFrames frames have run (0: no limit). Returns the number of frames run.
    uint64_t Run(uint64_t maxFrames);
    // Draws the current state again and reads it back (before it is shown).
    bool Capture(Image& out);
    bool Screenshot(const std::string& path);
    // Frames presented by Run (a frame that changed nothing on screen is not).
    uint64_t PresentedFrames() const { return m_presented; }

private:
    void HandleEvent(const SDL_Event& e);
    // Covers the new window with the first picture (or a plain dark fill) while the
    // first scene is built, so it is never black.
    void ShowFirstPicture();
    void SyncScreenSize();
    void UpdatePause();
    Vector2 MouseToScreen(int x, int y) const;
    int FingerSlot(int64_t finger, bool create);
#ifdef __EMSCRIPTEN__
    // The browser runs the frames (web/WindowAppWeb.cpp): one per animation frame.
    uint64_t RunInBrowser(uint64_t maxFrames);
    static void BrowserStep(void* app);
public:
    // The page was hidden or shown again: the game pauses or resumes at once.
    void SetPageHidden(bool hidden);

private:
    uint64_t m_browserLast = 0;
    uint64_t m_browserFrames = 0;
    uint64_t m_browserMaxFrames = 0;
    bool m_soundLater = false;  // the sound device opens after the first frame
#endif

    AppCore m_core;
    std::string m_title;
    Vector2 m_requestedSize;
    bool m_pointerDevices = true;
    std::string m_firstPicture;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<Renderer> m_renderer;
    bool m_sdlStarted = false;
    uint64_t m_presented = 0;
    bool m_quit = false;
    bool m_minimised = false;
    bool m_focusLost = false;
    bool m_mouseDown = false;
    static constexpr int kFingers = 10;
    int64_t m_fingers[kFingers] = {};
    bool m_fingerUsed[kFingers] = {};
    Vector2 m_fingerAt[kFingers] = {};
    Vector2 m_lastMouse{};
};

}  // namespace Platform
