/*
 * Passes each line to the installed sink, or to stderr when there is none. A sink gets Info lines
 * whatever the verbose flag says; the flag filters stderr alone.
 */
#include "platform/Log.h"

#include <cstdio>

namespace Platform {

namespace {
// A function-local static is built on first use, so logging during static initialisation finds it
// ready.
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
bool& Verbose() {
    static bool verbose = false;
    return verbose;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
    if (const Sink& sink = CurrentSink()) {
        sink(level, line);
        return;
    }
    if (level == LogLevel::Info && !Verbose()) return;
    // A string_view need not end in a zero byte, so the length is passed along.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
}

Log::Sink Log::SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void Log::SetVerbose(bool verbose) { Verbose() = verbose; }

}  // namespace Platform
