// The rate prompt's state in "ratedata.txt": {"m_stopRateGame":false,"m_counter":0}
// for a new player. The counter changes in memory and reaches the file at the next
// GamePersisters::SaveAll().
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "framework/serialization/GamePersisters.h"
#include "framework/serialization/Persister.h"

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

// Init loads the record; a missing (or unreadable, kept aside) file is replaced by a
// fresh record, written at once. Reset does nothing.
class RatePersister : public Quillon::Serialization::Persister<RatePersister, RatePersisterData> {
public:
    using IDataSerializer = Quillon::Serialization::IDataSerializer;
    static constexpr const char* kFileName = "ratedata.txt";

    RatePersister() : Persister(kFileName, "ptd data doesnt exist, create new") {}

    void Reset(IDataSerializer&) override {}
    // Back to a new player's values, in memory.
    void FlushSaveObjects() { m_data.ResetData(); }

    bool StopRateGame() const { return m_data.m_stopRateGame; }
    void SetStopRateGame(bool stop) { m_data.m_stopRateGame = stop; }
    int RateGameCount() const { return m_data.m_counter; }
    void SetRateGameCount(int count) { m_data.m_counter = count; }

protected:
    // A count of games cannot be negative; a file that says so is wrong there.
    void OnLoaded(IDataSerializer&) override {
        if (m_data.m_counter < 0) m_data.m_counter = 0;
    }
};

}  // namespace RateGameSystem
