#include "platform/ArabicShaper.h"

#include <fribidi.h>

#include <vector>

namespace Platform {

namespace {

bool IsDiacritic(FriBidiChar c) {
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) ||
           (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED);
}

void AppendUtf8(std::string& out, FriBidiChar c) {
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

void ShapeLine(std::string_view line, const ArabicShapeOptions& options, std::string& out) {
    if (line.empty()) return;
    std::vector<FriBidiChar> logical(line.size() + 1);
    const FriBidiStrIndex n = fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, line.data(),
                                                         static_cast<FriBidiStrIndex>(line.size()), logical.data());
    std::vector<FriBidiChar> kept;
    kept.reserve(static_cast<size_t>(n));
    for (FriBidiStrIndex i = 0; i < n; ++i) {
        FriBidiChar c = logical[static_cast<size_t>(i)];
        if (options.dropDiacritics && IsDiacritic(c)) continue;
        if (options.arabicIndicDigits && c >= '0' && c <= '9') c = 0x0660 + (c - '0');
        kept.push_back(c);
    }
    if (kept.empty()) return;
    std::vector<FriBidiChar> visual(kept.size());
    FriBidiParType base = FRIBIDI_PAR_RTL;
    if (!fribidi_log2vis(kept.data(), static_cast<FriBidiStrIndex>(kept.size()), &base, visual.data(), nullptr,
                         nullptr, nullptr)) {
        visual = kept;  // out of memory: the letters at least
    }
    // A lam-alef ligature leaves a zero-width no-break space where the alef was.
    for (FriBidiChar c : visual)
        if (c != 0xFEFF) AppendUtf8(out, c);
}

}  // namespace

std::string ShapeArabic(std::string_view utf8, ArabicShapeOptions options) {
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 2);
    size_t start = 0;
    while (true) {
        const size_t end = utf8.find('\n', start);
        ShapeLine(utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), options, out);
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace Platform
