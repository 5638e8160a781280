// Writes a silent 16-bit mono PCM WAV file of a given length (test clips).
#pragma once
#include <cstdint>
#include <fstream>
#include <string>

namespace TestSupport {

// Builds the clip in one pass from a 44-byte header and zero samples, which is why the sizes are
// worked out from the rounded frame count before the first byte is written.
inline void WriteSilentWav(const std::string& path, float seconds, int rate = 8000) {
    const uint32_t frames = static_cast<uint32_t>(seconds * static_cast<float>(rate) + 0.5f);
    const uint32_t dataBytes = frames * 2u;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF)); };
    auto u16 = [&](uint16_t v) { out.put(static_cast<char>(v & 0xFF)); out.put(static_cast<char>(v >> 8)); };
    out.write("RIFF", 4);
    // The RIFF size excludes its own first 8 bytes, leaving 36 of header: 0.25 s at 8000 Hz is
    // 4000 data bytes, so 4036 is stored.
    u32(36u + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2u);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < dataBytes; ++i) out.put('\0');
}

}  // namespace TestSupport
