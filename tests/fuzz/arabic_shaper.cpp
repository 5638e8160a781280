// The Arabic shaper on any bytes: it never crashes, always gives valid UTF-8 (a cut
// or bad sequence becomes U+FFFD), keeps every line break, and shapes the same way twice.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/ArabicShaper.h"

namespace {

bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

size_t Lines(std::string_view s) {
    size_t n = 1;
    for (const char c : s) n += c == '\n' ? 1 : 0;
    return n;
}

// Labels and lines are short; longer text only makes each run slower, not deeper.
constexpr size_t kMaxText = 16384;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the options, the rest is the text.
    const Platform::ArabicShapeOptions options{(data[0] & 1) != 0, (data[0] & 2) != 0};
    const std::string_view text(reinterpret_cast<const char*>(data + 1), std::min(size - 1, kMaxText));
    const std::string shaped = Platform::ShapeArabic(text, options);
    FUZZ_CHECK(ValidUtf8(shaped));
    FUZZ_CHECK(Lines(shaped) == Lines(text));
    FUZZ_CHECK(Platform::ShapeArabic(text, options) == shaped);
    return 0;
}
