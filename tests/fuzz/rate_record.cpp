// The rate prompt's record reader: any bytes give a record or a reason, and a record
// written and read again is the same record, written the same way.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/JsonRecord.h"
#include "rategame/RatePersister.h"

using namespace RateGameSystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<RatePersisterData> record = ReadRateRecord(text, error);
    if (!record) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    const std::string written = Platform::JsonRecord::Write(*record);
    const std::optional<RatePersisterData> back = ReadRateRecord(written, error);
    FUZZ_CHECK(back && *back == *record);
    FUZZ_CHECK(Platform::JsonRecord::Write(*back) == written);
    return 0;
}
