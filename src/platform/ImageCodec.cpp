// Map: the PNG check (chunks, IHDR, the kept chunks), the JPEG check (marker
// segments, the frame header, scans), then decoding and PNG encoding through SDL_image.
#include "platform/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstring>
#include <new>

namespace Platform::ImageCodec {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int kMaxPngChunks = 4096;   // an 8 MiB picture in 8 KiB IDATs is 1024
constexpr int kMaxJpegSegments = 1024;
constexpr int kMaxJpegScans = 64;     // progressive pictures use about ten

uint32_t Be32(const unsigned char* p) {
    // Each byte is widened before its shift: left as int, a first byte of 0x80 or more would be
    // shifted into the sign bit.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint32_t Be16(const unsigned char* p) { return (uint32_t(p[0]) << 8) | uint32_t(p[1]); }

uint32_t Crc32(const unsigned char* data, size_t n) {
    // One entry per byte value, built on the first call, so the loop below takes a whole byte per
    // step instead of eight single bits.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Always false, so a check can end with "return Fail(...)". The text is taken by value and
// finished before error is overwritten, so a message may quote the old error, as EncodePng does.
bool Fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

bool SizeWithin(int64_t w, int64_t h, const Limits& limits, std::string& error) {
    if (w <= 0 || h <= 0) return Fail(error, "picture of no size");
    // The 64-bit parameters keep w * h from overflowing: PNG sides reach at most 2^31 - 1, whose
    // product stays below 2^62.
    if (w > limits.maxSide || h > limits.maxSide || w * h > limits.maxPixels)
        return Fail(error, "picture of " + std::to_string(w) + " x " + std::to_string(h) + " is larger than " +
                               std::to_string(limits.maxSide) + " x " + std::to_string(limits.maxSide) + " or " +
                               std::to_string(limits.maxPixels) + " pixels");
    return true;
}

// Which bits per sample go with which colour type. Type 3 stores palette indexes, so it stops at
// 8; depth 4 passes with types 0 and 3 but not with 2, and types such as 1 or 5 do not exist.
bool ValidPngDepth(unsigned depth, unsigned colour) {
    switch (colour) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:
        case 4:
        case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

// Walks every chunk; `kept` (when given) gets the signature and the picture's chunks.
bool CheckPng(std::string_view bytes, const Limits& limits, Header& header, std::string& error, std::string* kept) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (kept) {
        kept->clear();
        kept->append(reinterpret_cast<const char*>(kPngSignature), 8);
    }
    // The caller has matched the 8 signature bytes, so n is at least 8. From here pos never passes
    // n, which keeps n - pos from wrapping.
    size_t pos = 8;
    int chunks = 0;
    bool seenPlte = false, seenIdat = false, idatEnded = false;
    unsigned colour = 0;
    while (true) {
        // The smallest chunk is 12 bytes: length, name and checksum of 4 each, with no data.
        if (n - pos < 12) return Fail(error, "PNG cut short (a chunk at byte " + std::to_string(pos) + ")");
        const uint32_t length = Be32(p + pos);
        // With n = 100 and pos = 33 a chunk may hold at most 55 bytes. The 31-bit cap also keeps
        // length + 4 and 12 + length below from wrapping in 32 bits.
        if (length > 0x7FFFFFFFu || length > n - pos - 12)
            return Fail(error, "PNG cut short (a chunk of " + std::to_string(length) + " bytes at byte " + std::to_string(pos) + ")");
        if (++chunks > kMaxPngChunks) return Fail(error, "PNG of more than " + std::to_string(kMaxPngChunks) + " chunks");
        const unsigned char* type = p + pos + 4;
        const unsigned char* data = p + pos + 8;
        for (int i = 0; i < 4; ++i)
            if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z')))
                return Fail(error, "PNG chunk of a bad name");
        // The checksum covers the name and the data but not the length field, and is stored right
        // after the data.
        if (Crc32(type, length + 4) != Be32(data + length)) return Fail(error, "PNG chunk with a bad checksum");
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        const bool first = chunks == 1;
        // One comparison refuses both a first chunk that is not IHDR and a second IHDR later on.
        if (first != (name == "IHDR")) return Fail(error, "PNG without IHDR first");
        bool keep = false;
        if (name == "IHDR") {
            // The exact length makes data[0] to data[12] readable below.
            if (length != 13) return Fail(error, "PNG header of a bad length");
            const uint32_t w = Be32(data), h = Be32(data + 4);
            const unsigned depth = data[8];
            colour = data[9];
            if (w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return Fail(error, "PNG of a bad size");
            // The size first: nothing below is worth reading for a picture too large.
            if (!SizeWithin(w, h, limits, error)) return false;
            if (!ValidPngDepth(depth, colour) || data[10] != 0 || data[11] != 0 || data[12] > 1)
                return Fail(error, "PNG header of a bad kind");
            // Filled before the rest is walked, so a later failure can leave a size here; only a
            // true result makes the header count.
            header = {Format::Png, static_cast<int>(w), static_cast<int>(h)};
            keep = true;
        } else if (name == "PLTE") {
            // A palette comes once, before the picture data, with 3 bytes per colour and at most
            // 256 colours, hence 768.
            if (seenPlte || seenIdat || length == 0 || length % 3 != 0 || length > 768) return Fail(error, "PNG palette damaged");
            seenPlte = true;
            keep = true;
        } else if (name == "tRNS") {
            // Transparency after the picture data has begun is dropped without an error.
            keep = !seenIdat;
        } else if (name == "IDAT") {
            if (idatEnded) return Fail(error, "PNG picture data split by other chunks");
            seenIdat = true;
            keep = true;
        } else if (name == "IEND") {
            if (!seenIdat) return Fail(error, "PNG without picture data");
            if (colour == 3 && !seenPlte) return Fail(error, "PNG without its palette");
            // Copied here because the return skips the common copy at the end of the loop.
            if (kept) kept->append(reinterpret_cast<const char*>(p + pos), 12 + length);
            return true;  // whatever follows is not read
        } else if (name[0] >= 'A' && name[0] <= 'Z') {
            return Fail(error, "PNG with an unknown critical chunk");
        }
        // For IDAT, tEXt, IDAT this is set at the tEXt, and the second IDAT is then refused.
        if (seenIdat && name != "IDAT") idatEnded = true;
        // The chunk is copied whole, length and checksum included, so kept is a valid PNG without
        // computing anything again.
        if (keep && kept) kept->append(reinterpret_cast<const char*>(p + pos), 12 + length);
        pos += 12 + length;
    }
}

// Walks the marker segments from just after the two start bytes to the end marker. It copies
// nothing, so Decode hands the original bytes of a JPEG to the decoder.
bool CheckJpeg(std::string_view bytes, const Limits& limits, Header& header, std::string& error) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t pos = 2;
    int segments = 0, scans = 0;
    bool frame = false;
    while (true) {
        // The caller has matched 0xFF at byte 2, and both a skipped segment and a skipped scan
        // must lead to another 0xFF here; anything else means a wrong length or lost data.
        if (pos >= n || p[pos] != 0xFF) return Fail(error, "JPEG cut short or damaged at byte " + std::to_string(pos));
        while (pos < n && p[pos] == 0xFF) ++pos;  // fill bytes
        if (pos >= n) return Fail(error, "JPEG cut short");
        const unsigned marker = p[pos++];
        if (++segments > kMaxJpegSegments) return Fail(error, "JPEG of too many parts");
        // The end marker counts only after at least one scan; bytes behind it are not looked at.
        if (marker == 0xD9) {
            if (!scans) return Fail(error, "JPEG without picture data");
            return true;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0x00 || marker == 0xD8) return Fail(error, "JPEG damaged");
        if (n - pos < 2) return Fail(error, "JPEG cut short");
        // The length counts its own two bytes, so less than 2 is impossible and pos + length is
        // where the next marker starts.
        const uint32_t length = Be16(p + pos);
        if (length < 2 || length > n - pos) return Fail(error, "JPEG cut short (a part of " + std::to_string(length) + " bytes)");
        const unsigned char* data = p + pos + 2;
        // 0xC4, 0xC8 and 0xCC lie inside the range but are not frame headers.
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            // Baseline, extended and progressive: what every encoder of promo art writes.
            if (marker > 0xC2) return Fail(error, "JPEG of an unsupported kind");
            if (frame) return Fail(error, "JPEG with two frame headers");
            // A length of 8 leaves 6 bytes after the length field, enough for data[0] to data[5].
            if (length < 8) return Fail(error, "JPEG frame header damaged");
            const uint32_t h = Be16(data + 1), w = Be16(data + 3);
            // A height of 0, which would leave the real one to a later 0xDC segment, fails here as
            // a picture of no size.
            if (!SizeWithin(w, h, limits, error)) return false;
            const unsigned components = data[5];
            // Three bytes describe each component, so a grey picture has length 11 and a colour
            // one 17.
            if (data[0] != 8 || (components != 1 && components != 3) || length != 8 + 3 * components)
                return Fail(error, "JPEG frame header of a bad kind");
            header = {Format::Jpeg, static_cast<int>(w), static_cast<int>(h)};
            frame = true;
        } else if (marker == 0xDC) {
            return Fail(error, "JPEG whose height comes after its data");
        }
        pos += length;
        // Only a scan header (0xDA) is followed by coded data that no length covers.
        if (marker != 0xDA) continue;
        if (!frame) return Fail(error, "JPEG data before its frame header");
        if (++scans > kMaxJpegScans) return Fail(error, "JPEG of more than " + std::to_string(kMaxJpegScans) + " scans");
        // The coded data runs to the next marker that is not a stuffed byte or a restart.
        while (pos + 1 < n && !(p[pos] == 0xFF && p[pos + 1] != 0x00 && !(p[pos + 1] >= 0xD0 && p[pos + 1] <= 0xD7) &&
                                p[pos + 1] != 0xFF))
            ++pos;
        // The search stops on the 0xFF itself, where the next round expects it. In FF 00 or FF D0
        // it goes on; in FF FF D9 it moves one byte and stops at FF D9.
        if (pos + 1 >= n) return Fail(error, "JPEG cut short in its data");
    }
}

// Picks the checker from the leading bytes, after the size cap, so an oversized input is never
// walked. kept is filled for a PNG only.
bool CheckAndKeep(std::string_view bytes, const Limits& limits, Header& header, std::string& error, std::string* kept) {
    header = {};
    if (bytes.size() > limits.maxBytes)
        return Fail(error, "picture larger than " + std::to_string(limits.maxBytes) + " bytes");
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0)
        return CheckPng(bytes, limits, header, error, kept);
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8 &&
        static_cast<unsigned char>(bytes[2]) == 0xFF)
        return CheckJpeg(bytes, limits, header, error);
    return Fail(error, "not a PNG or JPEG picture");
}

// An SDL stream that writes into a string, up to a cap (PNG encoding needs somewhere to go).
struct StringSink {
    // Not owned: the string belongs to EncodePng and must outlive the stream.
    std::string* out = nullptr;
    // Never above cap, but a seek can put it past the end of the string.
    size_t pos = 0;
    size_t cap = 0;
};

StringSink& SinkOf(SDL_RWops* rw) { return *static_cast<StringSink*>(rw->hidden.unknown.data1); }

Sint64 SinkSize(SDL_RWops* rw) { return static_cast<Sint64>(SinkOf(rw).out->size()); }

// Moves within 0 to cap; a target outside returns -1 and leaves pos alone. With 100 bytes written,
// -4 from the end gives 96. Any gap left by seeking past the end is zero-filled by the next
// write's resize.
Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    StringSink& s = SinkOf(rw);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(s.pos);
    if (whence == RW_SEEK_END) base = static_cast<Sint64>(s.out->size());
    const Sint64 to = base + offset;
    if (to < 0 || static_cast<uint64_t>(to) > s.cap) return -1;
    s.pos = static_cast<size_t>(to);
    return to;
}

size_t SinkRead(SDL_RWops* rw, void*, size_t, size_t) {
    SDL_SetError("the PNG sink is write-only");
    (void)rw;
    return 0;
}

// Whole objects only; a write past the cap or out of memory writes nothing and says so.
size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    StringSink& s = SinkOf(rw);
    if (size == 0 || count == 0) return 0;
    // Dividing avoids an overflow in size * count. With cap 100, pos 90 and size 4, two objects
    // fit and a third makes the whole write fail.
    if (count > (s.cap - s.pos) / size) {
        SDL_SetError("PNG larger than %zu bytes", s.cap);
        return 0;
    }
    const size_t n = size * count;
    // The caller is C code inside SDL_image, which an exception must not pass through, so it
    // becomes a short write.
    try {
        // Grows only: a write after seeking back overwrites in place and keeps the bytes behind
        // it.
        if (s.out->size() < s.pos + n) s.out->resize(s.pos + n);
    } catch (const std::bad_alloc&) {
        SDL_SetError("out of memory");
        return 0;
    }
    std::memcpy(s.out->data() + s.pos, data, n);
    s.pos += n;
    // SDL expects the number of objects written, not bytes.
    return count;
}

int SinkClose(SDL_RWops* rw) {
    // Frees only the stream object; the sink and its string stay with EncodePng.
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

void SurfaceFree::operator()(SDL_Surface* s) const {
    if (s) SDL_FreeSurface(s);
}

// SDL_image would otherwise load each codec at its first use; this moves that work forward.
void InitDecoders() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }

// Tests structure, sizes and PNG checksums without unpacking pixels, so a true result does not
// promise that Decode succeeds.
bool Check(std::string_view bytes, const Limits& limits, Header& header, std::string& error) {
    return CheckAndKeep(bytes, limits, header, error, nullptr);
}

// Checks the bytes, decodes them and returns RGBA pixels, or null with the reason in error. The
// limits are applied to the header before the decoder allocates anything for the picture.
SurfacePtr Decode(std::string_view bytes, const Limits& limits, std::string& error) {
    Header header;
    std::string kept;
    try {
        if (!CheckAndKeep(bytes, limits, header, error, &kept)) return nullptr;
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        return nullptr;
    }
    // A PNG is decoded from the rebuilt copy, so the decoder never sees the dropped chunks or
    // anything after IEND.
    const std::string_view input = header.format == Format::Png ? std::string_view(kept) : bytes;
    // The stream reads the memory in place, so kept and bytes must live until the load below is
    // done.
    SDL_RWops* in = SDL_RWFromConstMem(input.data(), static_cast<int>(input.size()));
    // The 1 makes SDL_image close the stream, on failure too.
    SurfacePtr surface(in ? IMG_LoadTyped_RW(in, 1, header.format == Format::Png ? "PNG" : "JPG") : nullptr);
    if (!surface) {
        error = std::string("picture could not be decoded: ") + IMG_GetError();
        return nullptr;
    }
    // The limits were tested against the header's size, so the pixels must really have that size.
    if (surface->w != header.width || surface->h != header.height) {
        error = "picture decoded to another size than its header";
        return nullptr;
    }
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        // The conversion makes a new surface before reset frees the old one. RGBA32 means bytes in
        // the order R, G, B, A on any machine.
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!surface) {
            error = std::string("picture could not be converted: ") + SDL_GetError();
            return nullptr;
        }
    }
    return surface;
}

// Encodes into a local string and moves it to png only after it passes Check, so a failure leaves
// png as it was.
bool EncodePng(SDL_Surface& surface, std::string& png, std::string& error) {
    const Limits limits;
    std::string out;
    // Far above what a picture within Limits encodes to.
    StringSink sink{&out, 0, static_cast<size_t>(limits.maxPixels) * 5 + (size_t(1) << 20)};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return Fail(error, std::string("picture could not be encoded as PNG: ") + SDL_GetError());
    rw->size = SinkSize;
    rw->seek = SinkSeek;
    rw->read = SinkRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    rw->hidden.unknown.data1 = &sink;
    // The 1 closes the stream through SinkClose, so rw must not be used afterwards.
    if (IMG_SavePNG_RW(&surface, rw, 1) != 0 || out.empty())
        return Fail(error, std::string("picture could not be encoded as PNG: ") + IMG_GetError());
    // A short write the encoder did not notice would leave a damaged file: check what it made.
    Header header;
    Limits own = limits;
    // Only the byte cap is raised to the sink's; the default side and pixel limits still hold, so
    // a surface beyond them is refused here.
    own.maxBytes = sink.cap;
    if (!Check(out, own, header, error) || header.width != surface.w || header.height != surface.h)
        return Fail(error, "picture encoded as a damaged PNG" + (error.empty() ? std::string() : ": " + error));
    png = std::move(out);
    return true;
}

// Decodes with the default limits and encodes again from the pixels alone, so metadata of the
// input does not reach the result. A failed decode skips the encoder and keeps its own error.
bool ToPng(std::string_view bytes, std::string& png, std::string& error) {
    SurfacePtr surface = Decode(bytes, Limits{}, error);
    return surface && EncodePng(*surface, png, error);
}

}  // namespace Platform::ImageCodec
