// The language record ("localedata.txt") as a start finds it: any bytes give the
// recorded choice, or no choice with the bytes kept whole in a rescue copy.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "framework/locale/LocalePersister.h"
#include "framework/serialization/GamePersisters.h"
#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"
#include "platform/World.h"

using Quillon::Locale::LocalePersister;
using Quillon::Locale::LocaleRecord;

// libFuzzer calls this once before the first input, so the empty sink drops log lines for the
// whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Fresh empties the folder first, so a .bad copy left by the previous input can't sway the
    // checks below.
    const std::string path = FuzzFolder::Fresh(LocalePersister::kFileName, bytes);
    std::string error;
    // The same bytes parsed directly, apart from the persister, decide which outcome the start
    // must show.
    const std::optional<LocaleRecord> stored = Platform::JsonRecord::Read<LocaleRecord>(bytes, error);

    // Declared before the world, so it is destroyed after it and the pointer in the services stays
    // valid throughout.
    Platform::Files files(FuzzFolder::Path());
    Platform::World world;
    world.GetServices().files = &files;
    Platform::SceneObject* root = world.CreateObject("persistence");
    auto* system = root->AddComponent<Quillon::Serialization::GamePersisters>();
    LocalePersister* persister = root->AddChild("locale")->AddComponent<LocalePersister>();
    system->InitSystem();

    if (stored) {
        FUZZ_CHECK(persister->Lang() == stored->lang);
        FUZZ_CHECK(FuzzFolder::ReadAll(path) == bytes);  // read, never rewritten
        FUZZ_CHECK(!std::filesystem::exists(path + ".bad"));
    } else {
        FUZZ_CHECK(persister->Lang().empty());
        // Compared as whole binary strings, so NUL bytes and line endings must survive too.
        FUZZ_CHECK(FuzzFolder::ReadAll(path + ".bad") == bytes);
    }
    return 0;
}
