// Downloaded pictures to PNG bytes: PNG or JPEG in, PNG out (SDL_image). Other
// formats and bytes that do not decode are refused with a reason; no file is touched.
#pragma once
#include <string>
#include <string_view>

namespace Platform::ImageCodec {

// Decodes a PNG or JPEG and encodes the pixels as PNG into png; false (and why in
// error) otherwise.
bool ToPng(std::string_view bytes, std::string& png, std::string& error);

}  // namespace Platform::ImageCodec
