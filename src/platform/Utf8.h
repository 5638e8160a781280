// The one UTF-8 reader and writer: text layout, the Arabic shaper and the type
// writer all step through text with it, so a broken byte means the same everywhere.
//
//   for (size_t i = 0; i < text.size();) {
//       const Utf8::Char ch = Utf8::Decode(text, i);
//       ... ch.code ...
//       i += ch.length;
//   }
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace Platform::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

struct Char {
    char32_t code = 0;
    size_t length = 1;  // bytes taken from the text, at least one
};

// The character that starts at text[at] (at < text.size()). A byte that starts no
// well-formed sequence (cut short, a missing continuation byte, overlong, a surrogate,
// past U+10FFFF) is U+FFFD of one byte, so the bytes after it, a '\n' too, are read
// on their own.
constexpr Char Decode(std::string_view text, size_t at) {
    const auto b0 = static_cast<unsigned char>(text[at]);
    size_t need = 0;
    char32_t c = 0, min = 0;
    if (b0 < 0x80) return {b0, 1};
    if ((b0 & 0xE0) == 0xC0) need = 1, c = b0 & 0x1F, min = 0x80;
    else if ((b0 & 0xF0) == 0xE0) need = 2, c = b0 & 0x0F, min = 0x800;
    else if ((b0 & 0xF8) == 0xF0) need = 3, c = b0 & 0x07, min = 0x10000;
    else return {kReplacement, 1};
    if (at + need >= text.size()) return {kReplacement, 1};
    for (size_t k = 1; k <= need; ++k) {
        const auto b = static_cast<unsigned char>(text[at + k]);
        if ((b & 0xC0) != 0x80) return {kReplacement, 1};
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {kReplacement, 1};
    return {c, need + 1};
}

// Appends c as UTF-8.
inline void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace Platform::Utf8
