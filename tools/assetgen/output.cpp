/*
 * Saves finished images and sounds under one root folder and keeps a record of each, from which
 * the manifest, contact sheet and timing list are later built. An entry is added only after its
 * file was written; a failure throws first, so the record names no file that could not be saved.
 * Sprite and Sound need their folder to exist, while Picture creates its own. All three share one
 * stopwatch, so an entry's build time runs from the previous entry to its own. The label text for
 * the contact sheet is drawn here too, from a small built-in pixel font.
 */
#include "output.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace Art {

namespace {

// Low byte first, as WAV files require, whatever the byte order of the machine: 0x1234 is stored
// as 34 12.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
// The low half goes first as well, so 128000 (0x0001F400) becomes 00 F4 01 00.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters without the closing zero, so t must hold at least four.
void PutTag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

// 5x7 glyphs, one byte per row, low five bits, leftmost pixel is bit 4.
struct Glyph {
    char c;
    uint8_t rows[7];
};
// Letters are listed as capitals only, because DrawLabel turns small letters into capitals before
// it searches here.
constexpr Glyph kGlyphs[] = {
    {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
    {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
    {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
    {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
    {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
    {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
    {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}},
    {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
    {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},     {'0', {14, 17, 19, 21, 25, 17, 14}},
    {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {30, 1, 1, 14, 1, 1, 30}},
    {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},   {'6', {6, 8, 16, 30, 17, 17, 14}},
    {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
    {'_', {0, 0, 0, 0, 0, 0, 31}},       {'.', {0, 0, 0, 0, 0, 12, 12}},      {'-', {0, 0, 0, 14, 0, 0, 0}},
    {' ', {0, 0, 0, 0, 0, 0, 0}},
};

}  // namespace

// Returns the milliseconds since the previous call, or since construction for the first, and
// restarts the watch. Each saved file must call it once, or its time is added to the next one.
double Output::Lap() {
    const auto now = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - m_last).count();
    m_last = now;
    return ms;
}

void Output::Sprite(const std::string& name, const std::string& group, const std::string& what, const Image& img) {
    const std::string rel = "sprites/" + name + ".png";
    const std::string err = SavePng(img, m_root + "/" + rel);
    if (!err.empty()) throw std::runtime_error(err);
    // The lap ends before the thumbnail is made, so that work counts towards the next file.
    m_files.push_back({rel, group, what, img.w, img.h, 0.0f, Lap()});
    if (m_keepThumbs) {
        const int t = 120;
        Image thumb(t, t);
        // Fits the longer side into 120 px but never enlarges. A 480 x 240 sprite gets min(0.25,
        // 0.5) = 0.25 and becomes 120 x 60, while a 60 x 60 one keeps its size.
        const float s = std::min(1.0f, std::min(static_cast<float>(t) / static_cast<float>(img.w),
                                                static_cast<float>(t) / static_cast<float>(img.h)));
        Blit(thumb, img, {t * 0.5f, t * 0.5f}, s);
        m_thumbs.push_back(std::move(thumb));
    }
}

// Adds no thumbnail, which keeps the thumbnails in step with the sprites alone.
void Output::Picture(const std::string& folder, const std::string& name, const std::string& group,
                     const std::string& what, const Image& img) {
    const std::string rel = folder + "/" + name + ".png";
    std::error_code ec;
    // An error here is not reported by itself: if the folder is missing, the save below fails and
    // throws.
    std::filesystem::create_directories(m_root + "/" + folder, ec);
    const std::string err = SavePng(img, m_root + "/" + rel);
    if (!err.empty()) throw std::runtime_error(err);
    m_files.push_back({rel, group, what, img.w, img.h, 0.0f, Lap()});
}

void Output::Sound(const std::string& folder, const std::string& name, const std::string& what,
                   const std::vector<float>& samples, int rate) {
    const std::string rel = folder + "/" + name + ".wav";
    std::vector<uint8_t> b;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header plus data, less 8. For
    // 44100 samples that is 36 + 88200 = 88236.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per sample frame and bits per sample, all for one channel of 16
    // bits.
    Put32(b, static_cast<uint32_t>(rate * 2));
    Put16(b, 2);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (float s : samples) {
        // Clamping comes first, since a louder sample would wrap round to the opposite sign in 16
        // bits. A value of 0.5 becomes 16384, and -1 becomes -32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(b, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))));
    }
    const std::string path = m_root + "/" + rel;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path);
    // The file is closed before either result is tested, so a short write does not leave it open.
    const size_t written = std::fwrite(b.data(), 1, b.size(), f);
    const int closed = std::fclose(f);
    if (written != b.size() || closed != 0) throw std::runtime_error("cannot write " + path);
    // The folder doubles as the group, and the 0 x 0 size marks the entry as a sound. 22050
    // samples at a rate of 44100 are recorded as 0.5 s.
    m_files.push_back({rel, folder, what, 0, 0, static_cast<float>(samples.size()) / static_cast<float>(rate), Lap()});
}

// x and y are the top left corner of the first character. The colour's alpha is ignored: lit
// pixels are overwritten as opaque and the rest are left alone.
void DrawLabel(Image& img, int x, int y, const std::string& text, Rgba c, int scale) {
    int cx = x;
    for (char ch : text) {
        const char u = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
        const Glyph* g = nullptr;
        for (const Glyph& k : kGlyphs)
            if (k.c == u) g = &k;
        // A character without a glyph draws nothing but still moves on, so it looks like a space.
        if (g) {
            for (int r = 0; r < 7; ++r)
                for (int col = 0; col < 5; ++col) {
                    if (!(g->rows[r] & (1 << (4 - col)))) continue;
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx) {
                            const int px = cx + col * scale + sx;
                            const int py = y + r * scale + sy;
                            // Text may run over the edge of the image; the pixels outside are
                            // dropped.
                            if (px >= 0 && py >= 0 && px < img.w && py < img.h) img.At(px, py) = {c.r, c.g, c.b, 1.0f};
                        }
                }
        }
        // Five columns and one empty column between characters, times the scale.
        cx += 6 * scale;
    }
}

}  // namespace Art
