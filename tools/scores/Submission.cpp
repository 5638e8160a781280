/*
 * Turns a request body into a Submission and then into a verdict. ReadSubmission runs the cheap
 * checks first, size and nesting before the parse and then the fields, and stops at the first that
 * fails. VerifySubmission replays the moves and compares the client's claimed score, if there is
 * one, with the result.
 */
#include "Submission.h"

#include "Checks.h"
#include "platform/JsonRecord.h"

namespace Scores {

using nlohmann::json;

std::optional<Refusal> ReadSubmission(std::string_view body, Submission& out) {
    if (body.size() > kMaxBodyBytes) return Refusal{413, "too-large", "the body is too large"};
    // Deep text is refused on a scan, before a parser recurses into it.
    if (Platform::JsonRecord::NestingDepth(body, kMaxJsonDepth) > kMaxJsonDepth)
        return Refusal{400, "bad-json", "the body nests too deep"};
    // With exceptions switched off, malformed text yields a discarded value, which the next line
    // refuses.
    json doc = json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Refusal{400, "bad-json", "the body is not a JSON object"};
    const auto player = doc.find("player");
    if (player == doc.end() || !player->is_string() || !IsPlayerId(player->get_ref<const std::string&>()))
        return Refusal{400, "bad-player", "the player id is missing or malformed"};
    const auto name = doc.find("name");
    if (name == doc.end() || !name->is_string() || !IsPrintableName(name->get_ref<const std::string&>()))
        return Refusal{400, "bad-name", "the name must be printable UTF-8 of 1 to 24 characters"};
    const auto moves = doc.find("moves");
    if (moves == doc.end()) return Refusal{400, "no-moves", "the body has no move record"};
    // Nothing is written to out before all checks have passed, so a refusal leaves it unchanged.
    out.player = player->get_ref<const std::string&>();
    out.name = name->get_ref<const std::string&>();
    out.moves = std::move(*moves);
    // Clears a claim left from an earlier use of the same object, since the score field is
    // optional.
    out.claim.reset();
    if (const auto claim = doc.find("score"); claim != doc.end()) out.claim = std::move(*claim);
    return std::nullopt;
}

Verdict VerifySubmission(const Fernwick::Blocks::ModeInfo& mode, const Fernwick::Blocks::DailyDate& date,
                         const Submission& submission) {
    // The claim is compared only after a good replay, so a replay fault keeps its own code. A
    // claim must be a JSON integer: 120.0 is a mismatch even when the score is 120.
    Verdict verdict = VerifyDailyGame(mode, date, submission.moves);
    // A client may say what it thinks it scored; a claim the replay does not make is a cheat or a fault.
    if (verdict.ok && submission.claim &&
        (!submission.claim->is_number_integer() || submission.claim->get<int64_t>() != verdict.score)) {
        verdict.ok = false;
        verdict.error = "score-mismatch";
        verdict.reason = "the claimed score is not the one the moves make";
    }
    return verdict;
}

std::string RefusalBody(const std::string& error, const std::string& reason) {
    return json{{"error", error}, {"reason", reason}}.dump();
}

}  // namespace Scores
