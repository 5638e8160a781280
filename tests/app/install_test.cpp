// What `cmake --install` ships is the whole game: installed into a fresh prefix and run
// from there (no asset folder of the build in sight), every scene finds each picture it
// asks for, draws, and speaks the language asked for.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

// A shell command's exit code and merged output; the command is a fixed test string.
TestSupport::ProgramRun Shell(const std::string& cmd) { return TestSupport::RunShell(cmd + " 2>&1"); }

// Distinct colours on a grid of the picture: a drawn scene has many.
int Colours(const std::string& png) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return 0;
    std::vector<uint32_t> seen;
    for (int y = 0; y < s->h; y += 8)
        for (int x = 0; x < s->w; x += 8) {
            uint32_t v = 0;
            std::memcpy(&v, static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
            if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
        }
    SDL_FreeSurface(s);
    return static_cast<int>(seen.size());
}

}  // namespace

TEST(Install, TheInstalledGameFindsEveryPictureAndSpeaksItsLanguage) {
    TestSupport::TempFolder tmp;
    const std::string prefix = tmp / "prefix";
    const auto installed = Shell("cmake --install '" TESSALUNE_BUILD_DIR "' --prefix '" + prefix + "'");
    ASSERT_EQ(installed.code, 0) << installed.out;
    const std::string game = prefix + "/bin/tessalune";
    ASSERT_TRUE(std::filesystem::exists(game));
    // Only what the game loads: no manifest, no build files.
    EXPECT_FALSE(std::filesystem::exists(prefix + "/share/tessalune/assets/manifest.md"));
    EXPECT_TRUE(std::filesystem::exists(prefix + "/share/tessalune/assets/locale/locale_de.json"));

    struct Case {
        const char* scene;
        const char* lang;
        const char* textId;  // a label the scene shows on its first frames
    };
    const Case cases[] = {{"Lobby", "de", nullptr},         {"FlowerBlocks", "de", "tutorial_drag"},
                          {"Glitter", "fr", "tutorial_drag"}, {"Hexa", "ru", "tutorial_drag"},
                          {"FlowerHexa", "jp", "tutorial_drag"}, {"BricksFall", "es", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::string dump = tmp / (std::string(c.scene) + ".json");
        const std::string shot = tmp / (std::string(c.scene) + ".png");
        const std::string args = std::string(c.scene) == "Lobby" ? "" : std::string(" --scene ") + c.scene;
        const auto r = Shell("env -u TESSALUNE_ASSETS SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + game +
                             "' --headless --frames 150 --window 360x640 --lang " + c.lang + args + " --data-dir '" +
                             tmp.Path() + "/data-" + c.scene + "' --dump-state '" + dump + "' --screenshot '" + shot + "'");
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_EQ(r.out.find("missing picture"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("could not be decoded"), std::string::npos) << r.out;
        EXPECT_GT(Colours(shot), 40);
        const auto j = nlohmann::json::parse(TestSupport::ReadText(dump));
        EXPECT_EQ(j["lang"], c.lang);
        bool found = c.textId == nullptr;
        for (const auto& t : j["texts"]) {
            EXPECT_EQ(t["text"].get<std::string>().find("??"), std::string::npos) << t.dump();
            if (c.textId && t["id"] == c.textId) found = !t["text"].get<std::string>().empty();
        }
        EXPECT_TRUE(found) << j["texts"].dump();
    }
}
