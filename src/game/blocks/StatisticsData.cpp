/*
 * Adds finished games to a mode's totals and pulls loaded values back into range. Both treat
 * negative numbers as 0.
 */
#include "game/blocks/StatisticsData.h"

#include <algorithm>
#include <limits>

namespace Fernwick::Blocks {

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

int64_t NonNegative(int64_t v) { return v < 0 ? 0 : v; }

void AddTo(int64_t& sum, int64_t v) {
    v = NonNegative(v);
    // Compares before adding, because signed overflow is undefined. With sum at kMax - 5 and v at
    // 10, sum exceeds kMax - 10 and becomes kMax.
    sum = sum > kMax - v ? kMax : sum + v;
}

}  // namespace

void ModeStatistics::Add(const GameSummary& game) {
    AddTo(games, 1);
    AddTo(totalScore, game.score);
    AddTo(lines, game.lines);
    AddTo(continues, game.continues);
    best = std::max(best, NonNegative(game.score));
    longestSeconds = std::max(longestSeconds, NonNegative(game.seconds));
}

bool ModeStatistics::Clamp() {
    const ModeStatistics before = *this;
    games = NonNegative(games);
    totalScore = NonNegative(totalScore);
    lines = NonNegative(lines);
    longestSeconds = NonNegative(longestSeconds);
    // Needs totalScore already made non-negative, since clamp requires low <= high. A best of 500
    // with a total of 300 becomes 300.
    best = std::clamp(best, int64_t{0}, totalScore);
    // One continue per game at most.
    continues = std::clamp(continues, int64_t{0}, games);
    return !(before == *this);
}

}  // namespace Fernwick::Blocks
