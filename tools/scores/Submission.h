// A daily game submitted to the server, from its body's bytes to the score the server
// keeps: the checks on the body (before anything is replayed), then the replay on the
// day's deal. Apart from the network, the limits and the store, so the same code is
// called straight on bytes (the fuzz target) as from a request.
//
//   Submission s;
//   if (auto refusal = ReadSubmission(body, s)) answer *refusal
//   ... the player's rate limit ...
//   Verdict v = VerifySubmission(mode, date, s);   // v.ok: v.score is the one to keep
#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "Verify.h"

namespace Scores {

inline constexpr size_t kMaxBodyBytes = 256 * 1024;  // a long game's record is a few tens of KiB
inline constexpr int kMaxJsonDepth = 16;

// Why a request is turned away: its status (4xx), a short code and a sentence.
struct Refusal {
    int status = 400;
    std::string error;
    std::string reason;
};

struct Submission {
    std::string player;
    std::string name;
    nlohmann::json moves;                // the move record, as sent
    std::optional<nlohmann::json> claim;  // the "score" the client says it made
};

// The body checked and read: at most kMaxBodyBytes, nested at most kMaxJsonDepth (a
// scan before any parse), a JSON object with a player id, a printable name and a
// move record. The refusal when it is not.
std::optional<Refusal> ReadSubmission(std::string_view body, Submission& out);
// The game replayed on that day's deal of the mode; a claimed score must be the one
// the replay makes ("score-mismatch").
Verdict VerifySubmission(const Fernwick::Blocks::ModeInfo& mode, const Fernwick::Blocks::DailyDate& date,
                         const Submission& submission);
// The answer's body for a refusal: {"error","reason"}, whatever bytes the reason quotes.
std::string RefusalBody(const std::string& error, const std::string& reason);

}  // namespace Scores
