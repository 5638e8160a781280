// Runs one of this build's programs (tessalune, tessalune-sim, tessalune-tools) as a
// process and collects its exit code and output. Arguments are fixed test strings,
// already quoted for the shell where needed; never outside input.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace TestSupport {

struct ProgramRun {
    int code = -1;    // exit code, -1 when it did not exit normally
    std::string out;  // stdout, and stderr when merged
};

// The program in the build folder (TESSALUNE_BIN, set by the shared test main), or
// empty when it was not built.
inline std::string ProgramPath(const std::string& name) {
    const char* bin = std::getenv("TESSALUNE_BIN");
    if (!bin) return {};
    const std::filesystem::path p = std::filesystem::path(bin) / name;
    return std::filesystem::exists(p) ? p.string() : std::string();
}

// A shell command line (a fixed test string) and what it wrote to stdout.
inline ProgramRun RunShell(const std::string& cmd) {
    ProgramRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline ProgramRun RunProgram(const std::string& name, const std::string& args, bool mergeStderr = true) {
    const std::string path = ProgramPath(name);
    if (path.empty()) return {};
    return RunShell("'" + path + "' " + args + (mergeStderr ? " 2>&1" : " 2>/dev/null"));
}

// The game (its output and errors merged); the shared test main sets headless drivers.
inline ProgramRun RunGame(const std::string& args) { return RunProgram("tessalune", args); }

}  // namespace TestSupport
