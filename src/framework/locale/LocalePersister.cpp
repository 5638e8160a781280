#include "framework/locale/LocalePersister.h"

#include "platform/Files.h"
#include "platform/World.h"

namespace Quillon::Locale {

std::string LocalePersister::GetPath() const {
    const Platform::Files* files = Object() ? GetWorld().GetServices().files : nullptr;
    return files ? files->PathOf(kFileName) : std::string();
}

// Without a choice there is nothing to keep: the start language follows the system.
bool LocalePersister::Save(IDataSerializer& serializer) {
    return m_data.lang.empty() || serializer.Save(m_data, GetPath());
}

// No choice made: nothing is written until the player picks a language.
void LocalePersister::Reset(IDataSerializer&) { m_data = LocaleRecord{}; }

void LocalePersister::Init(IDataSerializer& serializer) {
    if (std::optional<LocaleRecord> loaded = serializer.Load<LocaleRecord>(GetPath())) {
        m_data = std::move(*loaded);
        return;
    }
    m_data = LocaleRecord{};
}

}  // namespace Quillon::Locale
