// The daily record ("daily.json"): a start on any bytes gives a streak and bests that
// are not negative, and the day's best reads back for every mode without a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "FuzzPersisterStart.h"
#include "game/blocks/Constants.h"
#include "game/blocks/DailyPersister.h"
#include "platform/Log.h"

using namespace Fernwick::Blocks;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    PersisterStart<DailyPersister> start(bytes);
    DailyPersister* persister = start.persister;
    const DailyData& d = persister->Data();
    FUZZ_CHECK(d.streak >= 0 && d.lastDay >= -1);
    for (const DailyModeRecord& m : d.modes) FUZZ_CHECK(m.best >= 0);
    for (int mode = -1; mode <= static_cast<int>(Constants::GameName.size()); ++mode)
        FUZZ_CHECK(DailyBest(d, d.lastDay, mode) >= 0);
    return 0;
}
