// The soak: the bot plays each mode for many games (under the sanitizers in
// CI) and the run must stay clean: no error logged, never stuck, and the heap at the
// start of the last game no larger than at the start of the first steady one.
//
// The first game (with its tutorial and every first-time allocation) is the warm-up;
// the heap is read a fixed number of frames after each restart from the end screen,
// when the new game's scene is built and settled.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "framework/generic/MathExtensions.h"
#include "platform/HeadlessApp.h"
#include "platform/Log.h"
#include "scenes/Scenes.h"
#include "support/TempFolder.h"
#include "support/EveryMode.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's allocator interface (GCC installs no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes the program holds on the heap now.
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

constexpr int kGames = 24;                      // steady games measured after the warm-up game
constexpr uint64_t kFrameBudget = 60 * 60 * 30;  // 30 minutes of game time per mode at most
constexpr uint64_t kStuckFrames = 60 * 40;      // 40 s of game time with no move at all
constexpr uint64_t kSettleFrames = 90;          // after a restart, before the heap is read
constexpr size_t kHeapSlack = 64 * 1024;        // allocator rounding, not a leak

// What the bot has done that counts as progress.
int Progress(const AppAutoplay::Stats& s) {
    return s.placements + s.gameOvers + s.continues + s.declines + s.restarts + s.rotations;
}

class Soak : public testing::TestWithParam<const char*> {};

TEST_P(Soak, ManyGamesWithNoErrorNoStuckStateAndNoHeapGrowth) {
    TestSupport::TempFolder data;
    int errors = 0;
    std::string firstError;
    const Platform::Log::Sink previous = Platform::Log::SetSink([&](Platform::LogLevel level, std::string_view line) {
        if (level != Platform::LogLevel::Error) return;
        if (errors++ == 0) firstError = line;
    });
    Quillon::MathExtensions::SetSeedSource(17);
    std::vector<size_t> heap;
    uint64_t frames = 0;
    AppAutoplay::Stats last;
    {
        Platform::AppConfig config;
        config.dataFolder = data.Path();
        config.simulatedClock = true;
        config.pointerDevices = false;
        Platform::HeadlessApp app(config);
        RegisterScenes(app.GetWorld());
        AppAutoplay::Autoplay bot(app.Core(), 17);
        app.Core().hooks.beforeFrame = [&bot](uint64_t frame) { bot.BeforeFrame(frame); };
        ASSERT_TRUE(EnterScene(app.GetWorld(), GetParam()));

        int restarts = 0, progress = 0;
        uint64_t lastProgress = 0, readAt = 0;
        while (static_cast<int>(heap.size()) < kGames && frames < kFrameBudget) {
            app.Step();
            ++frames;
            const AppAutoplay::Stats& s = bot.GetStats();
            if (Progress(s) != progress) {
                progress = Progress(s);
                lastProgress = frames;
            }
            ASSERT_LT(frames - lastProgress, kStuckFrames) << "stuck: " << bot.Summary();
            if (s.restarts != restarts) {
                restarts = s.restarts;
                readAt = frames + kSettleFrames;
            }
            if (readAt != 0 && frames == readAt) {
                heap.push_back(HeapInUse());
                readAt = 0;
            }
        }
        last = bot.GetStats();
        std::printf("%s: %llu frames, %s\n", GetParam(), static_cast<unsigned long long>(frames), bot.Summary().c_str());
    }
    Quillon::MathExtensions::ClearSeedSource();
    Platform::Log::SetSink(previous);

    EXPECT_EQ(errors, 0) << firstError;
    ASSERT_EQ(static_cast<int>(heap.size()), kGames) << "too few games in " << frames << " frames";
    EXPECT_EQ(last.missed, 0);
    std::string figures;
    for (size_t h : heap) figures += std::to_string(h) + " ";
    std::printf("%s: heap at each game's start: %s\n", GetParam(), figures.c_str());
    RecordProperty("heap_first", std::to_string(heap.front()));
    RecordProperty("heap_last", std::to_string(heap.back()));
    EXPECT_LE(heap.back(), heap.front() + kHeapSlack) << figures;
}

INSTANTIATE_TEST_SUITE_P(EveryMode, Soak, testing::ValuesIn(TestSupport::ModeScenes()),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
