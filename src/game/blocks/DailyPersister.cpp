#include "game/blocks/DailyPersister.h"

#include <optional>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace Fernwick::Blocks {

std::string DailyPersister::GetPath() const {
    const Platform::Files* files = Object() ? GetWorld().GetServices().files : nullptr;
    return files ? files->PathOf(kFileName) : std::string();
}

bool DailyPersister::Save(IDataSerializer& serializer) { return serializer.Save(m_data, GetPath()); }

void DailyPersister::Reset(IDataSerializer& serializer) {
    m_data = DailyData{};
    Save(serializer);
}

void DailyPersister::Init(IDataSerializer& serializer) {
    if (std::optional<DailyData> loaded = serializer.Load<DailyData>(GetPath())) {
        m_data = std::move(*loaded);
        // Numbers no game can write are read as a fresh start rather than shown.
        if (m_data.streak < 0 || m_data.lastDay < -1) {
            Platform::Log::Warning("daily : the record's streak or day is out of range; read as never played");
            m_data.streak = 0;
            m_data.lastDay = -1;
        }
        for (DailyModeRecord& mode : m_data.modes)
            if (mode.best < 0) mode.best = 0;  // a best below zero is no game's
        return;
    }
    Reset(serializer);
}

}  // namespace Fernwick::Blocks
