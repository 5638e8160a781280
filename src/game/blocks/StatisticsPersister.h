// The player's statistics per mode in "statsdata.txt", a file of their own so the
// save file keeps its format. Games are added in memory as they end; the file
// follows at the next GamePersisters::SaveAll() (the game end, leaving a game, a
// pause, quit). A game still in play is written as if it had ended there, without
// being added in memory: a run that stops mid-game has it counted once, and a run
// that goes on counts it once when it ends.
#pragma once
#include <functional>
#include <string>

#include "framework/serialization/GamePersisters.h"
#include "framework/serialization/Persister.h"
#include "game/blocks/StatisticsData.h"

namespace Fernwick::Blocks {

// Init loads the record (values out of range brought back into it); a missing or
// unreadable (kept aside) file is replaced by a fresh record, written at once. Reset
// sets all statistics back to zero, written at once.
class StatisticsPersister : public Quillon::Serialization::Persister<StatisticsPersister, StatisticsData> {
public:
    using IDataSerializer = Quillon::Serialization::IDataSerializer;
    static constexpr const char* kFileName = "statsdata.txt";

    StatisticsPersister() : Persister(kFileName, "statistics : data doesnt exist, create new") { m_mergeOnSave = true; }

    // Writes ToWrite().
    bool Save(IDataSerializer& serializer) override;

    // Adds a finished game to the mode's entry; an index with no mode is logged and ignored.
    void RecordGame(int gameIndex, const GameSummary& game);
    // Takes back a game counted when it was left, which goes on now (a resumed game):
    // its count, score, lines and continues; the best and the longest stay.
    void WithdrawGame(int gameIndex, const GameSummary& game);
    // The mode's entry; zeros for an index with no mode.
    ModeStatistics Of(int gameIndex) const;
    // The game in play (owner: its controller) and how far it got; saves include it
    // once it has points or lines. Clearing with another owner does nothing.
    void SetLiveGame(const void* owner, int gameIndex, std::function<GameSummary()> summary);
    void ClearLiveGame(const void* owner);
    // The record as Save writes it: Data() with the game in play folded in (valid
    // until the next call; kept in place so a save allocates nothing once warm).
    const StatisticsData& ToWrite() const;

protected:
    // One zero entry per mode.
    StatisticsData Fresh() const override;
    void OnLoaded(IDataSerializer&) override { Normalise(); }
    // Another copy's statistics: its counts plus what this run added since it last
    // read or wrote the file, the higher best and longest game.
    void Merge(const StatisticsData& onDisk, const StatisticsData& synced) override;

private:
    // One entry per mode at least; later versions' extra entries are kept.
    void Normalise();

    const void* m_liveOwner = nullptr;
    int m_liveIndex = 0;
    std::function<GameSummary()> m_liveSummary;
    mutable StatisticsData m_toWrite;
};

}  // namespace Fernwick::Blocks
