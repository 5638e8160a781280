// The games in progress in "game.json" (ResumeRecord.h), a file of their own so the
// save file keeps its format. The game in play registers itself; every save (Home,
// the back key, a pause, quit, SIGTERM) writes it as it stands, so entering its mode
// again resumes it. A damaged file is kept aside by the serializer and the games in
// it are lost, never the best, which lives in the save file.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "framework/serialization/GamePersisters.h"
#include "framework/serialization/Persister.h"
#include "game/blocks/rules/ResumeRecord.h"

namespace Fernwick::Blocks {

class ResumePersister : public Quillon::Serialization::Persister<ResumePersister, ResumeData> {
public:
    using IDataSerializer = Quillon::Serialization::IDataSerializer;
    static constexpr const char* kFileName = "game.json";

    ResumePersister() : Persister(kFileName) {}

    // Writes the live game's slot first (kept, or forgotten when it has nothing to keep).
    bool Save(IDataSerializer& serializer) override;

    // The game kept for that mode and day (empty: a normal game), or null.
    const KeptGame* Find(int mode, const std::string& day) const { return FindKeptGame(m_data, mode, day); }
    // Forgets a slot in memory (the file follows at the next save).
    void Forget(int mode, const std::string& day) { ForgetGame(m_data, mode, day); }
    // Forgets the mode's daily games of any day but `day`: they resume only on their day.
    void ForgetOtherDays(int mode, const std::string& day);

    // The game in play (owner: its controller) of a slot; `state` gives it as it
    // stands, or none when there is nothing to keep (an ended or empty game). Saves
    // fold it in; clearing (another owner's: nothing) folds nothing, as every way
    // out of a game saves first.
    void SetLiveGame(const void* owner, int mode, std::string day, std::function<std::optional<KeptGame>()> state);
    void ClearLiveGame(const void* owner);
    // Folds the live game into the record now.
    void TakeLiveGame();

protected:
    void OnLoaded(IDataSerializer&) override;

private:
    const void* m_liveOwner = nullptr;
    int m_liveMode = -1;
    std::string m_liveDay;
    std::function<std::optional<KeptGame>()> m_liveState;
};

}  // namespace Fernwick::Blocks
