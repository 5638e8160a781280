// Recording and replaying a session's pointer input as JSON lines (--record, --replay).
//
//   {"seed":S,"window":[W,H],"platform":"android"}   header; first line, optional on replay
//   {"frame":N,"type":"down","x":X,"y":Y}             pointer event (down, move, up, cancel)
//   {"frame":N,"type":"resize","w":W,"h":H}           the window resized to W x H pixels
//   {"frame":N,"dt":D}                                a windowed session's frame time
//
// Frames count from 0; an event belongs to the frame that first sees it (a resize
// re-fits the game before that frame runs). Positions
// are window pixels with the origin top-left; a pointer other than the mouse adds
// "id":K. Moves are only written while a pointer is pressed (the stream has no
// others). "cancel" is a press ended without a release (the window lost focus).
// Numbers are written so that they read back as the very same floats.
#pragma once
#include <cstdint>
#include <cstdio>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/World.h"

namespace AppRecording {

struct Header {
    std::optional<uint64_t> seed;
    std::optional<Platform::Vector2> window;
    std::optional<Platform::RunningPlatform> platform;
};

struct Event {
    uint64_t frame = 0;
    Platform::PointerAction action = Platform::PointerAction::Move;
    int pointerId = 0;
    // Window pixels, top-left origin. Kept as doubles: a screen y turned into window
    // pixels in double precision comes back as exactly the same float.
    double x = 0.0;
    double y = 0.0;
    // A window resize instead of a pointer event: the new size in pixels.
    bool resize = false;
    Platform::Vector2 size{};
};

struct FrameTime {
    uint64_t frame = 0;
    float dt = 0.0f;
};

// A whole replay file, checked line by line before anything runs.
struct Script {
    bool hasHeader = false;
    Header header;
    std::vector<Event> events;     // frames never decrease
    std::vector<FrameTime> times;  // strictly increasing frames

    // Frames the file speaks of: the last frame named, plus one (0 when empty).
    uint64_t FrameCount() const;
};

// Parses a replay; on a bad line returns false and sets `error` to a message
// naming the line ("line 3: ...").
bool Parse(std::istream& in, Script& out, std::string& error);
// Reads and parses a file; an unreadable file is an error too.
bool Load(const std::string& path, Script& out, std::string& error);

const char* PlatformName(Platform::RunningPlatform p);
const char* ActionName(Platform::PointerAction a);

// Writes the lines of a session as they happen. Lines are formatted into a fixed
// buffer: recording allocates nothing per frame.
class Recorder {
public:
    Recorder() = default;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder() { Close(); }

    // Creates the file and writes the header; false (error set) when it cannot.
    bool Open(const std::string& path, uint64_t seed, Platform::Vector2 window, Platform::RunningPlatform platform,
              std::string& error);
    // The sample is in screen pixels (y up) on a screen `screenHeight` pixels high.
    void WriteEvent(uint64_t frame, const Platform::PointerSample& sample, float screenHeight);
    void WriteFrameTime(uint64_t frame, float dt);
    void WriteResize(uint64_t frame, Platform::Vector2 screen);
    // Flushes and closes; false when a write failed at any point.
    bool Close();
    bool IsOpen() const { return m_file != nullptr; }
    const std::string& Path() const { return m_path; }

private:
    void Put(const char* line, size_t length);

    std::FILE* m_file = nullptr;
    std::string m_path;
    bool m_failed = false;
    uint64_t m_linesSinceFlush = 0;
};

// Feeds a script's events into an app, frame by frame, and gives each frame its
// recorded time (the fixed step where the script has none).
class Replayer {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;

    explicit Replayer(const Script& script) : m_script(script) {}

    // Hands every event of `frame` to the app in order (window pixels become screen
    // pixels; a resize changes the screen before the events after it).
    void Feed(Platform::AppCore& core, uint64_t frame);
    float TimeOf(uint64_t frame);

private:
    const Script& m_script;
    size_t m_nextEvent = 0;
    size_t m_nextTime = 0;
};

}  // namespace AppRecording
