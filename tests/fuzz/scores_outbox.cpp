// The daily scores' outbox ("scores-outbox.json"): a start on any bytes keeps at most
// its bound of games, each of a mode we have; bytes that are no outbox are kept aside
// whole, never lost; and the outbox the game then writes (a new game added) reads
// back as the same games.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "game/blocks/rules/Daily.h"
#include "game/shell/DailyScores.h"
#include "platform/Log.h"
#include "platform/Web.h"

using namespace Fernwick::Blocks;

namespace {

// No request is made: nothing here calls Update.
constexpr const char* kUrl = "http://127.0.0.1:9";

// Whether some file in the folder other than `except` holds exactly these bytes.
bool KeptAside(const std::string& bytes, const std::string& except) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(FuzzFolder::Path(), ec))
        if (entry.path().filename() != except && FuzzFolder::ReadAll(entry.path().string()) == bytes) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = FuzzFolder::Fresh(DailyScores::kOutboxFile, bytes);
    Platform::Web web;
    size_t waiting = 0;
    {
        DailyScores scores(kUrl, FuzzFolder::Path(), &web);
        waiting = scores.Waiting();
        FUZZ_CHECK(waiting <= DailyScores::kMaxOutbox);
        // Read, or moved aside whole: never changed in place, never lost.
        if (std::filesystem::exists(path))
            FUZZ_CHECK(FuzzFolder::ReadAll(path) == bytes);
        else
            FUZZ_CHECK(KeptAside(bytes, DailyScores::kOutboxFile));
        scores.Submit(DailyDate{2027, 1, 3}, 1, R"({"v":1,"moves":[]})");
        waiting = scores.Waiting();
        FUZZ_CHECK(waiting >= 1 && waiting <= DailyScores::kMaxOutbox);
    }
    DailyScores again(kUrl, FuzzFolder::Path(), &web);
    FUZZ_CHECK(again.Waiting() == waiting);
    return 0;
}
