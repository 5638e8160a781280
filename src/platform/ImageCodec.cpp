/*
 * ToPng turns PNG or JPEG bytes into PNG bytes in memory. The leading bytes choose the decoder,
 * SDL_image decodes to a surface, and the encoder writes through an SDL_RWops whose callbacks fill
 * a std::string. The stream reaches its StringSink through hidden.unknown.data1, and that sink
 * lives on ToPng's stack, so the stream must not outlive the call. The caller's png is set on
 * success alone.
 */
#include "platform/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace Platform::ImageCodec {

namespace {

constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char kJpeg[3] = {0xFF, 0xD8, 0xFF};

bool StartsWith(std::string_view bytes, const unsigned char* magic, size_t n) {
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// An SDL stream that writes into a string (PNG encoding needs somewhere to go).
struct StringSink {
    std::string* out = nullptr;
    size_t pos = 0;
};

Sint64 SinkSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<StringSink*>(rw->hidden.unknown.data1)->out->size()); }

// A target before the start fails and leaves pos alone. A target past the end is accepted, and the
// next write grows the string to reach it.
Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* s = static_cast<StringSink*>(rw->hidden.unknown.data1);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(s->pos);
    if (whence == RW_SEEK_END) base = static_cast<Sint64>(s->out->size());
    const Sint64 to = base + offset;
    if (to < 0) return -1;
    s->pos = static_cast<size_t>(to);
    return to;
}

size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* s = static_cast<StringSink*>(rw->hidden.unknown.data1);
    const size_t n = size * count;
    // Grows only when the write runs past the end: 4 bytes at pos 8 of a 100 byte string overwrite
    // in place.
    if (s->out->size() < s->pos + n) s->out->resize(s->pos + n);
    std::memcpy(s->out->data() + s->pos, data, n);
    s->pos += n;
    return count;
}

int SinkClose(SDL_RWops* rw) {
    // Frees the stream object alone; the sink and its string belong to ToPng.
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

bool ToPng(std::string_view bytes, std::string& png, std::string& error) {
    const char* type = StartsWith(bytes, kPng, 8) ? "PNG" : StartsWith(bytes, kJpeg, 3) ? "JPG" : nullptr;
    if (!type) {
        error = "not a PNG or JPEG picture";
        return false;
    }
    // SDL_RWFromConstMem takes the size as an int, so a larger one would not survive the cast
    // below.
    if (bytes.size() > static_cast<size_t>(SDL_MAX_SINT32)) {
        error = "picture too large";
        return false;
    }
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream over, so it is closed whether or not decoding works.
    SDL_Surface* surface = in ? IMG_LoadTyped_RW(in, 1, type) : nullptr;
    if (!surface) {
        error = std::string("picture could not be decoded: ") + IMG_GetError();
        return false;
    }
    std::string out;
    StringSink sink{&out, 0};
    SDL_RWops* rw = SDL_AllocRW();
    bool ok = false;
    if (rw) {
        rw->size = SinkSize;
        rw->seek = SinkSeek;
        rw->read = SinkRead;
        rw->write = SinkWrite;
        rw->close = SinkClose;
        rw->hidden.unknown.data1 = &sink;
        ok = IMG_SavePNG_RW(surface, rw, 1) == 0;
    }
    SDL_FreeSurface(surface);
    if (!ok || out.empty()) {
        error = std::string("picture could not be encoded as PNG: ") + IMG_GetError();
        return false;
    }
    png = std::move(out);
    return true;
}

}  // namespace Platform::ImageCodec
