#include "platform/WindowApp.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/QuitSignal.h"
#include "platform/Renderer.h"

namespace Platform {

WindowApp::WindowApp(const AppConfig& config, std::string title)
    : m_core(config), m_title(std::move(title)), m_requestedSize(config.screenSize),
      m_pointerDevices(config.pointerDevices), m_firstPicture(config.firstPicture) {
#ifdef __EMSCRIPTEN__
    m_soundLater = config.sound && config.soundLater;
#endif
}

// Teardown runs opposite to Open: the Renderer goes before the SDL renderer it was built on, then
// the window, then the subsystems. The checks are needed because Open may have stopped partway.
WindowApp::~WindowApp() {
    m_renderer.reset();
    if (m_sdl) SDL_DestroyRenderer(m_sdl);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowApp::ShowStartError(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

bool WindowApp::Open() {
    // The mouse stays a mouse (no made-up touches); the mouse events SDL makes from
    // touches are dropped below, so a finger is one pointer, not two.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SIGTERM and SIGINT are ours (QuitSignal), in a window as headless.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("window : no display: ") + SDL_GetError());
        return false;
    }
    m_sdlStarted = true;
    // Sizes are rounded and held to at least 64, so a requested 0 by 0 still gives a window.
    const int w = std::max(64, static_cast<int>(std::lround(m_requestedSize.x)));
    const int h = std::max(64, static_cast<int>(std::lround(m_requestedSize.y)));
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas; it gets as many pixels as the screen has.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
#else
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN;
#endif
    m_window = SDL_CreateWindow(m_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!m_window) {
        Log::Error(std::string("window : no window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, 160, 240);
    m_sdl = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m_sdl) m_sdl = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_sdl) {
        Log::Error(std::string("window : no renderer: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m_sdl, &info) == 0) Log::Info(std::string("window : renderer ") + info.name);
    m_renderer = std::make_unique<Renderer>(m_sdl, &m_core.Assets());
    // A replayed resize sizes the window too; its size event then finds the world
    // already at that size.
    m_core.resizeWindow = [this](Vector2 s) {
        SDL_SetWindowSize(m_window, static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
    };
    // The drawable size can differ from the requested one, so the world learns it before Open
    // returns and the caller builds scenes.
    SyncScreenSize();
    ShowFirstPicture();
    return true;
}

void WindowApp::ShowFirstPicture() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_sdl, &w, &h) != 0) return;
    SDL_SetRenderDrawColor(m_sdl, 24, 20, 38, 255);
    SDL_RenderClear(m_sdl);
    if (!m_firstPicture.empty()) {
        const std::string path = m_core.Assets().PictureFile(m_firstPicture);
        if (SDL_Texture* tex = IMG_LoadTexture(m_sdl, path.c_str())) {
            int tw = 0, th = 0;
            SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
            if (tw > 0 && th > 0) {
                // Cover: the picture fills the window, cut at the long sides.
                const float s = std::max(float(w) / float(tw), float(h) / float(th));
                const SDL_FRect dst{(float(w) - float(tw) * s) * 0.5f, (float(h) - float(th) * s) * 0.5f, float(tw) * s,
                                    float(th) * s};
                SDL_RenderCopyF(m_sdl, tex, nullptr, &dst);
            }
            SDL_DestroyTexture(tex);
        } else {
            Log::Info("window : first picture " + path + " not shown: " + IMG_GetError());
        }
    }
    SDL_RenderPresent(m_sdl);
}

void WindowApp::SyncScreenSize() {
    int w = 0, h = 0;
    // A failed query or an empty size leaves the world at its last size.
    if (SDL_GetRendererOutputSize(m_sdl, &w, &h) != 0 || w <= 0 || h <= 0) return;
    const Vector2 size{float(w), float(h)};
    m_core.Resize(size);
}

// Scales window coordinates to screen pixels and flips y, which SDL counts downwards. In an 800 by
// 600 window with a 1600 by 1200 screen, (100, 50) becomes (200, 1100).
Vector2 WindowApp::MouseToScreen(int x, int y) const {
    // Window coordinates can differ from drawable pixels on high-density screens.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_window, &ww, &wh);
    const Vector2 screen = m_core.GetWorld().ScreenSize();
    const float sx = ww > 0 ? screen.x / float(ww) : 1.0f;
    const float sy = wh > 0 ? screen.y / float(wh) : 1.0f;
    return {float(x) * sx, screen.y - float(y) * sy};
}

// The slot index serves as the pointer id, so a finger keeps one id from down to up. Known fingers
// are looked up first, so a repeated down reuses its slot. Returns -1 for an unknown finger when
// create is false, or when all kFingers slots are taken.
int WindowApp::FingerSlot(int64_t finger, bool create) {
    for (int i = 0; i < kFingers; ++i)
        if (m_fingerUsed[i] && m_fingers[i] == finger) return i;
    if (!create) return -1;
    for (int i = 0; i < kFingers; ++i)
        if (!m_fingerUsed[i]) {
            m_fingerUsed[i] = true;
            m_fingers[i] = finger;
            return i;
        }
    return -1;
}

void WindowApp::UpdatePause() {
    const bool paused = m_minimised || m_focusLost;
    // Acts only on a change: losing focus and then being minimised pauses once, and both flags
    // must clear before the game resumes.
    if (paused == m_core.Paused()) return;
    if (paused) {
        // A press that would never see its release ends here, without a click.
        if (m_mouseDown) m_core.Pointer({PointerAction::Cancel, 0, m_lastMouse});
        m_mouseDown = false;
        for (int i = 0; i < kFingers; ++i)
            if (m_fingerUsed[i]) m_core.Pointer({PointerAction::Cancel, i, m_fingerAt[i]});
        // With the slots cleared, later motion or up events of these fingers find no slot and are
        // dropped until a new down.
        std::fill(std::begin(m_fingerUsed), std::end(m_fingerUsed), false);
    }
    m_core.SetPaused(paused);
}

void WindowApp::HandleEvent(const SDL_Event& e) {
    // A replay or the bot is then the only pointer.
    const bool pointerEvent = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
                              e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION;
    if (pointerEvent && !m_pointerDevices) return;
    switch (e.type) {
        case SDL_QUIT: m_quit = true; break;
        case SDL_KEYDOWN:
            // Esc and a phone's back key (SDL reports it as AC_BACK) close what is open.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) m_core.Back();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    SyncScreenSize();
                    if (m_renderer) m_renderer->Invalidate();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    if (m_renderer) m_renderer->Invalidate();  // drawn again at the next frame
                    break;
                case SDL_WINDOWEVENT_MINIMIZED: m_minimised = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: m_minimised = false; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: m_focusLost = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: m_focusLost = false; break;
                case SDL_WINDOWEVENT_CLOSE: m_quit = true; break;
                default: break;
            }
            UpdatePause();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || m_mouseDown) break;
            m_mouseDown = true;
            m_lastMouse = MouseToScreen(e.button.x, e.button.y);
            m_core.Pointer({PointerAction::Down, 0, m_lastMouse});
            break;
        case SDL_MOUSEMOTION:
            // Only a pressed pointer moves in the stream.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
            m_lastMouse = MouseToScreen(e.motion.x, e.motion.y);
            m_core.Pointer({PointerAction::Move, 0, m_lastMouse});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_mouseDown) break;
            m_mouseDown = false;
            m_core.Pointer({PointerAction::Up, 0, MouseToScreen(e.button.x, e.button.y)});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            const Vector2 screen = GetWorld().ScreenSize();
            const Vector2 p{e.tfinger.x * screen.x, (1.0f - e.tfinger.y) * screen.y};
            const PointerAction action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                                         : e.type == SDL_FINGERUP ? PointerAction::Up
                                                                  : PointerAction::Move;
            m_fingerAt[slot] = p;
            m_core.Pointer({action, slot, p});
            if (e.type == SDL_FINGERUP) m_fingerUsed[slot] = false;
            break;
        }
        default: break;
    }
}

uint64_t WindowApp::Run(uint64_t maxFrames) {
    if (!m_sdl) return 0;
#ifdef __EMSCRIPTEN__
    return RunInBrowser(maxFrames);
#endif
    // A frame that shows nothing new is neither drawn nor presented: the window keeps
    // its picture while input, tweens, timers and sounds go on.
    m_renderer->skipUnchanged = true;
    const double freq = double(SDL_GetPerformanceFrequency());
    uint64_t last = 0;  // 0: the next frame is the first after a start or a pause
    uint64_t frames = 0;
    uint64_t still = 0;  // frames in a row that showed nothing new
    SDL_Event e;
    while (!m_quit && (maxFrames == 0 || frames < maxFrames)) {
        while (SDL_PollEvent(&e)) HandleEvent(e);
        if (QuitSignal::Requested()) m_quit = true;
        if (m_quit) break;
        if (m_core.Paused()) {
            // Asleep until something happens; keep the picture when uncovered.
            if (SDL_WaitEventTimeout(&e, 250)) {
                HandleEvent(e);
                if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    m_core.Redraw(*m_renderer);
                    SDL_RenderPresent(m_sdl);
                }
            }
            last = 0;
            continue;
        }
        const uint64_t start = SDL_GetPerformanceCounter();
        const float measured = last == 0 ? kTargetFrame : static_cast<float>(double(start - last) / freq);
        last = start;
        if (m_core.RunFrame(std::clamp(measured, 0.0f, kMaxDt), m_renderer.get())) {
            SDL_RenderPresent(m_sdl);
            ++m_presented;
            still = 0;
        } else {
            ++still;
        }
        ++frames;
        const double spent = double(SDL_GetPerformanceCounter() - start) / freq;
        if (still >= kStillFrames) {
            // A still screen: frames (timers, tweens, sounds) go on at the idle rate, and
            // any event wakes the loop at once.
            if (spent < kIdleFrame) SDL_WaitEventTimeout(nullptr, static_cast<int>((kIdleFrame - spent) * 1000.0));
        } else if (spent < kTargetFrame - 0.001) {
            // Without a blocking vsync, do not spin faster than the target rate.
            SDL_Delay(static_cast<Uint32>((kTargetFrame - spent) * 1000.0));
        }
    }
    Log::Info("window : " + std::to_string(m_presented) + " frames presented in all");
    return frames;
}

bool WindowApp::Capture(Image& out) {
    if (!m_sdl) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_sdl, &w, &h);
    // Draws afresh because the back buffer's content is undefined after a present; the pixels must
    // be read before the next one.
    m_core.Redraw(*m_renderer);
    return ReadPixels(m_sdl, w, h, out);
}

bool WindowApp::Screenshot(const std::string& path) {
    Image image;
    return Capture(image) && image.SavePng(path);
}

}  // namespace Platform
