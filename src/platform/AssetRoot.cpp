#include "platform/AssetRoot.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Platform {

namespace {
std::string ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return ".";
    return exe.parent_path().string();
}
}  // namespace

std::string AssetRoot() {
    const char* env = std::getenv("TESSALUNE_ASSETS");
    if (env && env[0] != '\0') return env;
    return (std::filesystem::path(ExecutableFolder()) / "assets").string();
}

std::string AssetPath(const std::string& relative) {
    return (std::filesystem::path(AssetRoot()) / relative).string();
}

}  // namespace Platform
