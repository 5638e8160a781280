// The asset store: pictures from the sprites folder, decoded bytes, text assets.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/AssetStore.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using namespace Platform;

namespace {

// Writes a w x h PNG whose pixel (x, y) is (x * 10, y * 10, 77, 255).
void WritePng(const std::string& path, int w, int h) {
    // RGBA32 means the bytes lie in memory as red, green, blue, alpha on any machine, so p[0] is
    // red whatever the byte order.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are pitch bytes apart, which may be more than w * 4, so the offset must not be
            // worked out from the width.
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            // The value wraps above x = 25. Tests that read pixels back stay below that; the
            // 40-pixel picture is never read.
            p[0] = static_cast<uint8_t>(x * 10);
            p[1] = static_cast<uint8_t>(y * 10);
            p[2] = 77;
            p[3] = 255;
        }
    // A failed ASSERT returns from this function only, which is why it has to return void; the
    // calling test goes on.
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

// Asking for the pixels decodes them if needed, so check NeedsDecode before calling this. The
// picture must be decodable, x and y count decoded pixels and are not range-checked, and the
// pointer is good only until the pixels are released.
const uint8_t* PixelOf(const Sprite& sprite, int x, int y) {
    const SDL_Surface* s = sprite.asset->Pixels();
    return static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

TEST(AssetStore, LoadsPicturesByNameAsRgbaPixelsOnceEach) {
    TestSupport::TempFolder root;
    std::filesystem::create_directories(root / "sprites");
    WritePng(root / "sprites/cell.png", 6, 4);
    AssetStore store(root.Path());
    SpritePtr cell = store.GetSprite("cell");
    ASSERT_TRUE(cell && cell->asset);
    EXPECT_EQ(cell->name, "cell");
    // The size is known at once; the pixels wait until someone needs them.
    EXPECT_EQ(cell->width, 6);
    EXPECT_EQ(cell->height, 4);
    EXPECT_TRUE(cell->asset->NeedsDecode());
    // Pixel (5, 3) is the last corner of the 6 x 4 picture: red 5 * 10 = 50, green 3 * 10 = 30.
    const uint8_t* p = PixelOf(*cell, 5, 3);
    EXPECT_EQ(p[0], 50);
    EXPECT_EQ(p[1], 30);
    EXPECT_EQ(p[2], 77);
    EXPECT_EQ(p[3], 255);
    EXPECT_FALSE(cell->asset->NeedsDecode());
    EXPECT_EQ(store.GetSprite("cell"), cell);  // shared, not loaded again
    // Released pixels come back on demand.
    cell->asset->ReleasePixels();
    EXPECT_TRUE(cell->asset->NeedsDecode());
    EXPECT_EQ(PixelOf(*cell, 2, 1)[0], 20);
}

TEST(AssetStore, PicturesDecodeAtTheScaleTheWindowNeedsAndKeepTheirFileSize) {
    // 540 / 1080 and 960 / 1920 both give 0.5, so width and height agree on the scale.
    EXPECT_FLOAT_EQ(AssetStore::PictureScaleFor({540, 960}), 0.5f);
    EXPECT_FLOAT_EQ(AssetStore::PictureScaleFor({1080, 1920}), 1.0f);
    TestSupport::TempFolder root;
    std::filesystem::create_directories(root / "sprites");
    WritePng(root / "sprites/board.png", 20, 10);
    WritePng(root / "sprites/later.png", 20, 10);
    AssetStore store(root.Path());
    // The scale counts when pixels are decoded, so it is set before anything asks for them.
    store.SetPictureScale(0.5f);
    SpritePtr board = store.GetSprite("board");
    EXPECT_EQ(board->width, 20);  // layout sees the file's size
    ASSERT_NE(board->asset->Pixels(), nullptr);
    // 20 x 10 at 0.5 becomes 10 x 5, while the sprite itself still reports 20 x 10.
    EXPECT_EQ(board->asset->Pixels()->w, 10);
    EXPECT_EQ(board->asset->Pixels()->h, 5);
    // The batch decoder scales the same way; above 1 is clamped to the file.
    store.SetPictureScale(4.0f);
    // A second picture is needed, because board already holds pixels decoded at 0.5. A scale of 4
    // must leave this one 20 wide, not 80.
    SpritePtr later = store.GetSprite("later");
    AssetStore::Decode({later->asset.get()});
    EXPECT_EQ(later->asset->Pixels()->w, 20);
}

TEST(AssetStore, DecodesManyPicturesTogetherEachIntoItsOwnPixels) {
    TestSupport::TempFolder root;
    std::filesystem::create_directories(root / "sprites");
    AssetStore store(root.Path());
    std::vector<SpritePtr> sprites;
    std::vector<const SpriteAsset*> assets;
    // Each picture has its own width, 1 to 24, so pixels that ended up in the wrong asset show up
    // as a wrong width.
    for (int i = 1; i <= 24; ++i) {
        std::string name = "p";  // (built up: GCC 12 warns falsely on "p" + to_string)
        name += std::to_string(i);
        WritePng(root / ("sprites/" + name + ".png"), i, 3);
        sprites.push_back(store.GetSprite(name));
        assets.push_back(sprites.back()->asset.get());
        assets.push_back(sprites.back()->asset.get());  // twice: decoded once
    }
    // A null entry in the batch must be skipped.
    assets.push_back(nullptr);
    AssetStore::Decode(assets);
    for (int i = 1; i <= 24; ++i) {
        SCOPED_TRACE(i);
        const Sprite& s = *sprites[static_cast<size_t>(i - 1)];
        ASSERT_FALSE(s.asset->NeedsDecode());
        ASSERT_NE(s.asset->Pixels(), nullptr);
        EXPECT_EQ(s.asset->Pixels()->w, i);
        // Reads the last column of the last row. The largest value is 23 * 10 = 230, which still
        // fits in a byte.
        EXPECT_EQ(PixelOf(s, i - 1, 2)[0], (i - 1) * 10);
    }
}

TEST(AssetStore, BadPicturesBecomeSpritesWithoutPixelsAndAreReportedOnce) {
    TestSupport::TempFolder root;
    std::filesystem::create_directories(root / "sprites");
    TestSupport::WriteText(root / "sprites/broken.png", "not a png");
    AssetStore store(root.Path());
    TestSupport::LogCapture log;
    // Three ways to fail: a file that is no picture, a missing file, and a name that leads out of
    // the sprites folder.
    for (const char* name : {"broken", "absent", "../escape"}) {
        SCOPED_TRACE(name);
        SpritePtr s = store.GetSprite(name);
        // GetSprite still returns a sprite, so callers need not test for null, but they must
        // expect it to have no asset and zero size.
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->asset);
        EXPECT_EQ(s->width, 0);
        store.GetSprite(name);
    }
    // Six requests give three errors: the second request for a name stays silent.
    EXPECT_EQ(log.Errors(), 3);
}

TEST(AssetStore, APictureThatFailsToDecodeIsReportedOnceAndHasNoPixels) {
    TestSupport::TempFolder root;
    std::filesystem::create_directories(root / "sprites");
    WritePng(root / "sprites/cut.png", 40, 40);
    // A PNG's signature and header chunk take 33 bytes, so at 60 bytes the size can still be read
    // but the picture data is incomplete.
    std::filesystem::resize_file(root / "sprites/cut.png", 60);  // header whole, data cut
    AssetStore store(root.Path());
    TestSupport::LogCapture log;
    SpritePtr cut = store.GetSprite("cut");
    ASSERT_TRUE(cut && cut->asset);
    EXPECT_EQ(cut->width, 40);
    // Nothing is reported yet, because up to here only the size has been needed.
    EXPECT_EQ(log.Errors(), 0);
    AssetStore::Decode({cut->asset.get()});
    EXPECT_EQ(cut->asset->Pixels(), nullptr);
    // The second call must not try again, or the error count below would be 2.
    EXPECT_EQ(cut->asset->Pixels(), nullptr);
    // A failed decode counts as done. NeedsDecode being false therefore does not promise pixels;
    // callers still have to check for null.
    EXPECT_FALSE(cut->asset->NeedsDecode());
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.HasPart("cut.png"));
}

TEST(AssetStore, DecodesDownloadedBytesAndRefusesGarbage) {
    TestSupport::TempFolder tmp;
    WritePng(tmp / "promo.png", 3, 2);
    const std::string bytes = TestSupport::ReadText(tmp / "promo.png");
    AssetStore store(tmp.Path());
    SpritePtr promo = store.SpriteFromBytes("promo", bytes);
    ASSERT_TRUE(promo && promo->asset);
    EXPECT_EQ(promo->width, 3);
    EXPECT_EQ(PixelOf(*promo, 2, 1)[0], 20);
    EXPECT_FALSE(promo->asset->NeedsDecode());  // decoded at once: there is no file to go back to
    TestSupport::LogCapture log;
    // Unlike GetSprite, bad bytes give a null sprite, so callers must check the result.
    EXPECT_FALSE(store.SpriteFromBytes("junk", "<html>404</html>"));
    EXPECT_FALSE(store.SpriteFromBytes("empty", ""));
    EXPECT_EQ(log.Errors(), 2);
    // Every picture has its own id, so textures never mix up.
    EXPECT_NE(store.SpriteFromBytes("promo", bytes)->asset->id, promo->asset->id);
}

TEST(AssetStore, TextAssetsByNameWithOrWithoutExtension) {
    TestSupport::TempFolder root;
    std::filesystem::create_directories(root / "locale");
    TestSupport::WriteText(root / "locale/locale_en.json", R"({"play":"Play"})");
    TestSupport::WriteText(root / "notes.txt", "hello");
    TestSupport::WriteText(root / "exact", "as is");
    TestSupport::TempFolder outside;
    // The file really exists, so the last two checks fail to load it because of where it lies, not
    // because it is missing.
    TestSupport::WriteText(outside / "secret.txt", "no");
    AssetStore store(root.Path());
    // A missing text becomes an empty string here and fails the comparison, instead of reading an
    // empty optional.
    EXPECT_EQ(store.LoadText("locale/locale_en").value_or(""), R"({"play":"Play"})");
    EXPECT_EQ(store.LoadText("notes").value_or(""), "hello");
    EXPECT_EQ(store.LoadText("exact").value_or(""), "as is");
    EXPECT_FALSE(store.LoadText("locale/locale_xx"));
    EXPECT_FALSE(store.LoadText("locale"));  // a folder is not a text
    // Climbs out of the root and into the neighbouring temp folder; the next line tries the same
    // file by its absolute path.
    EXPECT_FALSE(store.LoadText("../" + std::filesystem::path(outside.Path()).filename().string() + "/secret"));
    EXPECT_FALSE(store.LoadText(outside / "secret"));
}

TEST(AssetStore, FontsOpenPerSizeAndMeasureText) {
    // The root need not exist, since fonts come from their own default folder.
    AssetStore store("/nonexistent");
    TTF_Font* regular = store.Font(20, false);
    ASSERT_NE(regular, nullptr) << "DejaVu Sans is expected in " << AssetStore::kDefaultFontFolder;
    // The flag is part of the lookup as well as the size, so the same size gives two different
    // fonts.
    EXPECT_NE(store.Font(20, true), regular);
    EXPECT_EQ(store.Font(20, false), regular);
    const Vector2 small = store.MeasureText("Tessalune", 20, false);
    const Vector2 big = store.MeasureText("Tessalune", 40, false);
    EXPECT_GT(small.x, 50);
    // Doubling the size only roughly doubles the width, because glyph widths are rounded at each
    // size; hence the loose tolerance.
    EXPECT_NEAR(big.x / small.x, 2.0f, 0.1f);
    // More sizes than stay open: the oldest close, lookups keep working.
    for (int px = 1; px <= 40; ++px) EXPECT_NE(store.Font(px, false), nullptr);
}

}  // namespace
