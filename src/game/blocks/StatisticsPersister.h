// The player's statistics per mode in "statsdata.txt", a file of their own so the
// save file keeps its format. Games are added in memory as they end; the file
// follows at the next GamePersisters::SaveAll() (the game end, leaving a game, quit).
#pragma once
#include <string>

#include "framework/serialization/GamePersisters.h"
#include "framework/serialization/IPersister.h"
#include "game/blocks/StatisticsData.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class StatisticsPersister : public Platform::Component<StatisticsPersister>,
                            public Quillon::Serialization::IPersisterOf<StatisticsData> {
public:
    using IDataSerializer = Quillon::Serialization::IDataSerializer;
    static constexpr const char* filename = "statsdata.txt";

    // The data folder joined with "statsdata.txt"; empty without a data folder.
    std::string GetPath() const;

    // Loads the record (values out of range brought back into it); a missing or
    // unreadable (kept aside) file is replaced by a fresh record, written at once.
    void Init(IDataSerializer& serializer) override;
    bool Save(IDataSerializer& serializer) override;
    // All statistics back to zero, written at once.
    void Reset(IDataSerializer& serializer) override;
    void StartPersister(Quillon::Serialization::GamePersisters&) override {}

    // Adds a finished game to the mode's entry; an index with no mode is logged and ignored.
    void RecordGame(int gameIndex, const GameSummary& game);
    // The mode's entry; zeros for an index with no mode.
    ModeStatistics Of(int gameIndex) const;

    const StatisticsData& Data() const { return m_data; }

private:
    // One entry per mode at least; later versions' extra entries are kept.
    void Normalise();

    StatisticsData m_data;
};

}  // namespace Fernwick::Blocks
