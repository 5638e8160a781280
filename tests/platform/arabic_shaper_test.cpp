// Arabic shaping: presentation forms, lam-alef, diacritics, digits, visual order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ArabicShaper.h"
#include "support/Utf8.h"

using TestSupport::CodePoints;

TEST(ArabicShaperTest, WordsTakeTheirPresentationFormsInVisualOrder) {
    struct Case {
        const char* name;
        std::string input;
        std::vector<char32_t> expected;  // left to right on screen
    } cases[] = {
        // lam + alef alone: the isolated ligature, no U+FEFF filler left behind.
        {"lam-alef", "\u0644\u0627", {0xFEFB}},
        // seen (initial), lam-alef (final ligature), meem (isolated): "salam".
        {"salam", "\u0633\u0644\u0627\u0645", {0xFEE1, 0xFEFC, 0xFEB3}},
        // beh initial, yeh medial, teh final: "bayt".
        {"bayt", "\u0628\u064A\u062A", {0xFE96, 0xFEF4, 0xFE91}},
        // The fatha and shadda are dropped; the letters join as without them.
        {"diacritics", "\u0628\u064E\u064A\u0651\u062A", {0xFE96, 0xFEF4, 0xFE91}},
        // Persian pe and gaf joined: pe initial, gaf final.
        {"persian", "\u067E\u06AF", {0xFB93, 0xFB58}},
        // Digits become Arabic-Indic and keep their left-to-right order.
        {"digits", "2026", {0x0662, 0x0660, 0x0662, 0x0666}},
        // A mixed line: the number stands left of the word on screen.
        {"mixed", "\u0628\u064A\u062A 12", {0x0661, 0x0662, ' ', 0xFE96, 0xFEF4, 0xFE91}},
        // Lines keep their order; each is reversed on its own.
        {"lines", "\u0628\u064A\u062A\n\u0644\u0627", {0xFE96, 0xFEF4, 0xFE91, '\n', 0xFEFB}},
    };
    for (const Case& c : cases) EXPECT_EQ(CodePoints(Platform::ShapeArabic(c.input)), c.expected) << c.name;
}

TEST(ArabicShaperTest, OptionsOffKeepDigitsAndDiacritics) {
    Platform::ArabicShapeOptions keep;
    keep.dropDiacritics = false;
    keep.arabicIndicDigits = false;
    const std::vector<char32_t> shaped = CodePoints(Platform::ShapeArabic("\u0628\u064E 7", keep));
    // A kept mark follows its letter on screen, so a left-to-right renderer puts it on it.
    EXPECT_EQ(shaped, (std::vector<char32_t>{'7', ' ', 0xFE8F, 0x064E}));
    EXPECT_EQ(Platform::ShapeArabic(""), "");
    EXPECT_EQ(Platform::ShapeArabic("\n"), "\n");
}

TEST(ArabicShaperTest, BrokenUtf8BecomesReplacementCharactersNeverAReadPastTheEnd) {
    const char32_t bad = 0xFFFD;
    const struct {
        const char* name;
        std::string input;
        std::vector<char32_t> expected;
    } cases[] = {
        {"lead byte cut off", "\xD9", {bad}},
        {"four-byte sequence cut off", "\xF0\x9F", {bad, bad}},
        {"overlong", "\xE0\x80\x80", {bad, bad, bad}},
        {"surrogate", "\xED\xA0\x80", {bad, bad, bad}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {bad, bad, bad, bad}},
        {"never a lead byte", "\xFF", {bad}},
    };
    for (const auto& c : cases) EXPECT_EQ(CodePoints(Platform::ShapeArabic(c.input)), c.expected) << c.name;
}
