// The shipped music: every scene's loop lasts a minute or more and its seam can't
// be heard (no sample jump, no sudden change of level where the end meets the start).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "platform/AssetRoot.h"
#include "support/EveryMode.h"

namespace {

// The samples of an Ogg Vorbis file as the player hears them (first channel).
std::vector<int16_t> ReadOgg(const std::string& path, int& rate) {
    std::vector<int16_t> pcm;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return pcm;
    const vorbis_info* info = ov_info(&file, -1);
    rate = static_cast<int>(info->rate);
    const int channels = info->channels;
    char buffer[8192];
    int section = 0;
    for (long n; (n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section)) > 0;) {
        const int16_t* samples = reinterpret_cast<const int16_t*>(buffer);
        for (long i = 0; i < n / 2; i += channels) pcm.push_back(samples[i]);
    }
    ov_clear(&file);
    return pcm;
}

// 16-bit mono PCM as written by the asset generator; empty when unreadable.
std::vector<int16_t> ReadPcm(const std::string& path, int& rate) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
        return v;
    };
    std::vector<int16_t> pcm;
    if (bytes.size() < 12 || std::string(bytes.data(), 4) != "RIFF") return pcm;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.data() + at, 4);
        const uint32_t size = u32(at + 4);
        if (id == "fmt ") rate = static_cast<int>(u32(at + 12));
        if (id == "data") {
            const size_t n = std::min<size_t>(size, bytes.size() - at - 8) / 2;
            pcm.resize(n);
            for (size_t i = 0; i < n; ++i)
                pcm[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[at + 8 + 2 * i]) | (static_cast<uint8_t>(bytes[at + 9 + 2 * i]) << 8));
            return pcm;
        }
        at += 8 + size + (size & 1);
    }
    return pcm;
}

double Rms(const std::vector<int16_t>& pcm, long from, long count) {
    const long n = static_cast<long>(pcm.size());
    double sum = 0.0;
    for (long i = from; i < from + count; ++i) {
        const double v = pcm[static_cast<size_t>(((i % n) + n) % n)];
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(count));
}

}  // namespace

TEST(MusicLoops, EachSceneLoopsAMinuteOrMoreWithAQuietSeam) {
    for (const char* scene : TestSupport::EveryScene()) {
        SCOPED_TRACE(scene);
        int rate = 0;
        // Shipped as Ogg Vorbis when the encoder was there at build time, else as WAV.
        const std::string stem = Platform::AssetPath(std::string("music/") + scene);
        std::vector<int16_t> pcm = ReadOgg(stem + ".ogg", rate);
        if (pcm.empty()) pcm = ReadPcm(stem + ".wav", rate);
        ASSERT_GT(rate, 0);
        ASSERT_FALSE(pcm.empty());
        const long n = static_cast<long>(pcm.size());
        EXPECT_GE(static_cast<double>(n) / rate, 60.0);
        // The seam is a step like any other between neighbouring samples.
        int largestStep = 0;
        for (long i = 1; i < n; ++i) largestStep = std::max(largestStep, std::abs(pcm[static_cast<size_t>(i)] - pcm[static_cast<size_t>(i - 1)]));
        EXPECT_LE(std::abs(pcm.front() - pcm.back()), largestStep);
        // A quarter second either side of the seam: no drop to near silence before
        // a full downbeat, which is heard as the loop restarting.
        const long quarter = rate / 4;
        const double before = Rms(pcm, n - quarter, quarter);
        const double after = Rms(pcm, 0, quarter);
        const double whole = Rms(pcm, 0, n);
        EXPECT_GT(before, 0.25 * whole);
        EXPECT_LT(std::max(before, after) / std::min(before, after), 4.0);
    }
}
