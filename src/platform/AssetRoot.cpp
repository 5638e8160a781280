/*
 * Locates the asset folder: a non-empty TESSALUNE_ASSETS wins, otherwise it is derived from the
 * executable's own path. AssetPath works the root out anew on each call.
 */
#include "platform/AssetRoot.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace Platform {

namespace {
std::string ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable link the search starts from the working directory.
    if (ec || exe.empty()) return ".";
    return exe.parent_path().string();
}
}  // namespace

std::string AssetRoot() {
    const char* env = std::getenv("TESSALUNE_ASSETS");
    if (env && env[0] != '\0') return env;
    // Beside the executable in a build folder; under share/ once installed.
    const std::filesystem::path exe = ExecutableFolder();
    std::error_code ec;
    const std::filesystem::path installed = exe.parent_path() / "share" / "tessalune" / "assets";
    // An executable in /opt/x/bin tries /opt/x/bin/assets, then /opt/x/share/tessalune/assets. If
    // neither is a folder, the first is returned.
    if (!std::filesystem::is_directory(exe / "assets", ec) && std::filesystem::is_directory(installed, ec))
        return installed.string();
    return (exe / "assets").string();
}

std::string AssetPath(const std::string& relative) {
    return (std::filesystem::path(AssetRoot()) / relative).string();
}

}  // namespace Platform
