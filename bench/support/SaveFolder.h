// A data folder of its own for a benchmark's game, holding the game's settings save
// from the start and removed afterwards, and the headless game started on it.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "platform/HeadlessApp.h"
#include "scenes/Scenes.h"

namespace Bench {

// A player who has finished every tutorial: the game starts with a full deal.
inline constexpr const char* kTutorialsDone =
    R"({"high":[0,0,0,0,0],"sfx":true,"bgm":true,"needTutorial":[false,false,false,false,false]})";
// A player who has seen no tutorial yet.
inline constexpr const char* kNewPlayer =
    R"({"high":[0,0,0,0,0],"sfx":true,"bgm":true,"needTutorial":[true,true,true,true,true]})";

struct SaveFolder {
    std::string path;
    explicit SaveFolder(const char* save) {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessalune-bench-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path = made;
        std::ofstream(path + "/blocksdata.txt") << save;
    }
    ~SaveFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
};

// A headless app on the design window and a simulated clock, its data in `data`,
// with the scenes registered and `scene` entered.
inline std::unique_ptr<Platform::HeadlessApp> StartScene(const SaveFolder& data, const char* scene) {
    Platform::AppConfig c;
    c.screenSize = {540, 960};
    c.simulatedClock = true;
    c.dataFolder = data.path;
    auto app = std::make_unique<Platform::HeadlessApp>(c);
    RegisterScenes(app->GetWorld());
    EnterScene(app->GetWorld(), scene);
    return app;
}

}  // namespace Bench
