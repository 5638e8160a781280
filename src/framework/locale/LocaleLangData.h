// One language to load, as the scene set-up lists them.
#pragma once
#include "framework/locale/LocaleCode.h"

namespace Quillon::Locale {

struct LocaleLangData {
    LocaleCode m_code = LocaleCode::en;
    bool operator==(const LocaleLangData&) const = default;
};

}  // namespace Quillon::Locale
