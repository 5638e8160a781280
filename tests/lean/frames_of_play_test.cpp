// Frames of play allocate nothing: the bot plays seeded games in every mode, drawn
// every frame; the first game of the scene is the warm-up, and in every frame of the
// games after it the frame's thread makes no operator new call (the bot's own
// thinking is not the game's and is left out). A failure names the stacks.
//
// A restart from the end screen builds the scene again behind the transition: those
// frames, until the new game takes input, are not play.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/Autoplay.h"
#include "framework/generic/MathExtensions.h"
#include "platform/HeadlessApp.h"
#include "scenes/Scenes.h"
#include "support/AllocationCounter.h"
#include "support/EveryMode.h"
#include "support/TempFolder.h"

namespace {

constexpr int kGames = 2;                        // measured after the warm-up game
constexpr uint64_t kFrameBudget = 60 * 60 * 20;  // 20 minutes of game time per mode at most
constexpr uint64_t kSettleFrames = 90;           // the transition and the new scene's first frames

class FramesOfPlay : public testing::TestWithParam<const char*> {};

TEST_P(FramesOfPlay, AllocateNothingAfterTheFirstGame) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer replaces operator new: nothing to count here";
#endif
    TestSupport::TempFolder data;
    const uint64_t seed = 21;
    Quillon::MathExtensions::SetSeedSource(seed);
    Platform::AppConfig config;
    config.dataFolder = data.Path();
    config.simulatedClock = true;
    config.pointerDevices = false;
    Platform::HeadlessApp app(config);
    app.drawEveryFrame = true;
    RegisterScenes(app.GetWorld());
    AppAutoplay::Autoplay bot(app.Core(), seed);
    bool tracing = false;
    uint64_t botAllocations = 0;
    app.Core().hooks.beforeFrame = [&](uint64_t frame) {
        const uint64_t before = Bench::ThreadAllocationCount();
        Bench::TraceAllocations(false);
        bot.BeforeFrame(frame);
        Bench::TraceAllocations(tracing);
        botAllocations += Bench::ThreadAllocationCount() - before;
    };
    ASSERT_TRUE(EnterScene(app.GetWorld(), GetParam()));

    uint64_t ran = 0;
    while (bot.GetStats().restarts < 1 && ran < kFrameBudget) {
        app.Step();
        ++ran;
    }
    ASSERT_EQ(bot.GetStats().restarts, 1) << "the warm-up game did not end";

    Bench::ClearAllocationTrace();
    int restarts = bot.GetStats().restarts;
    uint64_t settled = ran + kSettleFrames, frames = 0, allocating = 0, total = 0, busiest = 0;
    while (bot.GetStats().restarts < 1 + kGames && ran < kFrameBudget) {
        tracing = ran > settled;
        Bench::TraceAllocations(tracing);
        const uint64_t before = Bench::ThreadAllocationCount();
        botAllocations = 0;
        app.Step();
        Bench::TraceAllocations(false);
        const uint64_t n = Bench::ThreadAllocationCount() - before - botAllocations;
        ++ran;
        if (bot.GetStats().restarts != restarts) {
            restarts = bot.GetStats().restarts;
            settled = ran + kSettleFrames;
        }
        if (!tracing) continue;
        ++frames;
        total += n;
        allocating += n > 0;
        busiest = std::max(busiest, n);
    }
    tracing = false;
    ASSERT_EQ(bot.GetStats().restarts, 1 + kGames) << "the games did not end within the budget";
    EXPECT_GT(frames, 600u);
    EXPECT_EQ(total, 0u) << allocating << " of " << frames << " frames allocated, the busiest " << busiest << " times:\n"
                         << Bench::AllocationTraceReport(30);
    Quillon::MathExtensions::ClearSeedSource();
}

INSTANTIATE_TEST_SUITE_P(EveryMode, FramesOfPlay, testing::ValuesIn(TestSupport::ModeScenes()),
                         [](const testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
