// Localised text: shaping an Arabic label, a table lookup, and rasterising text that
// needs the own layout (CJK glyphs from the fallback font, a wrapped right-to-left
// paragraph) against plain SDL_ttf. Rasterising happens on a text cache miss only:
// a language change, a new label.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/ArabicShaper.h"
#include "platform/AssetStore.h"
#include "platform/HeadlessApp.h"
#include "platform/TextLayout.h"

namespace {

constexpr const char* kArabic = "لا يعرض إعلان حقيقي. شاهد حتى النهاية لتحصل على المكافأة 12.";
constexpr const char* kJapanese = "実際の広告ではありません。最後まで見ると報酬がもらえます。";
constexpr const char* kEnglish = "No real ad is shown. Watch to the end to earn the reward.";

void BM_ShapeArabicSentence(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Platform::ShapeArabic(kArabic));
}
BENCHMARK(BM_ShapeArabicSentence);

struct Fonts {
    Platform::HeadlessApp app{Platform::AppConfig{}};
    TTF_Font* main = app.Core().Assets().Font(28, false);
    TTF_Font* fallback = app.Core().Assets().FallbackFont(28, false);
};

void Raster(benchmark::State& state, const char* text, bool ownLayout, bool rightToLeft) {
    Fonts f;
    if (!f.main || (ownLayout && !f.fallback)) {
        state.SkipWithError("fonts missing");
        return;
    }
    const std::string shaped = rightToLeft ? Platform::ShapeArabic(text) : text;
    const SDL_Color white{255, 255, 255, 255};
    for (auto _ : state) {
        SDL_Surface* s = ownLayout ? Platform::TextLayout::Render(f.main, f.fallback, shaped, {480, 1, 0, rightToLeft})
                                   : TTF_RenderUTF8_Blended_Wrapped(f.main, shaped.c_str(), white, 480);
        benchmark::DoNotOptimize(s);
        SDL_FreeSurface(s);
    }
}

void BM_RasterEnglishPlain(benchmark::State& state) { Raster(state, kEnglish, false, false); }
void BM_RasterJapaneseWithFallback(benchmark::State& state) { Raster(state, kJapanese, true, false); }
void BM_RasterArabicWrappedRightToLeft(benchmark::State& state) { Raster(state, kArabic, true, true); }
BENCHMARK(BM_RasterEnglishPlain);
BENCHMARK(BM_RasterJapaneseWithFallback);
BENCHMARK(BM_RasterArabicWrappedRightToLeft);

}  // namespace
