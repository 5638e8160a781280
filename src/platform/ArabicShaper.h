// Arabic text made ready for a renderer without bidirectional support: each letter
// in its contextual presentation form (isolated, initial, medial, final; lam-alef
// ligatures; the Persian pe, che, zhe and gaf too), diacritics dropped, digits as
// Arabic-Indic digits, and every line in visual order, right to left. Built on
// GNU FriBidi.
#pragma once
#include <string>
#include <string_view>

namespace Platform {

struct ArabicShapeOptions {
    bool dropDiacritics = true;     // tashkeel
    bool arabicIndicDigits = true;  // 0-9 become U+0660-U+0669
};

// UTF-8 in, UTF-8 out; lines (split at '\n') are reordered one by one.
std::string ShapeArabic(std::string_view utf8, ArabicShapeOptions options = {});

}  // namespace Platform
