/*
 * Keeps the save record in memory and moves it to and from the file through the serializer. Init
 * loads the file and repairs it in CheckGameModeData, or falls back to Reset when nothing loads;
 * both paths end in Save. The score and tutorial accessors work on the entry at m_gameIndex and
 * pass through HasEntry first.
 */
#include "game/blocks/BlocksPersister.h"

#include <algorithm>

#include "game/blocks/Constants.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace Fernwick::Blocks {

using Platform::Log;

// A component without an object, or a world without a file service, gives an empty path.
std::string BlocksPersister::GetPath() const {
    const Platform::Files* files = Object() ? GetWorld().GetServices().files : nullptr;
    return files ? files->PathOf(Constants::SavedFileName) : std::string();
}

bool BlocksPersister::Save(IDataSerializer& serializer) { return serializer.Save(m_data, GetPath()); }

void BlocksPersister::Reset(IDataSerializer& serializer) {
    m_data = GameData{};
    // Both lists grow in the same step from an empty record, so they end up equally long.
    for (size_t i = 0; i < Constants::GameName.size(); ++i) {
        m_data.high.push_back(0);
        m_data.needTutorial.push_back(true);
    }
    Save(serializer);
}

void BlocksPersister::Init(IDataSerializer& serializer) {
    m_gameIndex = 0;
    if (std::optional<GameData> loaded = serializer.Load<GameData>(GetPath())) {
        m_data = std::move(*loaded);
        CheckGameModeData(serializer);
        return;
    }
    Log::Info("data doesnt exist, create new");
    Reset(serializer);
}

void BlocksPersister::CheckGameModeData(IDataSerializer& serializer) {
    // Never shorter: extra entries from a later version are written back unchanged.
    const size_t count = std::max({m_data.high.size(), m_data.needTutorial.size(), Constants::GameName.size()});
    // With five modes, a file holding 3 scores and 7 flags gives a count of 7: four zeros are
    // added to the scores and the flags stay as they are.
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

// Both lists are tested, so one check serves the score and the tutorial accessors alike.
bool BlocksPersister::HasEntry(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_data.high.size() &&
           static_cast<size_t>(index) < m_data.needTutorial.size();
}

int BlocksPersister::HighScore() const { return HasEntry(m_gameIndex) ? m_data.high[m_gameIndex] : 0; }

// Stores the score without comparing it, so a lower value replaces a higher best; the caller
// decides whether it is a record.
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
