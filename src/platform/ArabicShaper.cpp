/*
 * Turns UTF-8 text in logical order into shaped text in visual order. ShapeArabic cuts the input
 * at newlines and gives each line to ShapeLine, which decodes it to code points, drops marks and
 * swaps digits as the options ask, lets FriBidi shape and reorder the rest, and appends the result
 * as UTF-8. Lines share one output string, and the newlines between them are copied by
 * ShapeArabic, so FriBidi never sees one.
 */
#include "platform/ArabicShaper.h"

#include <fribidi.h>

#include <vector>

namespace Platform {

namespace {

// The gaps are deliberate: code points such as U+06DD, U+06E5 and U+06E9 are signs or small
// letters, not combining marks, and stay in the text.
bool IsDiacritic(FriBidiChar c) {
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) ||
           (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED);
}

// U+0627 takes the two-byte branch and gives D8 A7. There is no check for surrogates or values
// past U+10FFFF, as DecodeUtf8 lets none through.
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

// Our own decoder, bounds-checked: FriBidi's reads past the end of a sequence cut
// short. A byte that starts no valid sequence (cut, overlong, a surrogate, past
// U+10FFFF) becomes U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<FriBidiChar>& out) {
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        size_t need = 0;
        FriBidiChar c = 0, min = 0;
        if (b0 < 0x80) need = 0, c = b0;
        else if ((b0 & 0xE0) == 0xC0) need = 1, c = b0 & 0x1F, min = 0x80;
        else if ((b0 & 0xF0) == 0xE0) need = 2, c = b0 & 0x0F, min = 0x800;
        else if ((b0 & 0xF8) == 0xF0) need = 3, c = b0 & 0x07, min = 0x10000;
        else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // i + need is the index of the sequence's last byte, so a sequence cut off by the end of
        // the text fails before any byte is read.
        bool ok = i + need < text.size();
        for (size_t k = 1; ok && k <= need; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            ok = (b & 0xC0) == 0x80;
            c = (c << 6) | (b & 0x3F);
        }
        // The min test catches overlong forms: C0 80 decodes to 0, below 0x80. Only one byte is
        // skipped, so decoding resumes at the very next one; a cut E2 82 yields two U+FFFD.
        if (!ok || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += need + 1;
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
    // A line of nothing but dropped diacritics ends up as an empty line.
    if (kept.empty()) return;
    std::vector<FriBidiChar> visual(kept.size());
    // The direction is fixed rather than detected, so a line that begins with Latin letters is
    // still laid out from the right.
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
