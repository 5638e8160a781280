// The move record's text form (what a score check is sent): any bytes either fail
// to read or read to a record that writes back to text that reads the same, and
// its replay in every mode ends or names a fault without a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "game/blocks/rules/Modes.h"
#include "game/blocks/rules/MoveRecord.h"

using namespace Fernwick::Blocks;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<MoveRecord> record = DecodeMoveRecord(text);
    if (!record) return 0;
    const std::optional<MoveRecord> again = DecodeMoveRecord(EncodeMoveRecord(*record));
    FUZZ_CHECK(again.has_value() && *again == *record);
    for (const ModeInfo& mode : kModes) {
        const ReplayResult r = Replay({mode.gameIndex, 42}, *record, false);
        FUZZ_CHECK(r.Ok() != (r.error.fault != ReplayFault::None));
        if (!r.Ok()) FUZZ_CHECK(r.error.move < int(record->moves.size()) && !r.error.reason.empty());
    }
    return 0;
}
