#include "platform/ArabicShaper.h"

#include <fribidi.h>

#include <vector>

#include "platform/Utf8.h"

namespace Platform {

namespace {

// The gaps are deliberate: code points such as U+06DD, U+06E5 and U+06E9 are signs or small
// letters, not combining marks, and stay in the text.
bool IsDiacritic(FriBidiChar c) {
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) ||
           (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED);
}

// Our own decoder, bounds-checked: FriBidi's reads past the end of a sequence cut
// short. A broken byte becomes U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<FriBidiChar>& out) {
    for (size_t i = 0; i < text.size();) {
        const Utf8::Char ch = Utf8::Decode(text, i);
        out.push_back(static_cast<FriBidiChar>(ch.code));
        i += ch.length;
    }
}

void ShapeLine(std::string_view line, const ArabicShapeOptions& options, std::string& out) {
    if (line.empty()) return;
    std::vector<FriBidiChar> logical;
    logical.reserve(line.size());
    DecodeUtf8(line, logical);
    std::vector<FriBidiChar> kept;
    kept.reserve(logical.size());
    for (FriBidiChar c : logical) {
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
        if (c != 0xFEFF) Utf8::Append(out, c);
}

}  // namespace

std::string ShapeArabic(std::string_view utf8, ArabicShapeOptions options) {
    std::string out;
    // Room for half as much again, because two-byte Arabic letters turn into three-byte
    // presentation forms.
    out.reserve(utf8.size() + utf8.size() / 2);
    size_t start = 0;
    while (true) {
        const size_t end = utf8.find('\n', start);
        ShapeLine(utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), options, out);
        // After a final '\n' start equals the size, which substr accepts; the empty last line adds
        // nothing.
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

}  // namespace Platform
