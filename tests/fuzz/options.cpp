// The command line: any arguments (the input split at NUL bytes) give options to run
// with, or an exit code of 0 (help) or 2 with a message; never an exception.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "app/AppOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"tessalune"};
    std::string current;
    for (size_t i = 0; i < size && args.size() < 32; ++i) {
        if (data[i] == '\0') {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (!current.empty()) args.push_back(current);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    const ParsedOptions p = ParseOptions(static_cast<int>(argv.size()), argv.data());
    if (!p.ShouldRun()) {
        FUZZ_CHECK(p.exitCode == 0 || p.exitCode == 2);
        FUZZ_CHECK(!p.message.empty());
        return 0;
    }
    const AppOptions& o = p.options;
    FUZZ_CHECK(o.window.x >= 64 && o.window.x <= 8192 && o.window.y >= 64 && o.window.y <= 8192);
    FUZZ_CHECK(o.screenshot.empty() || AppCli::EndsWithPng(o.screenshot));
    FUZZ_CHECK(!(o.autoplay && !o.replay.empty()));
    return 0;
}
