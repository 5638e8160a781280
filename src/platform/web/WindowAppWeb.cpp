// The window app in a browser: the page owns the loop, so each animation frame runs
// one step of what WindowApp::Run does natively (poll, frame, present). Nothing may
// block here: a paused game (hidden tab) just skips its frames.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/Renderer.h"
#include "platform/WindowApp.h"

namespace Platform {

namespace {

// A hidden page gets no more animation frames, so the pause (and what the game saves
// on it) cannot wait for the next step: it happens here, and the saves are stored.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    static_cast<WindowApp*>(self)->SetPageHidden(e->hidden != 0);
    if (e->hidden) EM_ASM({ if (typeof tlFlushSaves === 'function') tlFlushSaves(); });
    return EM_FALSE;
}

// The sound device, once the first picture is up: opening it costs a few tenths of a
// second on a slow phone, and the page cannot sound before the player's first tap.
void OpenSound(void* self) { static_cast<WindowApp*>(self)->Core().Audio().OpenDevice(); }


}  // namespace

void WindowApp::SetPageHidden(bool hidden) {
    m_minimised = hidden;
    UpdatePause();
}

uint64_t WindowApp::RunInBrowser(uint64_t maxFrames) {
    m_browserMaxFrames = maxFrames;
    m_browserFrames = 0;
    m_browserLast = 0;
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &OnVisibility);
    // Never returns: the caller's frame (and the objects on it) stays alive while the
    // browser calls BrowserStep.
    emscripten_set_main_loop_arg(&WindowApp::BrowserStep, this, 0, 1);
    return 0;
}

void WindowApp::BrowserStep(void* self) {
    WindowApp& app = *static_cast<WindowApp*>(self);
    SDL_Event e;
    while (SDL_PollEvent(&e)) app.HandleEvent(e);
    const bool done = app.m_browserMaxFrames != 0 && app.m_browserFrames >= app.m_browserMaxFrames;
    if (app.m_quit || done) {
        emscripten_cancel_main_loop();
        return;
    }
    if (app.m_core.Paused()) {
        app.m_browserLast = 0;
        return;
    }
    const double freq = double(SDL_GetPerformanceFrequency());
    const uint64_t now = SDL_GetPerformanceCounter();
    const float measured =
        app.m_browserLast == 0 ? kTargetFrame : static_cast<float>(double(now - app.m_browserLast) / freq);
    app.m_browserLast = now;
    // What a notch covers, as the page measured it (canvas pixels).
    app.GetWorld().SetSafeTop(static_cast<float>(EM_ASM_DOUBLE({ return Module['tlSafeTopPx'] || 0; })));
    app.m_core.RunFrame(std::clamp(measured, 0.0f, kMaxDt), app.m_renderer.get());
    SDL_RenderPresent(app.m_sdl);
    // When the first picture was shown, for the page (and its test) to read.
    if (app.m_browserFrames == 0) {
        EM_ASM({
            Module['tlFirstFrameMs'] = performance.now();
            if (Module['tlShown']) Module['tlShown']();
        });
        if (app.m_soundLater) emscripten_async_call(&OpenSound, &app, 0);
    }
    ++app.m_browserFrames;
}

}  // namespace Platform
