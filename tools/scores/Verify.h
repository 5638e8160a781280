// Replays a submitted move record on the rules model from the day's deal: the score
// the server keeps is the one the replay makes, never one the client claims.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "game/blocks/rules/Daily.h"
#include "game/blocks/rules/Modes.h"

namespace Scores {

struct Verdict {
    bool ok = false;
    int64_t score = 0;
    int64_t moves = 0;
    std::string error;   // a short code: "illegal-move", "not-over", ...
    std::string reason;  // a sentence for the player's log
};

// The verdict on a record of one finished game of that day's deal of the mode.
Verdict VerifyDailyGame(const Fernwick::Blocks::ModeInfo& mode, const Fernwick::Blocks::DailyDate& date,
                        const nlohmann::json& record);

}  // namespace Scores
