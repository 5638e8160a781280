// The code points of UTF-8 text (a broken byte is U+FFFD), for checking shaped text
// and glyph coverage.
#pragma once
#include <string>
#include <vector>

#include "platform/Utf8.h"

namespace TestSupport {

inline std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const Platform::Utf8::Char ch = Platform::Utf8::Decode(s, i);
        out.push_back(ch.code);
        i += ch.length;
    }
    return out;
}

}  // namespace TestSupport
