// The player's settings record ("settings.json") as a start finds it: any bytes give
// the recorded switches, or a new player's with the bytes kept whole in a rescue copy.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "framework/serialization/GamePersisters.h"
#include "framework/serialization/SettingsPersister.h"
#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"
#include "platform/World.h"

using Quillon::Serialization::PlayerSettings;
using Quillon::Serialization::SettingsPersister;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // libFuzzer calls this once before the first input, so the empty sink drops the log lines of
    // every run.
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    return 0;
}

// The record reader's own verdict on the bytes decides which outcome the started persister must
// show: the same values, or the defaults plus a rescue copy.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = FuzzFolder::Fresh(SettingsPersister::kFileName, bytes);
    std::string error;
    const std::optional<PlayerSettings> stored = Platform::JsonRecord::Read<PlayerSettings>(bytes, error);

    // Declared before the world, so it is destroyed after it and the pointer in the services stays
    // valid throughout.
    Platform::Files files(FuzzFolder::Path());
    Platform::World world;
    world.GetServices().files = &files;
    Platform::SceneObject* root = world.CreateObject("persistence");
    auto* system = root->AddComponent<Quillon::Serialization::GamePersisters>();
    // The persister joins the tree under the system's object before InitSystem, and the checks
    // below read what that start left in it.
    SettingsPersister* persister = root->AddChild("settings")->AddComponent<SettingsPersister>();
    system->InitSystem();

    if (stored) {
        FUZZ_CHECK(persister->Lang() == stored->lang);
        FUZZ_CHECK(persister->SfxOn() == stored->sfx && persister->BgmOn() == stored->bgm);
        FUZZ_CHECK(persister->AnalyticsOn() == stored->analytics);
        FUZZ_CHECK(FuzzFolder::ReadAll(path) == bytes);  // read, never rewritten
        FUZZ_CHECK(!std::filesystem::exists(path + ".bad"));
    } else {
        FUZZ_CHECK(persister->Lang().empty() && persister->SfxOn() && persister->AnalyticsOn());
        FUZZ_CHECK(FuzzFolder::ReadAll(path + ".bad") == bytes);
        // The fresh file must match a default record byte for byte, not merely read back as equal.
        FUZZ_CHECK(FuzzFolder::ReadAll(path) == Platform::JsonRecord::Write(PlayerSettings{}));
    }
    return 0;
}
