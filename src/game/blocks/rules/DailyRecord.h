// The daily deal's record: the best of the day per mode and the streak of days
// played in a row (any mode counts). Days are DayNumber()s of the deal played.
#pragma once
#include <cstdint>
#include <vector>

namespace Fernwick::Blocks {

struct DailyModeRecord {
    int64_t day = -1;  // the deal day of `best`; -1: never played
    int32_t best = 0;

    template <class V>
    void Visit(V& v) {
        v("day", day);
        v("best", best);
    }
};

struct DailyData {
    int64_t lastDay = -1;  // the last day played; -1: never
    int32_t streak = 0;    // days in a row up to lastDay
    std::vector<DailyModeRecord> modes;  // by game index

    template <class V>
    void Visit(V& v) {
        v("lastDay", lastDay);
        v("streak", streak);
        v("modes", modes);
    }
};

// Counts a finished daily game of that deal day. The streak grows on the day after
// the last one played, restarts at 1 after a gap and stays on a day already counted;
// an older day's deal (a shared one) changes neither the streak nor any best.
// True when the score is a new best of that day.
bool RecordDailyGame(DailyData& data, int64_t day, int gameIndex, int32_t score);

// The best of that day for the mode; 0 when it was not played that day.
int32_t DailyBest(const DailyData& data, int64_t day, int gameIndex);

}  // namespace Fernwick::Blocks
