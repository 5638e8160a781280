// The flat string reader of the locale tables: any bytes give pairs whose keys and
// values hold no double quote, and it reads the same again on a second call.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "framework/serialization/CJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Quillon::Serialization::CJson reader;
    const auto pairs = reader.Deserialize(text);
    for (const auto& [key, value] : pairs) {
        FUZZ_CHECK(key.find('"') == std::string_view::npos);
        FUZZ_CHECK(value.find('"') == std::string_view::npos);
        FUZZ_CHECK(key.size() + value.size() <= size);
    }
    FUZZ_CHECK(reader.Deserialize(text) == pairs);
    return 0;
}
