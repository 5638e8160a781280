// The player's statistics record ("statsdata.txt"): one entry per game index.
// Plain data and the rule that adds a finished game, so tests and tools need no scene.
#pragma once
#include <cstdint>
#include <vector>

namespace Fernwick::Blocks {

// What one game added up to.
struct GameSummary {
    int64_t score = 0;
    int64_t lines = 0;      // lines (or bricks rows) cleared
    int64_t continues = 0;  // continues taken after a rewarded ad
    int64_t seconds = 0;    // time played
};

struct ModeStatistics {
    int64_t games = 0;
    int64_t totalScore = 0;
    int64_t best = 0;
    int64_t lines = 0;
    int64_t continues = 0;
    int64_t longestSeconds = 0;

    // Whole points, rounded down; 0 before the first game.
    int64_t MeanScore() const { return games > 0 ? totalScore / games : 0; }
    // Adds one game; sums stop at the largest value rather than wrap.
    void Add(const GameSummary& game);
    // Brings values a hand-edited or damaged file may hold back into range: no
    // negatives, a best no higher than the total, no more continues than games.
    // True when anything changed.
    bool Clamp();

    bool operator==(const ModeStatistics&) const = default;
    template <class V> void Visit(V& v) {
        v("games", games);
        v("totalScore", totalScore);
        v("best", best);
        v("lines", lines);
        v("continues", continues);
        v("longestSeconds", longestSeconds);
    }
};

struct StatisticsData {
    std::vector<ModeStatistics> modes;  // by game index

    template <class V> void Visit(V& v) { v("modes", modes); }
};

}  // namespace Fernwick::Blocks
