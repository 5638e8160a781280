// The game's save file as a start finds it: any bytes load (bests clamped, lists one
// entry per mode and of equal length) or are kept whole in a rescue copy while a
// fresh file is made; the file on disk afterwards always reads back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "framework/serialization/GamePersisters.h"
#include "game/blocks/BlocksPersister.h"
#include "game/blocks/Constants.h"
#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"
#include "platform/World.h"

using namespace Fernwick::Blocks;
namespace fs = std::filesystem;

namespace {

// One folder for the whole run, in memory when the machine has /dev/shm; kept in a
// plain buffer so that the exit handler removing it never sees a destroyed string.
char g_folder[256] = {};

const char* Folder() {
    if (g_folder[0] == '\0') {
        const std::string base = fs::exists("/dev/shm") ? std::string("/dev/shm") : fs::temp_directory_path().string();
        std::snprintf(g_folder, sizeof g_folder, "%s/tessalune-fuzz-XXXXXX", base.c_str());
        FUZZ_CHECK(::mkdtemp(g_folder));
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(g_folder, ec);
        });
    }
    return g_folder;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});  // a line per input is only noise
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string folder = Folder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
    const std::string save = folder + "/" + Constants::SavedFileName;
    {
        std::ofstream out(save, std::ios::binary);
        out << bytes;
    }
    std::string error;
    const std::optional<GameData> stored = Platform::JsonRecord::Read<GameData>(bytes, error);

    Platform::Files files(folder);
    Platform::World world;
    world.GetServices().files = &files;
    Platform::SceneObject* root = world.CreateObject("persistence");
    auto* system = root->AddComponent<Quillon::Serialization::GamePersisters>();
    BlocksPersister* persister = root->AddChild("blocks")->AddComponent<BlocksPersister>();
    system->InitSystem();

    const GameData& d = persister->Data();
    FUZZ_CHECK(d.high.size() >= Constants::GameName.size());
    FUZZ_CHECK(d.needTutorial.size() == d.high.size());
    for (int32_t best : d.high) FUZZ_CHECK(best >= 0);
    if (stored) {
        FUZZ_CHECK(!fs::exists(save + ".bad"));
        for (size_t i = 0; i < stored->high.size(); ++i) FUZZ_CHECK(d.high[i] == std::max(0, stored->high[i]));
        FUZZ_CHECK(d.sfx == stored->sfx && d.bgm == stored->bgm);
    } else {
        FUZZ_CHECK(ReadAll(save + ".bad") == bytes);
    }
    const std::optional<GameData> onDisk = Platform::JsonRecord::Read<GameData>(ReadAll(save), error);
    FUZZ_CHECK(onDisk && onDisk->high == d.high && onDisk->needTutorial == d.needTutorial);
    return 0;
}
