// A data folder for targets that read files the way a start does: one folder for the
// whole run (in memory when the machine has /dev/shm), emptied before each input.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "FuzzCheck.h"

namespace FuzzFolder {

// A plain buffer, so the exit handler that removes the folder never sees a destroyed string.
inline char g_path[256] = {};

inline std::string Path() {
    namespace fs = std::filesystem;
    if (g_path[0] == '\0') {
        const std::string base = fs::exists("/dev/shm") ? std::string("/dev/shm") : fs::temp_directory_path().string();
        std::snprintf(g_path, sizeof g_path, "%s/tessalune-fuzz-XXXXXX", base.c_str());
        FUZZ_CHECK(::mkdtemp(g_path));
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(g_path, ec);
        });
    }
    return g_path;
}

// Empties the folder and puts `bytes` in it as `name`; the file's path.
inline std::string Fresh(const std::string& name, const std::string& bytes) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Path(), ec)) std::filesystem::remove_all(entry.path(), ec);
    const std::string path = Path() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace FuzzFolder
