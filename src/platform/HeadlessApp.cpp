/*
 * Steps an AppCore frame by frame and renders into a surface in memory when pixels are wanted.
 * Frames run through StepDt, which first hands the due entries of m_stream to the core and then
 * runs the frame. The surface, the SDL renderer and the Renderer are made together by EnsureTarget
 * and rebuilt when the screen size changes, so a pointer from GetRenderer goes stale once a later
 * call finds another size.
 */
#include "platform/HeadlessApp.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/QuitSignal.h"
#include "platform/Renderer.h"

namespace Platform {

HeadlessApp::HeadlessApp(const AppConfig& config) : m_core(config) {}

HeadlessApp::~HeadlessApp() { ReleaseTarget(); }

void HeadlessApp::ReleaseTarget() {
    // The Renderer goes first: it destroys textures that belong to m_sdl, and m_sdl draws into
    // m_surface.
    m_renderer.reset();
    if (m_sdl) SDL_DestroyRenderer(m_sdl);
    if (m_surface) SDL_FreeSurface(m_surface);
    m_sdl = nullptr;
    m_surface = nullptr;
}

bool HeadlessApp::EnsureTarget() {
    const Vector2 screen = GetWorld().ScreenSize();
    const int w = std::max(1, static_cast<int>(std::lround(screen.x)));
    const int h = std::max(1, static_cast<int>(std::lround(screen.y)));
    if (m_surface && m_surface->w == w && m_surface->h == h) return true;
    ReleaseTarget();
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (m_surface) m_sdl = SDL_CreateSoftwareRenderer(m_surface);
    // This catches both failures, since m_sdl stays null when the surface could not be made.
    if (!m_sdl) {
        Log::Error(std::string("headless : no software renderer: ") + SDL_GetError());
        ReleaseTarget();
        return false;
    }
    m_renderer = std::make_unique<Renderer>(m_sdl, &m_core.Assets());
    return true;
}

Renderer* HeadlessApp::GetRenderer() { return EnsureTarget() ? m_renderer.get() : nullptr; }

void HeadlessApp::Inject(uint64_t frame, const PointerSample& sample) {
    // After every sample already queued for the same frame.
    auto at = std::upper_bound(m_stream.begin() + static_cast<long>(m_next), m_stream.end(), frame,
                               [](uint64_t f, const auto& e) { return f < e.first; });
    // Entries before m_next are already delivered, so the search skips them. With frames 5, 5, 8
    // waiting, a new sample for 5 goes in front of the 8.
    m_stream.insert(at, {frame, sample});
}

void HeadlessApp::Feed() {
    const uint64_t frame = Frame();
    while (m_next < m_stream.size() && m_stream[m_next].first <= frame) m_core.Pointer(m_stream[m_next++].second);
    // The index and the vector are reset together, so delivered samples do not pile up over a long
    // run.
    if (m_next == m_stream.size() && m_next > 0) {
        m_stream.clear();
        m_next = 0;
    }
}

void HeadlessApp::StepDt(float dt) {
    Feed();
    m_core.RunFrame(dt, drawEveryFrame ? GetRenderer() : nullptr);
}

void HeadlessApp::Step(int frames) {
    for (int i = 0; i < frames; ++i) StepDt(kStep);
}

uint64_t HeadlessApp::Run(uint64_t frames) {
    uint64_t ran = 0;
    // Checked before each frame, so a request that is already pending gives 0 frames.
    while (ran < frames && !QuitSignal::Requested()) {
        StepDt(kStep);
        ++ran;
    }
    return ran;
}

bool HeadlessApp::Capture(Image& out) {
    if (!EnsureTarget()) return false;
    m_core.Redraw(*m_renderer);
    return ReadPixels(m_sdl, m_surface->w, m_surface->h, out);
}

bool HeadlessApp::Screenshot(const std::string& path) {
    Image image;
    return Capture(image) && image.SavePng(path);
}

}  // namespace Platform
