#include "game/blocks/StatisticsPersister.h"

#include "game/blocks/Constants.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace Fernwick::Blocks {

using Platform::Log;

std::string StatisticsPersister::GetPath() const {
    const Platform::Files* files = Object() ? GetWorld().GetServices().files : nullptr;
    return files ? files->PathOf(filename) : std::string();
}

void StatisticsPersister::Init(IDataSerializer& serializer) {
    if (std::optional<StatisticsData> loaded = serializer.Load<StatisticsData>(GetPath())) {
        m_data = std::move(*loaded);
        Normalise();
        return;
    }
    Log::Info("statistics data doesnt exist, create new");
    Reset(serializer);
}

bool StatisticsPersister::Save(IDataSerializer& serializer) { return serializer.Save(m_data, GetPath()); }

void StatisticsPersister::Reset(IDataSerializer& serializer) {
    m_data = StatisticsData{};
    Normalise();
    Save(serializer);
}

void StatisticsPersister::Normalise() {
    if (m_data.modes.size() < Constants::GameName.size()) m_data.modes.resize(Constants::GameName.size());
    for (size_t i = 0; i < m_data.modes.size(); ++i)
        if (m_data.modes[i].Clamp())
            Log::Warning("statistics of game index " + std::to_string(i) + " were out of range and are corrected");
}

void StatisticsPersister::RecordGame(int gameIndex, const GameSummary& game) {
    if (gameIndex < 0 || static_cast<size_t>(gameIndex) >= m_data.modes.size()) {
        Log::Error("no statistics entry for game index " + std::to_string(gameIndex));
        return;
    }
    m_data.modes[static_cast<size_t>(gameIndex)].Add(game);
}

ModeStatistics StatisticsPersister::Of(int gameIndex) const {
    if (gameIndex < 0 || static_cast<size_t>(gameIndex) >= m_data.modes.size()) return {};
    return m_data.modes[static_cast<size_t>(gameIndex)];
}

}  // namespace Fernwick::Blocks
