// The frames while the cross promotion fetches one catalogue picture from a loopback
// server, in the game's own lobby (headless, 540 x 960): a large picture a real
// catalogue might hold, and what attacks sent. Network waits between frames are not
// counted; each case runs one whole download from a fresh data folder.
//
//   start_ms        building the lobby (the download starts there)
//   frame_max_ms    the slowest frame after it, to the download's end
//   frame_mean_ms   the mean frame over the same frames
//   frames          frames the download took (a millisecond apart)
//   stored          1 when the catalogue was stored (the picture accepted)
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "crosspromo/CrossPromoBanner.h"
#include "crosspromo/CrossPromoManager.h"
#include "crosspromo/CrossPromoPersister.h"
#include "crosspromo/CrossPromoUtils.h"
#include "crosspromo/PictureJob.h"
#include "framework/core/QuillonEngine.h"
#include "platform/HeadlessApp.h"
#include "scenes/Scenes.h"
#include "support/HostilePictures.h"

namespace {

using Clock = std::chrono::steady_clock;

// A PNG of noise (it does not compress) through SDL_image.
std::string NoisePng(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    uint32_t state = 12345;
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < w * 4; ++x) row[x] = static_cast<uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
    }
    const std::string path = (std::filesystem::temp_directory_path() / "tessalune-bench-noise.png").string();
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

std::string Picture(int which) {
    switch (which) {
        case 0: return NoisePng(1400, 1400);      // 7.5 MiB, under the download cap
        case 1: return TestSupport::ZeroPng(8000, 8000);       // 244 MiB of pixels in 250 KB
        case 2: return TestSupport::ZeroPng(30000, 30000);     // 3.4 GiB of pixels in 875 KB
        default: return TestSupport::CutPng42();               // looped for ever in the frame, logging
    }
}

const char* const kNames[] = {"noise_1400x1400", "zeros_8000x8000", "zeros_30000x30000", "cut_42_bytes"};

void BM_PromoPictureFetch(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    state.SetLabel(kNames[which]);
    const std::string picture = Picture(which);
    httplib::Server server;
    const int port = server.bind_to_any_port("127.0.0.1");
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    server.Get("/promo.json", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"banners":[{"img":")" + base + R"(/img/p.png","url":""}],"popups":[]})", "application/json");
    });
    server.Get("/img/p.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(picture, "image/png"); });
    std::thread serving([&] { server.listen_after_bind(); });

    double startMs = 0, maxMs = 0, sumMs = 0;
    int frames = 0;
    bool stored = false;
    for (auto _ : state) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessalune-bench-XXXXXX").string();
        const std::string data = ::mkdtemp(pattern.data());
        {
            Platform::AppConfig c;
            c.screenSize = {540, 960};
            c.simulatedClock = true;
            c.dataFolder = data;
            Platform::HeadlessApp app(c);
            RegisterScenes(app.GetWorld(), {base + "/promo.json"});
            const Clock::time_point start = Clock::now();
            EnterScene(app.GetWorld(), "Lobby");
            startMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            maxMs = 0;
            sumMs = 0;
            frames = 0;
            auto* manager = Quillon::Core::QuillonEngine::Instance()->GetSystem<CrossPromo::CrossPromoManager>();
            for (int i = 0; i < 60000 && manager && manager->IsDownloading(); ++i) {
                const Clock::time_point t0 = Clock::now();
                app.Step(1);
                const double last = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                maxMs = std::max(maxMs, last);
                sumMs += last;
                ++frames;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            stored = manager && !manager->Persister()->StoredData().banners.empty();
        }
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    server.stop();
    serving.join();
    state.counters["start_ms"] = startMs;
    state.counters["frame_max_ms"] = maxMs;
    state.counters["frame_mean_ms"] = sumMs / std::max(frames, 1);
    state.counters["frames"] = frames;
    state.counters["stored"] = stored ? 1 : 0;
}
BENCHMARK(BM_PromoPictureFetch)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

// A start with the largest pictures allowed already cached (range: how many; the
// lobby's banner shows four and the popup one), offline.
//   start_ms      building the lobby
//   frame_max_ms  the slowest frame after it, until every banner icon shows
//   longest_ms    the larger of the two: the longest the player waits for a frame
//   shown_ms      from the start until every banner icon shows
void BM_PromoStartWithCachedPictures(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string picture = NoisePng(2048, 1536);
    double startMs = 0, maxMs = 0, shownMs = 0;
    int shown = 0;
    for (auto _ : state) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessalune-bench-XXXXXX").string();
        const std::string data = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(data + "/crosspromo");
        std::string banners;
        for (int i = 0; i < count; ++i) {
            const std::string name = std::to_string(i) + "p.png";
            std::ofstream(data + "/crosspromo/" + name, std::ios::binary) << picture;
            if (i > 0) banners += ",";
            banners += R"({"img":"http://127.0.0.1:1/)" + name + R"(","url":""})";
        }
        std::ofstream(data + "/crosspromo.txt") << R"({"banners":[)" << banners << R"(],"popups":[]})";
        {
            Platform::AppConfig c;
            c.screenSize = {540, 960};
            c.simulatedClock = true;
            c.dataFolder = data;
            Platform::HeadlessApp app(c);
            RegisterScenes(app.GetWorld(), {std::string()});
            const Clock::time_point start = Clock::now();
            EnterScene(app.GetWorld(), "Lobby");
            startMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            auto* manager = Quillon::Core::QuillonEngine::Instance()->GetSystem<CrossPromo::CrossPromoManager>();
            auto showing = [&] {
                int n = 0;
                if (manager && manager->m_banner)
                    for (const CrossPromo::BannerIcon* icon : manager->m_banner->m_icons)
                        n += icon && icon->Object()->ActiveSelf() ? 1 : 0;
                return n;
            };
            maxMs = 0;
            for (int i = 0; i < 10000 && showing() < count; ++i) {
                const Clock::time_point t0 = Clock::now();
                app.Step(1);
                maxMs = std::max(maxMs, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            shownMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            shown = showing();
        }
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    state.counters["start_ms"] = startMs;
    state.counters["frame_max_ms"] = maxMs;
    state.counters["longest_ms"] = std::max(startMs, maxMs);
    state.counters["shown_ms"] = shownMs;
    state.counters["shown"] = shown;
}
BENCHMARK(BM_PromoStartWithCachedPictures)->Arg(0)->Arg(4)->Iterations(1)->Unit(benchmark::kMillisecond);

// One cached picture of the largest size allowed read, checked and decoded: what a
// frame carries where no thread can start (the browser runs picture jobs inline, one
// a frame); natively it runs on a thread of its own.
void BM_CachedPictureJob(benchmark::State& state) {
    Platform::ImageCodec::InitDecoders();
    std::string pattern = (std::filesystem::temp_directory_path() / "tessalune-bench-XXXXXX").string();
    const std::string folder = ::mkdtemp(pattern.data());
    const std::string path = folder + "/p.png";
    std::ofstream(path, std::ios::binary) << NoisePng(2048, 1536);
    for (auto _ : state) {
        CrossPromo::PictureJob job;
        job.path = path;
        job.limits = CrossPromo::CrossPromoUtils::PictureLimits();
        job.limits.maxBytes = CrossPromo::CrossPromoUtils::kMaxCachedPictureBytes;
        job.Run();
        if (!job.pixels) state.SkipWithError(job.error.c_str());
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_CachedPictureJob)->Unit(benchmark::kMillisecond);

}  // namespace
