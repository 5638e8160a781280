#include "framework/locale/LocalePersister.h"

namespace Quillon::Locale {

// Without a choice there is nothing to keep: the start language follows the system.
bool LocalePersister::Save(IDataSerializer& serializer) {
    return m_data.lang.empty() || serializer.Save(m_data, GetPath());
}

// No choice made: nothing is written until the player picks a language.
void LocalePersister::Init(IDataSerializer& serializer) {
    if (!LoadOrRescue(serializer)) m_data = LocaleRecord{};
}

}  // namespace Quillon::Locale
