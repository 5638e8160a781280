/*
 * Reconciles the daily record with a copy changed on disk and repairs impossible numbers after
 * loading. The streak and its last day are treated as a pair, while each mode's record is merged
 * on its own.
 */
#include "game/blocks/DailyPersister.h"

#include "platform/Log.h"

namespace Fernwick::Blocks {

void DailyPersister::Merge(const DailyData& onDisk, const DailyData&) {
    Platform::Log::Warning("daily : the record was changed by another program; its bests are kept");
    if (onDisk.lastDay > m_data.lastDay || (onDisk.lastDay == m_data.lastDay && onDisk.streak > m_data.streak)) {
        m_data.lastDay = onDisk.lastDay;
        m_data.streak = onDisk.streak;
    }
    if (m_data.modes.size() < onDisk.modes.size()) m_data.modes.resize(onDisk.modes.size());
    for (size_t i = 0; i < onDisk.modes.size(); ++i) {
        DailyModeRecord& ours = m_data.modes[i];
        const DailyModeRecord& theirs = onDisk.modes[i];
        // A later day replaces the whole record even with a lower best: day 11 with 20 beats day
        // 10 with 300. On equal days only the higher best is taken.
        if (theirs.day > ours.day) ours = theirs;
        else if (theirs.day == ours.day && theirs.best > ours.best) ours.best = theirs.best;
    }
}

void DailyPersister::OnLoaded(IDataSerializer&) {
    // A last day of -1 is valid and means never played.
    if (m_data.streak < 0 || m_data.lastDay < -1) {
        Platform::Log::Warning("daily : the record's streak or day is out of range; read as never played");
        m_data.streak = 0;
        m_data.lastDay = -1;
    }
    for (DailyModeRecord& mode : m_data.modes)
        if (mode.best < 0) mode.best = 0;  // a best below zero is no game's
}

}  // namespace Fernwick::Blocks
