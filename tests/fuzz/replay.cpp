// The --replay reader: any bytes give a script or a message naming the line, and a
// script keeps its promises (frames in order and bounded, sane times and pointers).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "app/Recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    AppRecording::Script script;
    std::string error;
    if (!AppRecording::Parse(in, script, error)) {
        // With position 0, rfind can match only at the start, so these are prefix tests.
        FUZZ_CHECK(error.rfind("line ", 0) == 0 || error.rfind("could not read", 0) == 0);
        return 0;
    }
    constexpr uint64_t kMaxFrame = 100'000'000;
    uint64_t last = 0;
    for (const AppRecording::Event& e : script.events) {
        // Equal frames pass, so events may share one: 5, 5, 7 holds, 5, 4 fails.
        FUZZ_CHECK(e.frame >= last && e.frame <= kMaxFrame);
        FUZZ_CHECK(std::isfinite(e.x) && std::isfinite(e.y));
        FUZZ_CHECK(e.pointerId >= 0 && e.pointerId <= 9);
        if (e.resize) FUZZ_CHECK(e.size.x >= 64 && e.size.x <= 8192 && e.size.y >= 64 && e.size.y <= 8192);
        last = e.frame;
    }
    for (size_t i = 0; i < script.times.size(); ++i) {
        const AppRecording::FrameTime& t = script.times[i];
        // Stricter than for events: each frame must be later than the one before, so 5, 5 fails
        // here. The first entry has no predecessor to compare with.
        FUZZ_CHECK(t.frame <= kMaxFrame && (i == 0 || t.frame > script.times[i - 1].frame));
        // A NaN fails the first comparison, so isfinite isn't needed.
        FUZZ_CHECK(t.dt > 0.0f && t.dt <= 1.0f);
    }
    // The count may be one above the highest frame number, since numbering can start at 0: frames
    // 0 to 100,000,000 make 100,000,001.
    FUZZ_CHECK(script.FrameCount() <= kMaxFrame + 1);
    if (script.header.window) {
        FUZZ_CHECK(script.header.window->x >= 64 && script.header.window->x <= 8192);
        FUZZ_CHECK(script.header.window->y >= 64 && script.header.window->y <= 8192);
    }
    return 0;
}
