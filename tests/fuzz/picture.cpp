// Pictures from outside, through our checks and the decoder: any bytes give pixels of
// the declared size within the limits, or a reason. Small limits keep each run short
// (the decode's cost is bounded by them); a picture that decodes is encoded as PNG
// and that PNG passes the same checks at the same size. Each input runs twice: as it
// is, and with its PNG chunk checksums mended, so mutations reach the decoder.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/ImageCodec.h"

using namespace Platform::ImageCodec;

namespace {

uint32_t Be32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

uint32_t Crc32(const unsigned char* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// The same bytes with every whole PNG chunk's checksum made right.
std::string MendChecksums(std::string bytes) {
    auto* p = reinterpret_cast<unsigned char*>(bytes.data());
    for (size_t pos = 8; bytes.size() >= 12 && pos <= bytes.size() - 12;) {
        const uint32_t length = Be32(p + pos);
        if (length > bytes.size() - 12 - pos) break;
        const uint32_t crc = Crc32(p + pos + 4, length + 4);
        for (int i = 0; i < 4; ++i) p[pos + 8 + length + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
        pos += 12 + length;
    }
    return bytes;
}

void Judge(std::string_view bytes) {
    Limits limits;
    limits.maxSide = 256;
    limits.maxPixels = 256 * 192;
    limits.maxBytes = size_t(1) << 20;
    Header header;
    std::string error;
    const bool checked = Check(bytes, limits, header, error);
    if (checked) {
        FUZZ_CHECK(header.format != Format::None);
        FUZZ_CHECK(header.width > 0 && header.height > 0 && header.width <= limits.maxSide && header.height <= limits.maxSide);
        FUZZ_CHECK(int64_t(header.width) * header.height <= limits.maxPixels);
    } else {
        FUZZ_CHECK(!error.empty());
    }
    error.clear();
    SurfacePtr pixels = Decode(bytes, limits, error);
    if (!pixels) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    FUZZ_CHECK(checked && pixels->w == header.width && pixels->h == header.height);
    FUZZ_CHECK(pixels->format->format == SDL_PIXELFORMAT_RGBA32);
    std::string png;
    FUZZ_CHECK(EncodePng(*pixels, png, error));
    Header again;
    FUZZ_CHECK(Check(png, Limits{}, again, error) && again.width == header.width && again.height == header.height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (InitDecoders(), true);
    (void)started;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Judge(bytes);
    if (bytes.size() > 8 && bytes.compare(1, 3, "PNG") == 0) Judge(MendChecksums(bytes));
    return 0;
}
