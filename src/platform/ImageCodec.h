// Pictures from outside (downloaded, or cached from a download): checked, decoded to
// pixels, encoded as PNG. PNG and JPEG only.
//
// Nothing reaches the decoder before the bytes pass a check of our own: the size the
// header declares (PNG IHDR, the JPEG frame header) within Limits, and a whole
// structure. A PNG must be complete chunks with good checksums, IHDR first and IEND
// last; a JPEG whole marker segments, one frame header, a bounded number of scans,
// and its end marker. The decoder is then handed only the chunks that make a PNG's
// picture (IHDR, PLTE, tRNS, IDAT, IEND): it never reads past its input and never
// inflates text or colour profiles. So a decode costs at most Limits' pixels and the
// bytes' size, whatever the bytes say.
//
// Safe on any thread (no logging, no shared state) once InitDecoders() has run on the
// main thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace Platform::ImageCodec {

struct Limits {
    int maxSide = 2048;                  // width and height
    int64_t maxPixels = 2048 * 1536;     // width x height: 12 MiB as RGBA
    size_t maxBytes = size_t(8) << 20;   // the encoded picture
};

enum class Format { None, Png, Jpeg };

struct Header {
    Format format = Format::None;
    int width = 0;
    int height = 0;
};

struct SurfaceFree {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Loads the decoders once (their lazy start is not thread-safe). Main thread.
void InitDecoders();

// The declared format and size, when the bytes pass the check; false with why in error.
bool Check(std::string_view bytes, const Limits& limits, Header& header, std::string& error);
// Checked, then decoded to RGBA32 (bytes R, G, B, A in memory); null with why in error.
SurfacePtr Decode(std::string_view bytes, const Limits& limits, std::string& error);
// A PNG of the surface, itself passing Check; false with why in error.
bool EncodePng(SDL_Surface& surface, std::string& png, std::string& error);
// Decode (default Limits) then EncodePng; png is untouched on failure.
bool ToPng(std::string_view bytes, std::string& png, std::string& error);

}  // namespace Platform::ImageCodec
