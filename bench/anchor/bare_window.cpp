// The anchor of the window benchmarks (bench_lean): a bare SDL window of the game's
// size with the same renderer, its picture drawn once and again when exposed, events
// polled 60 times a second. What any window program pays for sitting on screen.
//   bench_anchor_window [--frames N]   (0: until closed or interrupted)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Draw(SDL_Renderer* r) {
    SDL_SetRenderDrawColor(r, 24, 20, 38, 255);
    SDL_RenderClear(r);
    const SDL_Rect box{170, 380, 200, 200};
    SDL_SetRenderDrawColor(r, 230, 120, 160, 255);
    SDL_RenderFillRect(r, &box);
    SDL_RenderPresent(r);
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 0;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::atol(argv[i + 1]);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bench_anchor_window: no display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "bench_anchor_window: no renderer: %s\n", SDL_GetError());
        return 1;
    }
    Draw(renderer);
    bool quit = false;
    for (long frame = 0; !quit && (frames == 0 || frame < frames); ++frame) {
        const Uint64 start = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                Draw(renderer);
        }
        const double spent = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
        if (spent < 1.0 / 60.0 - 0.001) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
