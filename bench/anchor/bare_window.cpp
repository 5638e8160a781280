// The anchor of the window benchmarks (bench_lean): what any SDL program pays for
// sitting on screen with what the game starts, and nothing of the game itself:
//   - the same SDL subsystems (video, events, audio) and hints as the game's window;
//   - the same window (540 x 960, resizable) and the same renderer choice (accelerated
//     with vsync, else software);
//   - a sound device opened as the game's mixer opens it (22,050 Hz, 16 bit, mono,
//     512 frames), fed silence;
//   - one picture made in memory, drawn as the game draws (a blended, linearly
//     filtered texture through SDL_RenderGeometry) once, and again when exposed;
//   - events polled 60 times a second (an ordinary SDL loop; the game, still, runs 20).
//   bench_anchor_window [--frames N]   (0: until closed or interrupted)
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

volatile std::sig_atomic_t g_quit = 0;
void OnSignal(int) { g_quit = 1; }

void Silence(void*, Uint8* stream, int len) { std::memset(stream, 0, static_cast<size_t>(len)); }

SDL_Texture* MakePicture(SDL_Renderer* r) {
    constexpr int kSide = 256;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kSide; ++x)
            row[x] = SDL_MapRGBA(s->format, Uint8(x), Uint8(y), 160, Uint8(255 - (x + y) / 4));
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

void Draw(SDL_Renderer* r, SDL_Texture* picture) {
    SDL_SetRenderDrawColor(r, 24, 20, 38, 255);
    SDL_RenderClear(r);
    const SDL_Color c{255, 255, 255, 255};
    const SDL_Vertex v[4] = {{{70, 280}, c, {0, 0}}, {{470, 280}, c, {1, 0}}, {{470, 680}, c, {1, 1}}, {{70, 680}, c, {0, 1}}};
    const int quad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, picture, v, 4, quad, 6);
    SDL_RenderPresent(r);
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 0;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::atol(argv[i + 1]);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bench_anchor_window: no display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_AudioDeviceID audio = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{};
        want.freq = 22050;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = Silence;
        audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (audio) SDL_PauseAudioDevice(audio, 0);
    }
    SDL_Window* window = SDL_CreateWindow("anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "bench_anchor_window: no renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* picture = MakePicture(renderer);
    Draw(renderer, picture);
    for (long frame = 0; !g_quit && (frames == 0 || frame < frames); ++frame) {
        const Uint64 start = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) g_quit = 1;
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                Draw(renderer, picture);
        }
        const double spent = double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
        if (spent < 1.0 / 60.0 - 0.001) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
    }
    if (audio) SDL_CloseAudioDevice(audio);
    if (picture) SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
