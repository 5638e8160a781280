// The player's language choice in its own small record file ("localedata.txt"), so
// the game save keeps its format. Written atomically when the choice changes; an
// unreadable file is kept aside as .bad and the game starts without a choice.
#pragma once
#include <string>

#include "framework/serialization/IPersister.h"
#include "platform/SceneObject.h"

namespace Quillon::Locale {

struct LocaleRecord {
    std::string lang;  // a language id, empty: no choice made
    template <class V> void Visit(V& v) { v("lang", lang); }
};

class LocalePersister : public Platform::Component<LocalePersister>,
                        public Serialization::IPersisterOf<LocaleRecord> {
public:
    using IDataSerializer = Serialization::IDataSerializer;
    static constexpr const char* kFileName = "localedata.txt";

    std::string GetPath() const;
    bool Save(IDataSerializer& serializer) override;
    void Reset(IDataSerializer& serializer) override;
    void Init(IDataSerializer& serializer) override;
    void StartPersister(Serialization::GamePersisters&) override {}

    const std::string& Lang() const { return m_data.lang; }
    void SetLang(std::string lang) { m_data.lang = std::move(lang); }

private:
    LocaleRecord m_data;
};

}  // namespace Quillon::Locale
