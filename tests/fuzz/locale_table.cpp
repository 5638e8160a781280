// A locale table as the game uses it: the flat reader's pairs, each text shaped as
// Arabic labels are, and each key tried as a system language tag. Any bytes, no crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/locale/LocaleCode.h"
#include "framework/serialization/CJson.h"
#include "platform/ArabicShaper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Quillon::Serialization::CJson reader;
    for (const auto& [key, value] : reader.Deserialize(text)) {
        (void)Platform::ShapeArabic(value);
        (void)Quillon::Locale::LocaleCodeFromSystem(key);
    }
    (void)Platform::ShapeArabic(text);
    return 0;
}
