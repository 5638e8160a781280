// The game's save file: best score and tutorial flag per mode, the sound switches.
//
// The record lives in memory for the whole run; the setters change it there and
// the file follows at the next GamePersisters::SaveAll(). Reads and writes by game
// index are bounds-checked: the lists always hold at least one entry per mode.
#pragma once
#include <string>

#include "framework/serialization/GamePersisters.h"
#include "framework/serialization/Persister.h"
#include "framework/serialization/SettingsPersister.h"
#include "game/blocks/GameData.h"

namespace Fernwick::Blocks {

class BlocksPersister : public Quillon::Serialization::Persister<BlocksPersister, GameData> {
public:
    using IDataSerializer = Quillon::Serialization::IDataSerializer;

    BlocksPersister();

    // Sets the game index to 0, then loads or creates the save file.
    void Init(IDataSerializer& serializer) override;
    // Hands the sound switches to the settings record when it was just made from the
    // old files; from then on the save file's switches are a copy of the settings'.
    void StartPersister(Quillon::Serialization::GamePersisters& persisters) override;
    // Copies the settings' sound switches into the save file's fields, then saves.
    bool Save(IDataSerializer& serializer) override;
    // Extends both lists to one entry per mode (and to each other's length), then saves.
    void CheckGameModeData(IDataSerializer& serializer);

    // The mode being played or chosen last; not saved, 0 after Init.
    int GameIndex() const { return m_gameIndex; }
    void SetGameIndex(int index) { m_gameIndex = index; }

    // Of the current game index; 0 and true for an index that has no entry.
    int HighScore() const;
    void SetHighScore(int score);
    bool NeedTutorial() const;
    void SetNeedTutorial(bool need);

protected:
    // One entry per mode: best 0, tutorial needed.
    GameData Fresh() const override;
    void OnLoaded(IDataSerializer& serializer) override { CheckGameModeData(serializer); }
    // Another copy's save: the higher best of each mode, a tutorial done in either
    // is done, and its sound switches unless this run changed them.
    void Merge(const GameData& onDisk, const GameData& synced) override;

private:
    bool HasEntry(int index) const;

    int m_gameIndex = 0;
    const Quillon::Serialization::SettingsPersister* m_settings = nullptr;
};

}  // namespace Fernwick::Blocks
