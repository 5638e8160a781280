/*
 * Keeps the bests, tutorial flags and sound switches in one in-memory record and repairs that
 * record around loading and saving. Loading runs before the settings record is attached, so the
 * file's own switches survive until StartPersister can hand them over; after that, each save takes
 * them from the settings. Getters and setters work on the entry of the current game index.
 */
#include "game/blocks/BlocksPersister.h"

#include <algorithm>

#include "game/blocks/Constants.h"
#include "platform/Log.h"

namespace Fernwick::Blocks {

using Platform::Log;

// Merging on save is switched on so that progress written by another running copy is combined, not
// overwritten.
BlocksPersister::BlocksPersister() : Persister(Constants::SavedFileName, "data doesnt exist, create new") {
    m_mergeOnSave = true;
}

void BlocksPersister::Merge(const GameData& onDisk, const GameData& synced) {
    Log::Warning("blocks persister : the save file was changed by another program; its bests are kept");
    const size_t count = std::max(m_data.high.size(), onDisk.high.size());
    m_data.high.resize(count, 0);
    m_data.needTutorial.resize(std::max(count, m_data.needTutorial.size()), true);
    // Bests only rise: 120 here and 90 on disk stays 120, while 90 here and 120 on disk becomes
    // 120.
    for (size_t i = 0; i < onDisk.high.size(); ++i) m_data.high[i] = std::max(m_data.high[i], onDisk.high[i]);
    // True means still to show, so the AND lets a false from either side win.
    for (size_t i = 0; i < onDisk.needTutorial.size() && i < m_data.needTutorial.size(); ++i)
        m_data.needTutorial[i] = m_data.needTutorial[i] && onDisk.needTutorial[i];
    // A value equal to the last synced one was not changed here, so the disk's wins. With synced
    // true, ours true and disk false, the result is false; had ours been false, it would stay.
    if (m_data.sfx == synced.sfx) m_data.sfx = onDisk.sfx;
    if (m_data.bgm == synced.bgm) m_data.bgm = onDisk.bgm;
}

GameData BlocksPersister::Fresh() const {
    GameData fresh;
    fresh.high.assign(Constants::GameName.size(), 0);
    fresh.needTutorial.assign(Constants::GameName.size(), true);
    return fresh;
}

void BlocksPersister::Init(IDataSerializer& serializer) {
    m_gameIndex = 0;
    // Must be cleared before loading, or a save during it would overwrite the loaded switches with
    // those of an earlier settings record.
    m_settings = nullptr;
    Persister::Init(serializer);
}

void BlocksPersister::StartPersister(Quillon::Serialization::GamePersisters& persisters) {
    auto* settings = persisters.GetPersister<Quillon::Serialization::SettingsPersister>();
    if (settings) settings->TakeOldSoundSwitches(m_data.sfx, m_data.bgm);
    m_settings = settings;
}

bool BlocksPersister::Save(IDataSerializer& serializer) {
    // The file keeps its format; older versions of the game read their switches there.
    if (m_settings) {
        m_data.sfx = m_settings->SfxOn();
        m_data.bgm = m_settings->BgmOn();
    }
    return Persister::Save(serializer);
}

void BlocksPersister::CheckGameModeData(IDataSerializer& serializer) {
    // Never shorter: extra entries from a later version are written back unchanged.
    const size_t count = std::max({m_data.high.size(), m_data.needTutorial.size(), Constants::GameName.size()});
    m_data.high.resize(count, 0);
    m_data.needTutorial.resize(count, true);
    // A best below 0 cannot be scored; a file that says so is wrong there.
    for (int32_t& best : m_data.high)
        if (best < 0) {
            Log::Warning("blocks persister : a negative best score (" + std::to_string(best) + ") in the save file is read as 0");
            best = 0;
        }
    Save(serializer);
}

// SetGameIndex accepts any number, so the accessors rely on this check before indexing either
// list.
bool BlocksPersister::HasEntry(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_data.high.size() &&
           static_cast<size_t>(index) < m_data.needTutorial.size();
}

int BlocksPersister::HighScore() const { return HasEntry(m_gameIndex) ? m_data.high[m_gameIndex] : 0; }

// Stores the score as given, even a lower one; comparing with HighScore is up to the caller.
void BlocksPersister::SetHighScore(int score) {
    if (!HasEntry(m_gameIndex)) {
        Log::Error("blocks persister : no best score entry for game index " + std::to_string(m_gameIndex));
        return;
    }
    m_data.high[m_gameIndex] = score;
}

bool BlocksPersister::NeedTutorial() const { return HasEntry(m_gameIndex) ? bool(m_data.needTutorial[m_gameIndex]) : true; }

void BlocksPersister::SetNeedTutorial(bool need) {
    if (!HasEntry(m_gameIndex)) {
        Log::Error("blocks persister : no tutorial entry for game index " + std::to_string(m_gameIndex));
        return;
    }
    m_data.needTutorial[m_gameIndex] = need;
}

}  // namespace Fernwick::Blocks
