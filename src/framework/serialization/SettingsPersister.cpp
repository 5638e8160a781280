/*
 * Keeps the player's settings in one record and writes it after each change. Init loads the record
 * or, without a readable one, builds it from defaults and two older files; each setter then
 * changes a field and saves through Changed, using the serializer Init kept.
 */
#include "framework/serialization/SettingsPersister.h"


namespace Quillon::Serialization {

namespace {

struct OldLocaleRecord {
    std::string lang;
    template <class V> void Visit(V& v) { v("lang", lang); }
};

struct OldAnalyticsRecord {
    bool enabled = true;
    template <class V> void Visit(V& v) { v("enabled", enabled); }
};

}  // namespace

void SettingsPersister::Init(IDataSerializer& serializer) {
    m_serializer = &serializer;
    m_fromOldFiles = false;
    if (LoadOrRescue(serializer)) return;
    m_data = PlayerSettings{};
    // Set even when neither old file exists; it lets TakeOldSoundSwitches act once.
    m_fromOldFiles = true;
    if (const auto old = serializer.Load<OldLocaleRecord>(DataFilePath(*this, kOldLocaleFile))) m_data.lang = old->lang;
    if (const auto old = serializer.Load<OldAnalyticsRecord>(DataFilePath(*this, kOldAnalyticsFile)))
        m_data.analytics = old->enabled;
    Save(serializer);
}

void SettingsPersister::TakeOldSoundSwitches(bool sfx, bool bgm) {
    if (!m_fromOldFiles) return;
    m_fromOldFiles = false;
    m_data.sfx = sfx;
    m_data.bgm = bgm;
    Changed();
}

bool SettingsPersister::Changed() {
    // Without a serializer there is nothing to save with: the new value stays in memory and the
    // result is false.
    if (!m_serializer) return false;
    return Save(*m_serializer);
}

bool SettingsPersister::SetSfxOn(bool on) {
    m_data.sfx = on;
    return Changed();
}

bool SettingsPersister::SetBgmOn(bool on) {
    m_data.bgm = on;
    return Changed();
}

bool SettingsPersister::SetAnalyticsOn(bool on) {
    m_data.analytics = on;
    return Changed();
}

bool SettingsPersister::SetLang(std::string lang) {
    m_data.lang = std::move(lang);
    return Changed();
}

}  // namespace Quillon::Serialization
