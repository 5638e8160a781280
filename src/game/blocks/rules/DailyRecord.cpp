/*
 * Keeps the streak and the per-mode bests in DailyData, where a mode's slot holds one day and the
 * next day played overwrites it.
 */
#include "game/blocks/rules/DailyRecord.h"

#include <algorithm>

namespace Fernwick::Blocks {

bool RecordDailyGame(DailyData& data, int64_t day, int gameIndex, int32_t score) {
    if (gameIndex < 0 || day < 0 || day < data.lastDay) return false;
    // With lastDay 10 and streak 3, day 10 leaves 3, day 11 makes 4 and day 12 restarts at 1.
    if (data.lastDay < 0 || day > data.lastDay + 1 || data.streak < 1) {
        data.streak = 1;
    } else if (day == data.lastDay + 1) {
        ++data.streak;
    }
    data.lastDay = day;

    if (data.modes.size() <= size_t(gameIndex)) data.modes.resize(size_t(gameIndex) + 1);
    DailyModeRecord& m = data.modes[size_t(gameIndex)];
    // A day's first game claims the slot even with score 0, but that is no new best.
    if (m.day != day) {
        m = DailyModeRecord{day, std::max<int32_t>(score, 0)};
        return score > 0;
    }
    if (score <= m.best) return false;
    m.best = score;
    return true;
}

int32_t DailyBest(const DailyData& data, int64_t day, int gameIndex) {
    if (gameIndex < 0 || size_t(gameIndex) >= data.modes.size()) return 0;
    const DailyModeRecord& m = data.modes[size_t(gameIndex)];
    return m.day == day ? m.best : 0;
}

}  // namespace Fernwick::Blocks
