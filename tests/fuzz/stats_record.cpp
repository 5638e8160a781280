// The statistics record ("statsdata.txt"): a start on any bytes gives an entry per
// mode with every count in range, and bytes that are no record are kept aside whole.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "FuzzPersisterStart.h"
#include "game/blocks/Constants.h"
#include "game/blocks/StatisticsPersister.h"
#include "platform/Log.h"

using namespace Fernwick::Blocks;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    PersisterStart<StatisticsPersister> start(bytes);
    StatisticsPersister* persister = start.persister;
    FUZZ_CHECK(persister->Data().modes.size() >= Constants::GameName.size());
    for (const ModeStatistics& m : persister->Data().modes) {
        FUZZ_CHECK(m.games >= 0 && m.totalScore >= 0 && m.best >= 0 && m.lines >= 0);
        FUZZ_CHECK(m.continues >= 0 && m.continues <= m.games && m.longestSeconds >= 0);
        FUZZ_CHECK(m.best <= m.totalScore && m.MeanScore() >= 0);
    }
    return 0;
}
