/*
 * Stores an input session as JSON lines and plays it back. On the way out, Recorder formats each
 * line in a stack buffer and passes it to Put, which remembers any write failure until Close
 * reports it. On the way in, Load reads the whole file and gives it to Parse, which checks line
 * after line and fills a Script. Replayer then walks that Script with two cursors that only move
 * forward, so frames must be asked for in rising order. Writer and parser share one set of key
 * names and ranges, and a change to one side needs the same change on the other.
 */
#include "app/Recording.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "platform/ShortestNumber.h"

namespace AppRecording {

using nlohmann::json;
using Platform::PointerAction;

namespace {

// The error text in ParseEvent spells this limit out as "0 to 9", so change both together.
constexpr int kMaxPointerId = 9;
constexpr double kMaxDt = 1.0;  // seconds; a longer frame is not something a session records
// Window sides a header or a resize may give, in pixels.
constexpr uint64_t kMinSide = 64;
// Both sides are inclusive. The messages in ParseHeader and ParseEvent repeat 64 and 8192 as plain
// text and do not follow these constants.
constexpr uint64_t kMaxSide = 8192;
// About 19 days at 60 frames a second: no session is longer, and a frame count of
// kMaxFrame + 1 cannot wrap.
constexpr uint64_t kMaxFrame = 100'000'000;

// Far above any line a session writes; a longer one (or /dev/zero) is not a replay.
constexpr size_t kMaxLineBytes = 4096;
// About five hours of a window's frame times and pointer events.
constexpr size_t kMaxReplayBytes = size_t{64} << 20;

// One line without its '\n', at most kMaxLineBytes of it; false at the end of input.
bool ReadLine(std::istream& in, std::string& text, bool& tooLong) {
    text.clear();
    tooLong = false;
    // Kept as int_type, not char, so that a byte of value 0xFF is not mistaken for the end of
    // input.
    std::istream::int_type c = 0;
    bool any = false;
    while ((c = in.get()) != std::istream::traits_type::eof()) {
        any = true;
        if (c == '\n') return true;
        // Tested before the append, so a line of exactly 4096 bytes passes when its newline comes
        // next, and byte 4097 sets tooLong. A trailing '\r' counts towards the limit. The rest of
        // the long line stays unread in the stream, so a caller has to stop here and not read on.
        if (text.size() == kMaxLineBytes) {
            tooLong = true;
            return true;
        }
        text.push_back(static_cast<char>(c));
    }
    // A last line without a newline is still handed out, while a file that ends in a newline gives
    // no extra empty line.
    return any;
}

std::string At(size_t line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

// The JSON library stores a literal such as 5 as unsigned and one with a minus sign as signed,
// hence two branches. 5.0 is a floating-point value and is refused, as is an integer too large for
// 64 bits, which the library also turns into a double.
bool WholeNumber(const json& v, uint64_t& out) {
    if (v.is_number_unsigned()) {
        out = v.get<uint64_t>();
        return true;
    }
    if (v.is_number_integer() && v.get<int64_t>() >= 0) {
        out = static_cast<uint64_t>(v.get<int64_t>());
        return true;
    }
    return false;
}

// Integers are accepted as well as fractions. `out` may have been written even when the answer is
// false, so use it only after true.
bool FiniteNumber(const json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return std::isfinite(out);
}

// The match is exact and case-sensitive, and `out` is untouched for an unknown word. The four
// words are those ActionName writes.
bool ParseAction(const std::string& s, PointerAction& out) {
    if (s == "down") out = PointerAction::Down;
    else if (s == "move") out = PointerAction::Move;
    else if (s == "up") out = PointerAction::Up;
    else if (s == "cancel") out = PointerAction::Cancel;
    else return false;
    return true;
}

// The header's keys; an error text, empty when the line is a good header.
std::string ParseHeader(const json& obj, Header& h) {
    // Each key is optional and unknown keys are ignored. A field of `h` stays unset when its key
    // is absent, which lets a caller tell "not given" from a value.
    if (auto it = obj.find("seed"); it != obj.end()) {
        uint64_t seed = 0;
        if (!WholeNumber(*it, seed)) return "\"seed\" must be a whole number, 0 or more";
        h.seed = seed;
    }
    if (auto it = obj.find("window"); it != obj.end()) {
        uint64_t w = 0, hgt = 0;
        // The order of the tests matters: the array check and the size check must come first,
        // because indexing a const JSON value past its end is undefined. The sides are compared
        // only after both were read as whole numbers.
        if (!it->is_array() || it->size() != 2 || !WholeNumber((*it)[0], w) || !WholeNumber((*it)[1], hgt) ||
            w < kMinSide || hgt < kMinSide || w > kMaxSide || hgt > kMaxSide)
            return "\"window\" must be [W,H], each side 64 to 8192";
        h.window = Platform::Vector2{float(w), float(hgt)};
    }
    if (auto it = obj.find("platform"); it != obj.end()) {
        // Asking for a string from a value of another type would throw, so such a value is sent
        // down the same error path as an unknown name.
        const std::string p = it->is_string() ? it->get<std::string>() : std::string();
        if (p == "android") h.platform = Platform::RunningPlatform::Android;
        else if (p == "ios") h.platform = Platform::RunningPlatform::IOS;
        else return "\"platform\" must be \"android\" or \"ios\"";
    }
    return {};
}

// Needs "type" to be present, since the iterator is used without a test; Parse calls this only
// after checking for the key. The caller has already set e.frame. The result is an error text,
// empty on success.
std::string ParseEvent(const json& obj, Event& e) {
    const auto type = obj.find("type");
    // Tested ahead of the pointer actions because "resize" is not a PointerAction and ParseAction
    // would turn it down.
    if (type->is_string() && type->get<std::string>() == "resize") {
        uint64_t w = 0, h = 0;
        const auto iw = obj.find("w"), ih = obj.find("h");
        if (iw == obj.end() || ih == obj.end() || !WholeNumber(*iw, w) || !WholeNumber(*ih, h) || w < kMinSide ||
            h < kMinSide || w > kMaxSide || h > kMaxSide)
            return "a resize needs whole numbers \"w\" and \"h\", each 64 to 8192";
        // The pointer fields keep their defaults here, so readers of an Event must look at
        // `resize` first, as Replayer::Feed does.
        e.resize = true;
        e.size = {float(w), float(h)};
        return {};
    }
    PointerAction action{};
    if (!type->is_string() || !ParseAction(type->get<std::string>(), action))
        return "\"type\" must be \"down\", \"move\", \"up\", \"cancel\" or \"resize\"";
    e.action = action;
    double x = 0.0, y = 0.0;
    const auto ix = obj.find("x"), iy = obj.find("y");
    if (ix == obj.end() || iy == obj.end() || !FiniteNumber(*ix, x) || !FiniteNumber(*iy, y))
        return "a pointer event needs numbers \"x\" and \"y\"";
    e.x = x;
    e.y = y;
    // Without "id" the event stays on pointer 0, which matches WriteEvent leaving the key out for
    // that pointer.
    if (auto id = obj.find("id"); id != obj.end()) {
        uint64_t v = 0;
        if (!WholeNumber(*id, v) || v > kMaxPointerId) return "\"id\" must be a pointer number from 0 to 9";
        e.pointerId = static_cast<int>(v);
    }
    return {};
}

// Shortest text that reads back as the same double; a float widened to double
// therefore comes back as exactly that float.
char* PutNumber(char* at, char* end, double v) { return Platform::PutShortest(at, end, v); }

// Copies the whole text or nothing: when it does not fit, the position comes back unchanged. No
// terminating zero is written, so a line's length is the final position minus the buffer's start.
char* PutText(char* at, char* end, const char* text) {
    const size_t n = std::strlen(text);
    if (static_cast<size_t>(end - at) < n) return at;
    std::memcpy(at, text, n);
    return at + n;
}

char* PutWhole(char* at, char* end, uint64_t v) {
    // On overflow to_chars returns the end of the buffer as its pointer, so the old position is
    // returned instead to drop the number.
    const auto r = std::to_chars(at, end, v);
    return r.ec == std::errc() ? r.ptr : at;
}

}  // namespace

// Looks only at the last entry of each list, which is enough because Parse keeps both in frame
// order. With a last event at frame 10 and a last time at frame 12 the result is 13. `any`
// separates a script that names only frame 0 (1 frame) from an empty one (0 frames).
uint64_t Script::FrameCount() const {
    uint64_t last = 0;
    bool any = false;
    if (!events.empty()) {
        last = events.back().frame;
        any = true;
    }
    if (!times.empty()) {
        last = any ? std::max(last, times.back().frame) : times.back().frame;
        any = true;
    }
    return any ? last + 1 : 0;
}

// Starts by clearing `out`. On failure `out` still holds what was accepted before the bad line, so
// use it only after true.
bool Parse(std::istream& in, Script& out, std::string& error) {
    out = Script{};
    std::string text;
    size_t line = 0;
    bool seenContent = false;
    uint64_t lastFrame = 0;
    bool anyFrame = false;
    bool tooLong = false;
    while (ReadLine(in, text, tooLong)) {
        // Blank lines are counted too, so the number in a message matches what a text editor
        // shows.
        ++line;
        if (tooLong) {
            error = At(line, "longer than " + std::to_string(kMaxLineBytes) + " bytes");
            return false;
        }
        // Lets files with CRLF line ends through.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // Skipped before seenContent is set, so a header may follow blank lines: "first line"
        // means the first line with content.
        if (text.find_first_not_of(" \t") == std::string::npos) continue;
        // Measured on the raw text, so a line nested too deeply is refused before json::parse
        // builds anything from it.
        if (Platform::JsonRecord::NestingDepth(text) > Platform::JsonRecord::kMaxDepth) {
            error = At(line, "nested deeper than " + std::to_string(Platform::JsonRecord::kMaxDepth) + " levels");
            return false;
        }
        json obj;
        try {
            obj = json::parse(text);
        } catch (const json::exception& e) {  // a syntax error, or a number too big for a double
            error = At(line, std::string("not a JSON line (") + e.what() + ")");
            return false;
        }
        if (!obj.is_object()) {
            error = At(line, "not a JSON object");
            return false;
        }
        const bool first = !seenContent;
        seenContent = true;
        // The presence of "frame" decides the kind of line. A line with both "frame" and "seed" is
        // treated as a frame line and its "seed" is ignored.
        const auto frameIt = obj.find("frame");
        if (frameIt == obj.end()) {
            const bool headerKeys = obj.contains("seed") || obj.contains("window") || obj.contains("platform");
            if (!headerKeys) {
                error = At(line, "neither a header, a pointer event (\"frame\", \"type\") nor a frame time (\"frame\", \"dt\")");
                return false;
            }
            if (!first) {
                error = At(line, "a header is only allowed on the first line");
                return false;
            }
            if (std::string why = ParseHeader(obj, out.header); !why.empty()) {
                error = At(line, why);
                return false;
            }
            out.hasHeader = true;
            continue;
        }
        uint64_t frame = 0;
        if (!WholeNumber(*frameIt, frame) || frame > kMaxFrame) {
            error = At(line, "\"frame\" must be a whole number from 0 to " + std::to_string(kMaxFrame));
            return false;
        }
        // Equal frames are allowed, since one frame can hold several events and its own frame
        // time.
        if (anyFrame && frame < lastFrame) {
            error = At(line, "frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame));
            return false;
        }
        const bool hasType = obj.contains("type");
        const bool hasDt = obj.contains("dt");
        // Equal flags mean both keys or neither; hasType then tells which of the two messages
        // fits.
        if (hasType == hasDt) {
            error = At(line, hasType ? "a line is either a pointer event or a frame time, not both"
                                     : "a frame line needs \"type\" (pointer event) or \"dt\" (frame time)");
            return false;
        }
        if (hasType) {
            Event e;
            e.frame = frame;
            if (std::string why = ParseEvent(obj, e); !why.empty()) {
                error = At(line, why);
                return false;
            }
            out.events.push_back(e);
        } else {
            double dt = 0.0;
            if (!FiniteNumber(obj["dt"], dt) || dt <= 0.0 || dt > kMaxDt) {
                error = At(line, "\"dt\" must be a number of seconds above 0 and at most 1");
                return false;
            }
            // Comparing with the last entry is enough: frames never go back, so an earlier
            // duplicate could only be the latest one. This keeps the frames in `times` strictly
            // increasing.
            if (!out.times.empty() && out.times.back().frame == frame) {
                error = At(line, "a second frame time for frame " + std::to_string(frame));
                return false;
            }
            out.times.push_back({frame, static_cast<float>(dt)});
        }
        // Shared by events and frame times, so the two kinds are ordered against each other: a
        // "dt" for frame 4 after an event of frame 5 is an error.
        lastFrame = frame;
        anyFrame = true;
    }
    // ReadLine stops in the same way at the end of input and on a read error; only the bad bit
    // tells them apart.
    if (in.bad()) {
        error = "could not read past line " + std::to_string(line);
        return false;
    }
    return true;
}

bool Load(const std::string& path, Script& out, std::string& error) {
    // Regular files only, read whole: a FIFO or device would block or never end.
    Platform::FileRead read = Platform::Files::Read(path, kMaxReplayBytes);
    if (!read) {
        error = "cannot read " + path + " (" + read.error + ")";
        return false;
    }
    std::istringstream in(std::move(read.bytes));
    if (!Parse(in, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// These are the two names ParseHeader accepts. A value other than IOS is written as "android".
const char* PlatformName(Platform::RunningPlatform p) { return p == Platform::RunningPlatform::IOS ? "ios" : "android"; }

const char* ActionName(PointerAction a) {
    switch (a) {
        case PointerAction::Down: return "down";
        case PointerAction::Move: return "move";
        case PointerAction::Up: return "up";
        case PointerAction::Cancel: return "cancel";
    }
    return "move";
}

// ---- Recorder ----

bool Recorder::Open(const std::string& path, uint64_t seed, Platform::Vector2 window, Platform::RunningPlatform platform,
                    std::string& error) {
    // Ends a recording still in progress, so that its handle is not lost when m_file is
    // overwritten.
    Close();
    // Binary mode keeps '\n' as a single byte on platforms that would otherwise expand it.
    m_file = std::fopen(path.c_str(), "wb");
    if (!m_file) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    m_path = path;
    m_failed = false;
    // Large enough for the longest header: with 20 digits for each of the three numbers and
    // "android" as the name, the line takes 104 bytes.
    char buf[160];
    char* end = buf + sizeof buf;
    char* p = PutText(buf, end, "{\"seed\":");
    p = PutWhole(p, end, seed);
    p = PutText(p, end, ",\"window\":[");
    p = PutWhole(p, end, static_cast<uint64_t>(std::lround(window.x)));
    p = PutText(p, end, ",");
    p = PutWhole(p, end, static_cast<uint64_t>(std::lround(window.y)));
    p = PutText(p, end, "],\"platform\":\"");
    p = PutText(p, end, PlatformName(platform));
    p = PutText(p, end, "\"}\n");
    Put(buf, static_cast<size_t>(p - buf));
    return true;
}

void Recorder::WriteEvent(uint64_t frame, const Platform::PointerSample& s, float screenHeight) {
    // Exact in double: the difference of two floats needs no rounding there.
    const double wx = double(s.position.x);
    // Flips y from bottom-up to top-down. On a screen 800 high, y 600.25 is written as 199.75, and
    // Feed gets 600.25 back as 800 - 199.75.
    const double wy = double(screenHeight) - double(s.position.y);
    if (!m_file) return;
    char buf[192];
    char* end = buf + sizeof buf;
    char* p = PutText(buf, end, "{\"frame\":");
    p = PutWhole(p, end, frame);
    p = PutText(p, end, ",\"type\":\"");
    p = PutText(p, end, ActionName(s.action));
    p = PutText(p, end, "\",\"x\":");
    p = PutNumber(p, end, wx);
    p = PutText(p, end, ",\"y\":");
    p = PutNumber(p, end, wy);
    if (s.pointerId != 0) {
        p = PutText(p, end, ",\"id\":");
        p = PutWhole(p, end, static_cast<uint64_t>(s.pointerId));
    }
    p = PutText(p, end, "}\n");
    Put(buf, static_cast<size_t>(p - buf));
}

void Recorder::WriteFrameTime(uint64_t frame, float dt) {
    if (!m_file) return;
    char buf[96];
    char* end = buf + sizeof buf;
    char* p = PutText(buf, end, "{\"frame\":");
    p = PutWhole(p, end, frame);
    p = PutText(p, end, ",\"dt\":");
    // Widened before printing, so 0.1f appears as 0.10000000149011612 and not 0.1. Parse reads
    // that double and narrows it back to the same float.
    p = PutNumber(p, end, double(dt));
    p = PutText(p, end, "}\n");
    Put(buf, static_cast<size_t>(p - buf));
}

// The position in the file matters: events after this line are flipped against the new height on
// replay, so write it before the pointer events that belong to the new size.
void Recorder::WriteResize(uint64_t frame, Platform::Vector2 screen) {
    if (!m_file) return;
    char buf[96];
    char* end = buf + sizeof buf;
    char* p = PutText(buf, end, "{\"frame\":");
    p = PutWhole(p, end, frame);
    p = PutText(p, end, ",\"type\":\"resize\",\"w\":");
    p = PutWhole(p, end, static_cast<uint64_t>(std::lround(screen.x)));
    p = PutText(p, end, ",\"h\":");
    p = PutWhole(p, end, static_cast<uint64_t>(std::lround(screen.y)));
    p = PutText(p, end, "}\n");
    Put(buf, static_cast<size_t>(p - buf));
}

// Needs an open file; the callers test m_file first. A failed write does not stop the session, it
// only sets m_failed, which stays set until Close returns it.
void Recorder::Put(const char* line, size_t length) {
    if (std::fwrite(line, 1, length, m_file) != length) m_failed = true;
    // A second's worth of lines at most is lost if the game is killed.
    if (++m_linesSinceFlush >= 60) {
        m_linesSinceFlush = 0;
        if (std::fflush(m_file) != 0) m_failed = true;
    }
}

// Can be called again: with no open file it repeats the earlier result, so the destructor may run
// after an explicit Close.
bool Recorder::Close() {
    if (!m_file) return !m_failed;
    if (std::fflush(m_file) != 0) m_failed = true;
    // Closing can fail on its own, so it is checked as well. The stream is gone even then, which
    // is why m_file is cleared in both cases.
    if (std::fclose(m_file) != 0) m_failed = true;
    m_file = nullptr;
    return !m_failed;
}

// ---- Replayer ----

void Replayer::Feed(Platform::AppCore& core, uint64_t frame) {
    const std::vector<Event>& events = m_script.events;
    // Uses <= and not ==, so events of a frame that was never asked for are delivered late instead
    // of blocking the cursor for good.
    while (m_nextEvent < events.size() && events[m_nextEvent].frame <= frame) {
        const Event& e = events[m_nextEvent++];
        if (e.resize) {
            core.ReplayResize(e.size);
            continue;
        }
        // Read again for each event, because a resize handled earlier in this same loop may have
        // changed the height.
        const double height = double(core.GetWorld().ScreenSize().y);
        const Platform::Vector2 screen{static_cast<float>(e.x), static_cast<float>(height - e.y)};
        core.Pointer({e.action, e.pointerId, screen});
    }
}

// Skips entries of earlier frames, then looks for an exact match. With times for frames 3 and 5,
// frame 4 gets the fixed step while the cursor waits at 5. A match does not advance the cursor, so
// asking twice for one frame gives the same answer.
float Replayer::TimeOf(uint64_t frame) {
    const std::vector<FrameTime>& times = m_script.times;
    while (m_nextTime < times.size() && times[m_nextTime].frame < frame) ++m_nextTime;
    if (m_nextTime < times.size() && times[m_nextTime].frame == frame) return times[m_nextTime].dt;
    return kFixedStep;
}

}  // namespace AppRecording
