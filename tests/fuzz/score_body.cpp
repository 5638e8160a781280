// The score server's submission bodies, straight from the bytes (no network, no
// store): any body is refused with a 4xx and a JSON answer, or read with a well-formed
// player id and a printable name; a read game replays on every mode's deal of a day
// without a crash, to the same verdict twice, and a refusal of it is a JSON answer too.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Checks.h"
#include "FuzzCheck.h"
#include "Submission.h"
#include "game/blocks/rules/Modes.h"

using namespace Fernwick::Blocks;

namespace {

// The answer a refusal gets is JSON that says the same.
void CheckAnswer(const std::string& error, const std::string& reason) {
    FUZZ_CHECK(!error.empty() && !reason.empty());
    const nlohmann::json answer = nlohmann::json::parse(Scores::RefusalBody(error, reason), nullptr, false);
    FUZZ_CHECK(answer.is_object() && answer.value("error", std::string()) == error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    Scores::Submission submission;
    if (const auto refusal = Scores::ReadSubmission(body, submission)) {
        FUZZ_CHECK(refusal->status >= 400 && refusal->status < 500);
        CheckAnswer(refusal->error, refusal->reason);
        return 0;
    }
    FUZZ_CHECK(body.size() <= Scores::kMaxBodyBytes);
    FUZZ_CHECK(Scores::IsPlayerId(submission.player));
    FUZZ_CHECK(Scores::IsPrintableName(submission.name));
    const DailyDate day{2027, 1, 3};  // the corpus' games are this day's
    for (const ModeInfo& mode : kModes) {
        const Scores::Verdict verdict = Scores::VerifySubmission(mode, day, submission);
        const Scores::Verdict again = Scores::VerifySubmission(mode, day, submission);
        FUZZ_CHECK(verdict.ok == again.ok && verdict.score == again.score && verdict.error == again.error);
        if (verdict.ok) {
            FUZZ_CHECK(verdict.score >= 0 && verdict.moves >= 0);
            if (submission.claim) FUZZ_CHECK(submission.claim->is_number_integer() && submission.claim->get<int64_t>() == verdict.score);
        } else {
            CheckAnswer(verdict.error, verdict.reason);
        }
    }
    return 0;
}
