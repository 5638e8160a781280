// Pictures a hostile catalogue server sends, made on the spot: whole PNGs of zero
// pixels at any declared size (they deflate to about a thousandth), and the small
// damaged ones of the attack reports.
#pragma once
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/Pictures.h"

namespace TestSupport {

inline void PutBe32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// One PNG chunk: length, type, data and its checksum.
inline std::string PngChunk(const std::string& type, const std::string& data) {
    std::string out;
    PutBe32(out, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    out += body;
    PutBe32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    return out;
}

inline std::string PngHeaderChunk(uint32_t w, uint32_t h, int depth, int colour) {
    std::string ihdr;
    PutBe32(ihdr, w);
    PutBe32(ihdr, h);
    ihdr += {static_cast<char>(depth), static_cast<char>(colour), 0, 0, 0};
    return PngChunk("IHDR", ihdr);
}

inline std::string PngSignature() { return std::string("\x89PNG\r\n\x1a\n", 8); }

// A whole PNG of w x h zero pixels (every row filter 0), its data deflated in a stream
// so a picture of gigabytes never sits in memory; `rows` of data when fewer than h.
inline std::string ZeroPng(uint32_t w, uint32_t h, int depth = 8, int colour = 6, uint32_t rows = UINT32_MAX) {
    const int channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
    const uint64_t rowBytes = 1 + (uint64_t(w) * channels * depth + 7) / 8;
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<unsigned char> zeros(1 << 20, 0), out(1 << 20);
    std::string idat;
    uint64_t left = rowBytes * std::min(h, rows);
    int flush = Z_NO_FLUSH;
    do {
        const uInt take = static_cast<uInt>(std::min<uint64_t>(left, zeros.size()));
        left -= take;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = zeros.data();
        z.avail_in = take;
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            idat.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&z);
    std::string png = PngSignature() + PngHeaderChunk(w, h, depth, colour);
    for (size_t at = 0; at < idat.size(); at += 1 << 16) png += PngChunk("IDAT", idat.substr(at, 1 << 16));
    return png + PngChunk("IEND", "");
}

// 42 bytes: a good header, then a text chunk of 1000 bytes cut after its first. A
// reader that ignores short reads meets that chunk's stale header again and again.
inline std::string CutPng42() {
    std::string png = PngSignature() + PngHeaderChunk(64, 64, 8, 6);
    PutBe32(png, 1000);
    return png + "tEXt" + "x";
}

// A small PNG that declares w x h: its header, a few bytes of data and its end.
inline std::string PngDeclaring(uint32_t w, uint32_t h) {
    return PngSignature() + PngHeaderChunk(w, h, 8, 6) + PngChunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) +
           PngChunk("IEND", "");
}

// A real small JPEG whose frame header is made to declare w x h.
inline std::string JpegDeclaring(uint16_t w, uint16_t h) {
    std::string jpg = PictureBytes(16, 16, 0x808080, "jpg");
    for (size_t i = 2; i + 9 < jpg.size(); ++i) {
        const auto m = static_cast<unsigned char>(jpg[i + 1]);
        if (static_cast<unsigned char>(jpg[i]) == 0xFF && (m == 0xC0 || m == 0xC2)) {
            jpg[i + 5] = static_cast<char>(h >> 8);
            jpg[i + 6] = static_cast<char>(h & 0xFF);
            jpg[i + 7] = static_cast<char>(w >> 8);
            jpg[i + 8] = static_cast<char>(w & 0xFF);
            break;
        }
    }
    return jpg;
}

}  // namespace TestSupport
