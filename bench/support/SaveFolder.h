// A data folder of its own for a benchmark's game, holding the game's settings save
// from the start and removed afterwards.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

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

}  // namespace Bench
