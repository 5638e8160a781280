// The save record reader: any bytes give a record or a reason, and a record written
// and read again is the same record, written the same way.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "game/blocks/GameData.h"
#include "platform/JsonRecord.h"

using Fernwick::Blocks::GameData;
namespace JsonRecord = Platform::JsonRecord;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<GameData> record = JsonRecord::Read<GameData>(text, error);
    if (!record) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    const std::string written = JsonRecord::Write(*record);
    const std::optional<GameData> back = JsonRecord::Read<GameData>(written, error);
    FUZZ_CHECK(back);
    FUZZ_CHECK(back->high == record->high);
    FUZZ_CHECK(back->needTutorial == record->needTutorial);
    FUZZ_CHECK(back->sfx == record->sfx && back->bgm == record->bgm);
    FUZZ_CHECK(JsonRecord::Write(*back) == written);
    return 0;
}
