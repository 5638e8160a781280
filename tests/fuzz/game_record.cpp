// The games in progress ("game.json"): a start on any bytes keeps only games of a
// mode we have, one per slot, each replayable as resuming does it (a fault is an
// answer, never a crash), and bytes that are no record are kept aside whole.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "FuzzPersisterStart.h"
#include "game/blocks/ResumePersister.h"
#include "game/blocks/rules/Modes.h"
#include "game/blocks/rules/MoveRecord.h"
#include "platform/Log.h"

using namespace Fernwick::Blocks;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    PersisterStart<ResumePersister> start(bytes);
    const ResumeData& kept = start.persister->Data();
    FUZZ_CHECK(kept.version == kResumeVersion);
    std::set<std::pair<int, std::string>> slots;
    for (const KeptGame& game : kept.games) {
        FUZZ_CHECK(FindMode(game.mode) != nullptr);
        FUZZ_CHECK(slots.insert({game.mode, game.day}).second);
        if (const std::optional<MoveRecord> moves = KeptMoves(game)) (void)Replay(GameDeal{game.mode, game.seed}, *moves);
    }
    return 0;
}
