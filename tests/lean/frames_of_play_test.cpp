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

#include "support/AllocationCounter.h"
#include "support/PlayAllocations.h"
#include "support/EveryMode.h"
#include "support/TempFolder.h"

namespace {

constexpr int kGames = 2;  // measured after the warm-up game

class FramesOfPlay : public testing::TestWithParam<const char*> {};

TEST_P(FramesOfPlay, AllocateNothingAfterTheFirstGame) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer replaces operator new: nothing to count here";
#endif
    TestSupport::TempFolder data;
    const Bench::PlayAllocations play = Bench::CountPlayAllocations(
        {.scene = GetParam(), .seed = 21, .dataFolder = data.Path(), .games = kGames, .traceStacks = true});
    ASSERT_TRUE(play.entered);
    ASSERT_TRUE(play.warmedUp) << "the warm-up game did not end";
    ASSERT_EQ(play.games, kGames) << "the games did not end within the budget";
    EXPECT_GT(play.frames, 600u);
    EXPECT_EQ(play.total, 0u) << play.allocating << " of " << play.frames << " frames allocated, the busiest "
                              << play.busiest << " times:\n"
                              << Bench::AllocationTraceReport(30);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, FramesOfPlay, testing::ValuesIn(TestSupport::ModeScenes()),
                         [](const testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
