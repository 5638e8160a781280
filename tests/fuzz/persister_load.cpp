// The game's save file as a start finds it: any bytes load (bests clamped, lists one
// entry per mode and of equal length) or are kept whole in a rescue copy while a
// fresh file is made; the file on disk afterwards always reads back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "framework/serialization/GamePersisters.h"
#include "game/blocks/BlocksPersister.h"
#include "game/blocks/Constants.h"
#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"
#include "platform/World.h"

using namespace Fernwick::Blocks;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});  // a line per input is only noise
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string save = FuzzFolder::Fresh(Constants::SavedFileName, bytes);
    const std::string folder = FuzzFolder::Path();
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
        FUZZ_CHECK(FuzzFolder::ReadAll(save + ".bad") == bytes);
    }
    const std::optional<GameData> onDisk = Platform::JsonRecord::Read<GameData>(FuzzFolder::ReadAll(save), error);
    FUZZ_CHECK(onDisk && onDisk->high == d.high && onDisk->needTutorial == d.needTutorial);
    return 0;
}
