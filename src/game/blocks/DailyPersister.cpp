#include "game/blocks/DailyPersister.h"

#include "platform/Log.h"

namespace Fernwick::Blocks {

void DailyPersister::OnLoaded(IDataSerializer&) {
    if (m_data.streak < 0 || m_data.lastDay < -1) {
        Platform::Log::Warning("daily : the record's streak or day is out of range; read as never played");
        m_data.streak = 0;
        m_data.lastDay = -1;
    }
    for (DailyModeRecord& mode : m_data.modes)
        if (mode.best < 0) mode.best = 0;  // a best below zero is no game's
}

}  // namespace Fernwick::Blocks
