// The rate prompt's state in "ratedata.txt": {"m_stopRateGame":false,"m_counter":0}
// for a new player. The counter changes in memory and reaches the file at the next
// GamePersisters::SaveAll().
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "framework/serialization/GamePersisters.h"
#include "framework/serialization/IPersister.h"
#include "platform/SceneObject.h"

namespace RateGameSystem {

struct RatePersisterData {
    bool m_stopRateGame = false;  // answered: never ask again
    int m_counter = 0;            // AddCount calls since the prompt last showed

    void ResetData() {
        m_stopRateGame = false;
        m_counter = 0;
    }
    bool operator==(const RatePersisterData&) const = default;
    template <class V>
    void Visit(V& v) {
        v("m_stopRateGame", m_stopRateGame);
        v("m_counter", m_counter);
    }
};

// A rate record from its JSON text, or none with the reason in error. A plain
// function of the bytes, so a fuzzer can drive it.
std::optional<RatePersisterData> ReadRateRecord(std::string_view text, std::string& error);

class RatePersister : public Platform::Component<RatePersister>,
                      public Quillon::Serialization::IPersisterOf<RatePersisterData> {
public:
    using IDataSerializer = Quillon::Serialization::IDataSerializer;
    static constexpr const char* filename = "ratedata.txt";

    // The data folder joined with "ratedata.txt"; empty without a data folder.
    std::string GetPath() const;

    // Loads the record; a missing (or unreadable, kept aside) file is replaced by a
    // fresh record, written at once.
    void Init(IDataSerializer& serializer) override;
    bool Save(IDataSerializer& serializer) override;
    void Reset(IDataSerializer&) override {}
    void StartPersister(Quillon::Serialization::GamePersisters&) override {}
    // Back to a new player's values, in memory.
    void FlushSaveObjects() { m_data.ResetData(); }

    bool StopRateGame() const { return m_data.m_stopRateGame; }
    void SetStopRateGame(bool stop) { m_data.m_stopRateGame = stop; }
    int RateGameCount() const { return m_data.m_counter; }
    void SetRateGameCount(int count) { m_data.m_counter = count; }

private:
    RatePersisterData m_data;
};

}  // namespace RateGameSystem
