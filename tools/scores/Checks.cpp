#include "Checks.h"

#include <cstdint>

namespace Scores {

bool IsPlayerId(std::string_view id) {
    if (id.size() < kMinPlayerId || id.size() > kMaxPlayerId) return false;
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

namespace {

// Decodes one code point at text[i]; -1 when the bytes there are not well-formed UTF-8.
int32_t NextCodePoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return uint8_t(text[k]); };
    const uint8_t b0 = byte(i);
    int len = 0;
    int32_t cp = 0;
    int32_t least = 0;
    if (b0 < 0x80) return int32_t(text[i++]);
    if ((b0 & 0xE0) == 0xC0) len = 2, cp = b0 & 0x1F, least = 0x80;
    else if ((b0 & 0xF0) == 0xE0) len = 3, cp = b0 & 0x0F, least = 0x800;
    else if ((b0 & 0xF8) == 0xF0) len = 4, cp = b0 & 0x07, least = 0x10000;
    else return -1;
    if (i + size_t(len) > text.size()) return -1;
    for (int k = 1; k < len; ++k) {
        const uint8_t b = byte(i + size_t(k));
        if ((b & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;  // overlong, too large, surrogate
    i += size_t(len);
    return cp;
}

bool IsInvisible(int32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) ||      // C0, DEL, C1
           cp == 0xAD || cp == 0x061C ||                    // soft hyphen, Arabic letter mark
           (cp >= 0x200B && cp <= 0x200F) ||                // zero widths, LRM, RLM
           (cp >= 0x2028 && cp <= 0x202E) ||                // line/paragraph separators, bidi embeddings
           (cp >= 0x2060 && cp <= 0x206F) ||                // word joiner, bidi isolates
           cp == 0xFEFF || (cp >= 0xFFF0 && cp <= 0xFFFF) ||  // BOM, specials, non-characters
           (cp >= 0xE0000 && cp <= 0xE007F);                // tags
}

}  // namespace

bool IsPrintableName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    size_t chars = 0;
    bool visible = false;
    for (size_t i = 0; i < name.size();) {
        const int32_t cp = NextCodePoint(name, i);
        if (cp < 0 || IsInvisible(cp)) return false;
        if (cp != ' ' && cp != 0xA0 && cp != 0x3000) visible = true;
        if (++chars > kMaxNameChars) return false;
    }
    return visible;
}

}  // namespace Scores
