// The real executable, headless: it runs, renders the last frame to a PNG, and refuses
// bad options with exit code 2.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

using Result = TestSupport::ProgramRun;
using TestSupport::RunGame;

TEST(Executable, HeadlessRunWritesANonBlankScreenshotOfTheWindowSize) {
    TestSupport::TempFolder tmp;
    const std::string shot = tmp / "shot.png";
    const Result r = RunGame("--headless --frames 5 --window 360x640 --data-dir '" + tmp.Path() + "/data' --screenshot '" +
                         shot + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 360);
    EXPECT_EQ(s->h, 640);
    // Many different colours: a drawn scene, not a cleared screen.
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    uint32_t first = 0;
    int differing = 0;
    for (int y = 0; y < s->h; y += 4)
        for (int x = 0; x < s->w; x += 4) {
            uint32_t v = 0;
            std::memcpy(&v, px + y * s->pitch + x * 4, 4);
            if (x == 0 && y == 0) first = v;
            differing += v != first ? 1 : 0;
        }
    SDL_FreeSurface(s);
    EXPECT_GT(differing, 1000);
}

TEST(Executable, BadOptionsExitWith2AndShowTheUsage) {
    for (const char* args : {"--bogus", "--window huge", "--headless --scene NoSuchScene", "--headless --data-dir /dev/null"}) {
        SCOPED_TRACE(args);
        const Result r = RunGame(args);
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_FALSE(r.out.empty());
    }
    EXPECT_NE(RunGame("--bogus").out.find("Usage: tessalune"), std::string::npos);
    // Its own data folder: the user's default one may be held by another running game.
    TestSupport::TempFolder tmp;
    EXPECT_NE(RunGame("--headless --scene NoSuchScene --data-dir '" + tmp.Path() + "'").out.find("NoSuchScene"),
              std::string::npos);
}

TEST(Executable, AStartRemovesTheTemporaryFilesOfCutWrites) {
    TestSupport::TempFolder tmp;
    std::filesystem::create_directories(tmp / "data");
    TestSupport::WriteText(tmp / "data/blocksdata.txt.tmp.k1LLed", "{\"high\":[4");
    TestSupport::WriteText(tmp / "data/notes.txt", "not ours");
    const Result r = RunGame("--headless --frames 1 --data-dir '" + tmp.Path() + "/data'");
    ASSERT_EQ(r.code, 0) << r.out;
    // Only the temporary goes; what the game writes next to it may grow with new records.
    EXPECT_FALSE(std::filesystem::exists(tmp / "data/blocksdata.txt.tmp.k1LLed"));
    EXPECT_EQ(TestSupport::ReadText(tmp / "data/notes.txt"), "not ours");
    EXPECT_TRUE(std::filesystem::exists(tmp / "data/blocksdata.txt"));
}

TEST(Executable, AScreenshotThatCannotBeWrittenFails) {
    TestSupport::TempFolder tmp;
    const Result r = RunGame("--headless --frames 1 --data-dir '" + tmp.Path() + "' --screenshot /nonexistent-folder/x.png");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace
