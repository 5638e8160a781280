// Pictures from outside: what passes the check decodes to its declared size; what a
// hostile or broken server sends is refused with a reason before any decode.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "platform/ImageCodec.h"
#include "support/HostilePictures.h"
#include "support/Pictures.h"

namespace {

using namespace Platform::ImageCodec;
using namespace TestSupport;

// The 1 hands the stream to IMG_Load_RW, which closes it even when loading fails. The stream reads
// straight from the string's memory without copying, so the string must outlive the call. Bytes
// that can't be decoded give a null pointer.
SurfacePtr Load(const std::string& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return SurfacePtr(IMG_Load_RW(rw, 1));
}

// A PNG with a chunk put in just before its end chunk.
std::string WithChunk(std::string png, const std::string& chunk) { return png.insert(png.size() - 12, chunk); }

TEST(ImageCodec, PngAndJpegWithinTheLimitsBecomePngOfTheSameSize) {
    // A compressed text chunk: 4 KiB of deflated zeros, megabytes once inflated.
    const std::string textBomb = PngChunk("zTXt", std::string("bomb\0\0", 6) + ZeroPng(65536, 1024, 8, 0).substr(33 + 8, 4096));
    struct Case {
        const char* what;
        std::string bytes;
        int w, h;
    };
    // 2048 x 1536 and 1536 x 2048 both pass: 3145728 pixels fit the budget whichever side is the
    // longer.
    const std::vector<Case> cases = {
        {"png", PictureBytes(12, 7, 0x3366CC, "png"), 12, 7},
        {"jpg", PictureBytes(12, 7, 0x3366CC, "jpg"), 12, 7},
        {"the largest side", ZeroPng(2048, 1536), 2048, 1536},
        {"standing", ZeroPng(1536, 2048, 8, 2), 1536, 2048},
        {"one bit", ZeroPng(700, 300, 1, 0), 700, 300},
        {"text, time and a bomb of a text chunk are never read",
         WithChunk(WithChunk(PictureBytes(5, 5, 0xFF0000), PngChunk("tEXt", std::string("k\0v", 3))), textBomb), 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Header header;
        std::string error;
        // Check reports the size from the header alone; ToPng then does the real conversion, and
        // loading its output shows that the declared size is also the decoded one.
        ASSERT_TRUE(Check(c.bytes, Limits{}, header, error)) << error;
        EXPECT_EQ(header.width, c.w);
        EXPECT_EQ(header.height, c.h);
        std::string png;
        ASSERT_TRUE(ToPng(c.bytes, png, error)) << error;
        SurfacePtr back = Load(png);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->w, c.w);
        EXPECT_EQ(back->h, c.h);
    }
}

TEST(ImageCodec, WhatAHostileServerSendsIsRefusedBeforeAnyDecode) {
    const std::string png = PictureBytes(4, 4, 0xFF0000);
    const std::string jpg = PictureBytes(16, 16, 0x00FF00, "jpg");
    std::string badSum = png;
    // The signature takes bytes 0 to 7, then come the chunk's length, type and 13 data bytes, so
    // its checksum starts at byte 29. Flipping a bit in byte 30 damages the stored sum and leaves
    // the declared size legal, so only the checksum can be the reason.
    badSum[30] = static_cast<char>(badSum[30] ^ 1);  // inside IHDR
    std::string manyChunks = png;
    // Each chunk is 19 bytes, 12 of frame and 7 of data. 5000 of them make about 95 kB, far below
    // the 8 MiB limit, so it is their number that gets refused.
    for (int i = 0; i < 5000; ++i) manyChunks = WithChunk(std::move(manyChunks), PngChunk("tIME", std::string(7, '\0')));
    // A progressive picture of a hundred scans: its one scan again and again.
    std::string manyScans = jpg;
    {
        // FF DA marks the start of a scan. The piece cut out runs from there up to the two-byte
        // end marker, and each copy goes in ahead of that marker, so the file still ends properly
        // and holds 101 scans.
        const size_t sos = jpg.find("\xFF\xDA");
        const std::string scan = jpg.substr(sos, jpg.size() - 2 - sos);
        for (int i = 0; i < 100; ++i) manyScans.insert(manyScans.size() - 2, scan);
    }
    struct Case {
        const char* what;
        std::string bytes;
        const char* why;  // a part of the reason
    };
    // The size cases separate the two limits: 2049 x 1 has few pixels but too long a side, while
    // 2048 x 2048 has legal sides and too many pixels.
    const std::vector<Case> cases = {
        {"nothing", "", "not a PNG or JPEG"},
        {"text", "hello, not a picture", "not a PNG or JPEG"},
        {"svg", "<svg xmlns='http://www.w3.org/2000/svg'/>", "not a PNG or JPEG"},
        {"bmp", "BM\x10\x00\x00\x00", "not a PNG or JPEG"},
        {"a PNG cut short", png.substr(0, 30), "cut short"},
        {"42 bytes: a header, then a chunk cut short", CutPng42(), "cut short"},
        {"a PNG without its end", png.substr(0, png.size() - 12), "cut short"},
        {"a JPEG start with nothing after", std::string("\xFF\xD8\xFF\xE0", 4) + "garbage", "JPEG"},
        {"a JPEG cut short", jpg.substr(0, jpg.size() - 40), "JPEG cut short"},
        {"a JPEG of 30000 x 30000", JpegDeclaring(30000, 30000), "30000 x 30000 is larger"},
        {"a one-bit PNG of 65535 x 32769", ZeroPng(65535, 32769, 1, 0), "65535 x 32769 is larger"},
        {"a PNG of 30000 x 30000", ZeroPng(30000, 30000, 8, 0), "30000 x 30000 is larger"},
        {"a PNG declaring 63000 x 589830", PngDeclaring(63000, 589830), "63000 x 589830 is larger"},
        {"one pixel too wide", ZeroPng(2049, 1), "is larger"},
        {"over the pixel budget", ZeroPng(2048, 2048), "is larger"},
        {"no size", PngDeclaring(0, 10), "no size"},
        {"a bad checksum", badSum, "checksum"},
        {"an unknown critical chunk", WithChunk(png, PngChunk("ZZZZ", "x")), "unknown critical chunk"},
        {"thousands of chunks", manyChunks, "chunks"},
        {"a hundred scans", manyScans, "scans"},
        {"picture data for fewer rows than declared", ZeroPng(64, 64, 8, 6, 10), "could not be decoded"},
        {"over 8 MiB", png + std::string(8 << 20, '\0'), "larger than 8388608 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The output starts with a known text, so a refusal that cleared or partly filled it would
        // show. Callers keep what they had when ToPng returns false.
        std::string out = "untouched", error;
        EXPECT_FALSE(ToPng(c.bytes, out, error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(out, "untouched");
        // Decode has to refuse the same bytes on its own, so neither way in accepts what the other
        // turns down.
        EXPECT_EQ(Decode(c.bytes, Limits{}, error), nullptr);
    }
}

}  // namespace
