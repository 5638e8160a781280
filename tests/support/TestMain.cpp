// Shared main of every test program: headless SDL drivers and the build's folders,
// unless the caller already set them, so a test runs the same from ctest or by hand.
#include <gtest/gtest.h>

#include <cstdlib>

#ifndef TESSALUNE_BUILD_DIR
#error "TESSALUNE_BUILD_DIR must be defined by the build"
#endif

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("TESSALUNE_ASSETS", TESSALUNE_BUILD_DIR "/assets", 0);
    setenv("TESSALUNE_BIN", TESSALUNE_BUILD_DIR, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
