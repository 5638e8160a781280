// The app without a window: fixed frame steps at a chosen screen size, a pointer
// stream injected by frame, and pixels on request (a software renderer on a surface,
// so no display and no video driver are needed).
//
//     Platform::AppConfig config;
//     config.screenSize = {540, 960};
//     Platform::HeadlessApp app(config);
//     RegisterScenes(app.GetWorld());
//     app.GetWorld().LoadSceneNow("Lobby");
//     app.Inject(5, {Platform::PointerAction::Down, 0, {270, 480}});
//     app.Step(10);
//     Platform::Image frame;
//     app.Capture(frame);   // frame.AtScreen({270, 480}) ...
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/App.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace Platform {

class HeadlessApp {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    explicit HeadlessApp(const AppConfig& config = {});
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;
    ~HeadlessApp();

    AppCore& Core() { return m_core; }
    World& GetWorld() { return m_core.GetWorld(); }
    uint64_t Frame() { return GetWorld().FrameCount(); }  // the next frame's number

    // Delivered at the start of that frame (a past frame: at the next one).
    void Inject(uint64_t frame, const PointerSample& sample);
    // Delivered at the next frame.
    void Pointer(const PointerSample& sample) { m_core.Pointer(sample); }
    // The back key, delivered at the next frame.
    void Back() { m_core.Back(); }

    // Frames at the fixed step (hooks.frameTime may change a frame's dt).
    void Step(int frames = 1);
    // One frame of dt seconds.
    void StepDt(float dt);
    // Same as Step, but stops early on a quit signal (QuitSignal); the frames run.
    // Lets the window app and this one be driven alike.
    uint64_t Run(uint64_t frames);

    // Draw every frame too (for measuring the whole frame); off by default.
    bool drawEveryFrame = false;

    void SetScreenSize(Vector2 size) { GetWorld().SetScreenSize(size); }
    // Draws the current state (scene and the last frame's labels) and reads it back.
    bool Capture(Image& out);
    bool Screenshot(const std::string& path);
    Renderer* GetRenderer();  // made on first use; null when that fails

private:
    bool EnsureTarget();
    void ReleaseTarget();
    void Feed();

    AppCore m_core;
    std::vector<std::pair<uint64_t, PointerSample>> m_stream;  // sorted by frame
    size_t m_next = 0;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_sdl = nullptr;
    std::unique_ptr<Renderer> m_renderer;
};

}  // namespace Platform
