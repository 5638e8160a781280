// The back key in the input stream: queued for the next frame, taken by one
// handler only, and dropped when a frame goes by with nobody taking it.
#include <gtest/gtest.h>

#include "platform/Input.h"

using Platform::Input;

TEST(BackKeyInput, APressIsTakenOnceInTheNextFrameAndThenDropped) {
    Input input;
    input.PushBack();
    EXPECT_FALSE(input.BackPending()) << "not before the frame polls it";
    input.BeginFrame();
    EXPECT_TRUE(input.BackPending());
    EXPECT_TRUE(input.TakeBack());
    EXPECT_FALSE(input.TakeBack()) << "the panel on top took it; nobody else sees it";

    // Two presses in one frame count once; a press nobody takes is gone a frame later.
    input.PushBack();
    input.PushBack();
    input.BeginFrame();
    EXPECT_TRUE(input.BackPending());
    input.BeginFrame();
    EXPECT_FALSE(input.BackPending());
    EXPECT_FALSE(input.TakeBack());
}
