// The short result a player shares after a daily game: the game's name, the day, the
// mode, the score and the streak, and a row of coloured squares for the game's shape
// (how far the score went toward the day's best, or a plain bar before one is known).
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "game/blocks/rules/Daily.h"

namespace Fernwick::Blocks {

struct DailyResult {
    DailyDate date;
    int gameIndex = 0;
    int64_t score = 0;
    int streak = 0;
    std::optional<int> percentile;  // "better than X%" when the server answered
};

inline constexpr int kShareSquares = 10;

// "Tessalune daily 2027-01-03 · Hexa\n1234 points · 3 days in a row\n🟩🟩🟩🟨⬜..."
std::string DailyShareText(const DailyResult& result);

}  // namespace Fernwick::Blocks
