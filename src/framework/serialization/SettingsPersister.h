// The player's switches in one record file, "settings.json": sound effects, music,
// local analytics and the language chosen in settings (empty: none chosen, the
// start language follows the system).
//
// A switch is written at once when it changes (the player expects it kept even if
// the game is killed next). On a first start with this file, the switches come from
// the files that held them before, so no player loses a setting: the language from
// "localedata.txt", analytics from "analyticsdata.txt" (both read once, left as they
// are) and the sound switches from the save file, handed over by its persister
// (TakeOldSoundSwitches).
#pragma once
#include <string>

#include "framework/serialization/Persister.h"

namespace Quillon::Serialization {

struct PlayerSettings {
    bool sfx = true;
    bool bgm = true;
    bool analytics = true;
    std::string lang;  // a language id; empty: no choice made

    template <class V> void Visit(V& v) {
        v("sfx", sfx);
        v("bgm", bgm);
        v("analytics", analytics);
        v("lang", lang);
    }
};

class SettingsPersister : public Persister<SettingsPersister, PlayerSettings> {
public:
    static constexpr const char* kFileName = "settings.json";
    // Where the language and the analytics switch were kept before this file.
    static constexpr const char* kOldLocaleFile = "localedata.txt";
    static constexpr const char* kOldAnalyticsFile = "analyticsdata.txt";

    SettingsPersister() : Persister(kFileName) {}

    // The stored switches; without the file, the old files' switches, written at once.
    void Init(IDataSerializer& serializer) override;

    bool SfxOn() const { return m_data.sfx; }
    bool BgmOn() const { return m_data.bgm; }
    bool AnalyticsOn() const { return m_data.analytics; }
    const std::string& Lang() const { return m_data.lang; }
    // Each sets the switch and writes the file; false when that write failed (logged).
    bool SetSfxOn(bool on);
    bool SetBgmOn(bool on);
    bool SetAnalyticsOn(bool on);
    bool SetLang(std::string lang);

    // The sound switches of the save file that held them before this record; taken
    // (and written) only on the start that made this record from the old files.
    void TakeOldSoundSwitches(bool sfx, bool bgm);

private:
    bool Changed();

    IDataSerializer* m_serializer = nullptr;
    bool m_fromOldFiles = false;  // made at this start: the sound switches are still to come
};

}  // namespace Quillon::Serialization
