// Collects the engine log while alive, then puts the old sink back.
#pragma once
#include <string>
#include <vector>

#include "platform/Log.h"

namespace TestSupport {

// Swaps itself in as the log sink on construction and stores lines for the query methods to scan;
// the destructor restores the previous sink. Until then that sink gets nothing from here, and
// nested captures must end in reverse order.
class LogCapture {
public:
    struct Line {
        Platform::LogLevel level;
        std::string text;
    };

    LogCapture() {
        m_old = Platform::Log::SetSink([this](Platform::LogLevel level, std::string_view text) {
            // The text arrives as a view, so it is copied to outlast the call.
            lines.push_back({level, std::string(text)});
        });
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() { Platform::Log::SetSink(std::move(m_old)); }

    int Count(Platform::LogLevel level) const {
        int n = 0;
        for (const auto& l : lines) n += l.level == level ? 1 : 0;
        return n;
    }
    int Errors() const { return Count(Platform::LogLevel::Error); }
    // Needs the whole line to match, whereas HasPart accepts a substring.
    bool Has(const std::string& text) const {
        for (const auto& l : lines)
            if (l.text == text) return true;
        return false;
    }
    bool HasPart(const std::string& part) const {
        for (const auto& l : lines)
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<Line> lines;

private:
    Platform::Log::Sink m_old;
};

}  // namespace TestSupport
