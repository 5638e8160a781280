// The rate prompt's record ("ratedata.txt"): any bytes give a record or a reason, a
// record written and read again is the same, and a start on any bytes leaves a
// count that is not negative.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "FuzzPersisterStart.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"
#include "rategame/RatePersister.h"

using namespace RateGameSystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<RatePersisterData> record = ReadRateRecord(bytes, error);
    if (record) {
        const std::optional<RatePersisterData> back = ReadRateRecord(Platform::JsonRecord::Write(*record), error);
        FUZZ_CHECK(back && *back == *record);
    } else {
        FUZZ_CHECK(!error.empty());
    }

    PersisterStart<RatePersister> start(bytes);
    RatePersister* persister = start.persister;
    FUZZ_CHECK(persister->RateGameCount() >= 0);
    if (record) FUZZ_CHECK(persister->StopRateGame() == record->m_stopRateGame);
    else FUZZ_CHECK(FuzzFolder::ReadAll(start.path + ".bad") == bytes);
    return 0;
}
