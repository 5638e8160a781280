// The daily deal's record file "daily.json": the best of the day per mode and the
// streak of days played. Apart from the save file, so a daily game never touches
// the normal best. Loaded or created at start; a damaged file is kept aside by the
// serializer and a fresh record written in its place.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "framework/serialization/GamePersisters.h"
#include "framework/serialization/Persister.h"
#include "game/blocks/rules/Daily.h"
#include "game/blocks/rules/DailyRecord.h"

namespace Fernwick::Blocks {

class DailyPersister : public Quillon::Serialization::Persister<DailyPersister, DailyData> {
public:
    using IDataSerializer = Quillon::Serialization::IDataSerializer;
    static constexpr const char* kFileName = "daily.json";

    DailyPersister() : Persister(kFileName) { m_mergeOnSave = true; }

    // A finished daily game (see RecordDailyGame); true on a new best of that day.
    bool RecordGame(int64_t day, int gameIndex, int32_t score) { return RecordDailyGame(m_data, day, gameIndex, score); }

    // The day whose deal the next games play (the lobby's choice or --daily); none
    // for a normal game. Not saved.
    void SetPlaying(std::optional<DailyDate> day) { m_playing = day; }
    const std::optional<DailyDate>& Playing() const { return m_playing; }

protected:
    // Numbers no game can write are read as a fresh start.
    void OnLoaded(IDataSerializer&) override;
    // Another copy's record: the later day of each mode (the higher best on the same
    // day), and the streak of whichever played last.
    void Merge(const DailyData& onDisk, const DailyData& synced) override;

private:
    std::optional<DailyDate> m_playing;
};

}  // namespace Fernwick::Blocks
