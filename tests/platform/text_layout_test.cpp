// Text beyond the main font: CJK glyphs from the fallback font, right-to-left lines
// wrapped from their right end, mirrored alignment.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "platform/AssetStore.h"
#include "platform/Graphics.h"
#include "platform/HeadlessApp.h"
#include "platform/TextLayout.h"
#include "platform/World.h"

using namespace Platform;
namespace Layout = Platform::TextLayout;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        main = app.Core().Assets().Font(20, false);
        fallback = app.Core().Assets().FallbackFont(20, false);
        ASSERT_NE(main, nullptr);
        if (!fallback) GTEST_SKIP() << "no CJK font installed (scripts/setup.sh installs fonts-wqy-microhei)";
    }
    int Width(TTF_Font* f, const std::string& s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(f, s.c_str(), &w, &h);
        return w;
    }
    int InkColumn(const Image& img, bool fromLeft) {
        for (int i = 0; i < img.width; ++i) {
            const int x = fromLeft ? i : img.width - 1 - i;
            for (int y = 0; y < img.height; ++y)
                if (img.At(x, y).r > 60) return x;
        }
        return -1;
    }

    HeadlessApp app{[] {
        AppConfig c;
        c.screenSize = {200, 100};
        return c;
    }()};
    TTF_Font* main = nullptr;
    TTF_Font* fallback = nullptr;
};

}  // namespace

TEST_F(TextLayoutTest, OnlyTextTheMainFontLacksOrRightToLeftWrapsTakesTheOwnLayout) {
    EXPECT_FALSE(Layout::Needed(main, "Score 120", 0, false));
    EXPECT_FALSE(Layout::Needed(main, "ру\u0301сский español", 0, false));
    EXPECT_FALSE(Layout::Needed(main, "\uFEFB\uFEE1", 0, true));  // presentation forms are in DejaVu Sans
    EXPECT_TRUE(Layout::Needed(main, "\uFEFB\uFEE1", 100, true));
    EXPECT_TRUE(Layout::Needed(main, "日本語", 0, false));
    EXPECT_TRUE(Layout::Needed(main, "中文", 0, false));
}

TEST_F(TextLayoutTest, MissingGlyphsComeFromTheFallbackRunByRun) {
    // "Go " in DejaVu Sans, then the kana and kanji in the fallback: the line is as
    // wide as the two runs, not as wide as DejaVu's missing-glyph boxes.
    SDL_Surface* mixed = Layout::Render(main, fallback, "Go 日本語", {});
    ASSERT_NE(mixed, nullptr);
    EXPECT_NEAR(mixed->w, Width(main, "Go ") + Width(fallback, "日本語"), 1);
    EXPECT_NE(Width(main, "日本語"), Width(fallback, "日本語"));
    SDL_FreeSurface(mixed);
    // Every glyph of a few table words is in the fallback.
    for (char32_t c : {U'ゲ', U'ー', U'ム', U'設', U'定', U'继', U'续', U'。'})
        EXPECT_TRUE(TTF_GlyphIsProvided32(fallback, static_cast<Uint32>(c))) << static_cast<uint32_t>(c);
}

TEST_F(TextLayoutTest, WrappedLinesBreakAtSpacesAndBetweenCjkCharacters) {
    const int wrap = Width(main, "bbb aaa") + 2;
    // Left to right: the first words first.
    EXPECT_EQ(Layout::Lines(main, fallback, "aaa bbb ccc", {wrap, 0, 0, false}),
              (std::vector<std::string>{"aaa bbb", "ccc"}));
    // Right to left, in visual order: the logical start is at the right end, so the
    // first line takes the rightmost words.
    EXPECT_EQ(Layout::Lines(main, fallback, "ccc bbb aaa", {wrap, 2, 0, true}),
              (std::vector<std::string>{"bbb aaa", "ccc"}));
    const std::vector<std::string> cjk =
        Layout::Lines(main, fallback, "日本語日本語", {Width(fallback, "日本語") + 1, 0, 0, false});
    EXPECT_EQ(cjk, (std::vector<std::string>{"日本語", "日本語"}));
    EXPECT_EQ(Layout::Lines(main, fallback, "one\ntwo", {}), (std::vector<std::string>{"one", "two"}));
}

TEST_F(TextLayoutTest, ABrokenSequenceNeverSwallowsTheNewlineAfterIt) {
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"two-byte lead cut short", "ab\xD9\ncd", {"ab\xD9", "cd"}},
        {"three-byte sequence cut short", "ab\xE3\x81\ncd", {"ab\xE3\x81", "cd"}},
        {"cut short at the very end", "ab\n\xF0\x9F", {"ab", "\xF0\x9F"}},
        {"a stray continuation byte", "\x80\n\ncd", {"\x80", "", "cd"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Layout::Lines(main, fallback, c.text, {}), c.lines) << c.name;
        EXPECT_EQ(Layout::Lines(main, fallback, c.text, {200, 0, 0, false}), c.lines) << c.name << ", wrapped";
    }
}

TEST_F(TextLayoutTest, RightToLeftLabelsMirrorTheirAlignment) {
    World& world = app.GetWorld();
    SceneObject* canvas = world.CreateObject("canvas");
    canvas->AddComponent<UiCanvas>();
    auto* scaler = canvas->AddComponent<UiScaler>();
    scaler->referenceResolution = {200, 100};
    scaler->Apply();
    SceneObject* o = world.CreateObject("label", canvas);
    o->Rect().sizeDelta = {180, 40};
    auto* t = o->AddComponent<UiText>();
    t->text = "\uFEE1\uFEFC\uFEB3";
    t->fontSize = 20;
    t->alignment = TextAnchor::MiddleLeft;
    Image img;
    app.Step();
    ASSERT_TRUE(app.Capture(img));
    EXPECT_LE(InkColumn(img, true), 14);  // left to right: at the rect's left edge (x = 10)
    t->rightToLeft = true;
    app.Step();
    ASSERT_TRUE(app.Capture(img));
    EXPECT_GE(InkColumn(img, false), 186);  // right to left: at its right edge (x = 190)
    EXPECT_GT(InkColumn(img, true), 100);
}

namespace {

// The alpha of every pixel summed: the ink a surface holds.
long long Ink(SDL_Surface* s) {
    long long total = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint8 r = 0, g = 0, b = 0, a = 0;
            const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
            SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], s->format, &r, &g, &b, &a);
            total += a;
        }
    SDL_UnlockSurface(s);
    return total;
}

}  // namespace

TEST_F(TextLayoutTest, LinesAreAsTallAsTheFontDrawsThemInEveryScript) {
    // One face per text, so SDL_ttf's own line of it is the reference: our surface may
    // not cut off any of its ink (Arabic dots and tails, the lowest row of Latin and CJK).
    struct Case {
        const char* name;
        const char* text;
        bool cjk;
        int wrap;
    } cases[] = {{"latin", "Gypsy jQuery", false, 0},
                 {"latin wrapped", "Gypsy jQuery pig", false, 90},
                 {"arabic", "\uFEE3\uFEE8\uFEEA \uFE8F\uFEE0\uFEF4\uFB58", false, 0},
                 {"arabic wrapped", "\uFEE3\uFEE8\uFEEA \uFE8F\uFEE0\uFEF4\uFB58 \uFEE3\uFEE8\uFEEA", false, 60},
                 {"cjk", "游戏结束，继续？", true, 0},
                 {"japanese wrapped", "ゲームを続けますか", true, 70}};
    for (const Case& c : cases) {
        TTF_Font* face = c.cjk ? fallback : main;
        SDL_Surface* ours = Layout::Render(face, fallback, c.text, {c.wrap, 0, 0, false});
        ASSERT_NE(ours, nullptr) << c.name;
        long long reference = 0;
        int lineHeight = 0;
        for (const std::string& line : Layout::Lines(face, fallback, c.text, {c.wrap, 0, 0, false})) {
            SDL_Surface* sdl = TTF_RenderUTF8_Blended(face, line.c_str(), SDL_Color{255, 255, 255, 255});
            ASSERT_NE(sdl, nullptr) << c.name;
            reference += Ink(sdl);
            lineHeight = std::max(lineHeight, sdl->h);
            SDL_FreeSurface(sdl);
        }
        EXPECT_GE(ours->h, lineHeight) << c.name;
        EXPECT_GE(Ink(ours), reference * 99 / 100) << c.name << ": ink cut off";
        SDL_FreeSurface(ours);
    }
}
