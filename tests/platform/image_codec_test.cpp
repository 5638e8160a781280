/*
 * Runs encoded pictures through ToPng and decodes the result again to check its size, then feeds
 * it damaged or foreign bytes, which must give an error and leave the output alone.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "platform/ImageCodec.h"
#include "support/Pictures.h"

namespace {

using Platform::ImageCodec::ToPng;

TEST(ImageCodec, PngAndJpegBecomePngOfTheSameSize) {
    for (const char* format : {"png", "jpg"}) {
        const std::string bytes = TestSupport::PictureBytes(12, 7, 0x3366CC, format);
        ASSERT_FALSE(bytes.empty()) << format;
        std::string png, error;
        ASSERT_TRUE(ToPng(bytes, png, error)) << format << ": " << error;
        EXPECT_TRUE(TestSupport::IsPng(png)) << format;
        SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
        // The 1 makes SDL_image close rw itself, so only the surface is freed below. rw reads
        // straight from png's memory, so png must stay unchanged until the load is done.
        SDL_Surface* back = IMG_Load_RW(rw, 1);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->w, 12);
        EXPECT_EQ(back->h, 7);
        SDL_FreeSurface(back);
    }
}

TEST(ImageCodec, BytesThatAreNoPictureAreRefused) {
    const std::string png = TestSupport::PictureBytes(4, 4, 0xFF0000);
    const std::vector<std::string> bad = {
        "", "hello, not a picture", "<svg xmlns='http://www.w3.org/2000/svg'/>", "BM\x10\x00\x00\x00",
        png.substr(0, 30),                        // a PNG cut short
        std::string("\xFF\xD8\xFF\xE0", 4) + "garbage",  // a JPEG start with nothing after
    };
    for (const std::string& bytes : bad) {
        // The output starts with known text to show that a refused input does not clear it or
        // leave half a picture in it.
        std::string out = "untouched", error;
        EXPECT_FALSE(ToPng(bytes, out, error)) << bytes.size();
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out, "untouched");
    }
}

}  // namespace
