/*
 * Decides whether a move record is a finished, legal game and what it scored. The record is
 * decoded, the deal is rebuilt from the date and the mode's game index, and the moves are replayed
 * on it. Each failure becomes a refused Verdict with a short code and a sentence.
 */
#include "Verify.h"

#include "game/blocks/rules/MoveRecord.h"

namespace Scores {

namespace Blocks = Fernwick::Blocks;

namespace {

// The answer's code of a replay fault: the ones a client can act on by name, the rest
// as one "illegal-move".
const char* ErrorCode(Blocks::ReplayFault fault) {
    switch (fault) {
        case Blocks::ReplayFault::Version: return "wrong-version";
        case Blocks::ReplayFault::NotOver: return "not-over";
        case Blocks::ReplayFault::SecondContinue: return "second-continue";
        case Blocks::ReplayFault::TooLong: return "too-long";
        default: return "illegal-move";
    }
}

Verdict Refused(std::string error, std::string reason) {
    Verdict v;
    v.error = std::move(error);
    v.reason = std::move(reason);
    return v;
}

}  // namespace

Verdict VerifyDailyGame(const Blocks::ModeInfo& mode, const Blocks::DailyDate& date, const nlohmann::json& record) {
    if (!record.is_object()) return Refused("bad-record", "the move record is not a JSON object");
    std::string error;
    // The decoder takes text, so the parsed record is written out as JSON again.
    const auto decoded = Blocks::DecodeMoveRecord(record.dump(), &error);
    if (!decoded) return Refused("bad-record", "the move record cannot be read: " + error);
    const Blocks::GameDeal deal{mode.gameIndex, Blocks::DailySeed(date, mode.gameIndex)};
    const Blocks::ReplayResult replay = Blocks::Replay(deal, *decoded, true);
    if (!replay.Ok()) {
        const auto& e = replay.error;
        // A negative move index means the fault belongs to no particular move, and the prefix is
        // left out.
        std::string where = e.move >= 0 ? "move " + std::to_string(e.move) + ": " : "";
        return Refused(ErrorCode(e.fault), where + e.reason);
    }
    Verdict v;
    v.ok = true;
    // The outcome is read only here, after the replay has been found good.
    v.score = replay.outcome->score;
    v.moves = replay.outcome->moves;
    return v;
}

}  // namespace Scores
