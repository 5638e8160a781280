// The player's language choice in its own small record file ("localedata.txt"), so
// the game save keeps its format. Written atomically when the choice changes; an
// unreadable file is kept aside as .bad and the game starts without a choice.
#pragma once
#include <string>

#include "framework/serialization/Persister.h"

namespace Quillon::Locale {

struct LocaleRecord {
    std::string lang;  // a language id, empty: no choice made
    template <class V> void Visit(V& v) { v("lang", lang); }
};

class LocalePersister : public Serialization::Persister<LocalePersister, LocaleRecord> {
public:
    using IDataSerializer = Serialization::IDataSerializer;
    static constexpr const char* kFileName = "localedata.txt";

    LocalePersister() : Persister(kFileName) {}

    // Nothing to write without a choice.
    bool Save(IDataSerializer& serializer) override;
    // Back to no choice, in memory only.
    void Reset(IDataSerializer&) override { m_data = LocaleRecord{}; }
    // The stored choice, or none; a missing file is not created.
    void Init(IDataSerializer& serializer) override;

    const std::string& Lang() const { return m_data.lang; }
    void SetLang(std::string lang) { m_data.lang = std::move(lang); }
};

}  // namespace Quillon::Locale
