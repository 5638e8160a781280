#include "crosspromo/CrossPromoUtils.h"

#include <ctime>
#include <filesystem>

#include "platform/AssetStore.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/UrlOpener.h"

namespace CrossPromo {

std::string CrossPromoUtils::GetFileName(std::string_view filePath) {
    const size_t slash = filePath.rfind('/');
    std::string name(slash == std::string_view::npos ? filePath : filePath.substr(slash + 1));
    static constexpr std::string_view kRaw = "?raw=1";
    for (size_t at = name.find(kRaw); at != std::string::npos; at = name.find(kRaw, at)) name.erase(at, kRaw.size());
    return name;
}

bool CrossPromoUtils::IsSafeFileName(std::string_view name, std::string* why) {
    auto no = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (name.empty()) return no("empty name");
    if (name == "." || name == "..") return no("not a file name");
    if (name.size() > 255) return no("name longer than 255 bytes");
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\') return no("name with a path separator");
        if (c < 0x20 || c == 0x7F) return no("name with a control character");
    }
    if (name.size() >= 2 && name[1] == ':') return no("name with a drive prefix");
    return true;
}

std::string CrossPromoUtils::CacheFolder(Platform::World& world) {
    const Platform::Files* files = world.GetServices().files;
    if (!files || files->DataFolder().empty()) return {};
    std::string folder = Platform::Files::Join(files->DataFolder(), kFolderName);
    // A link would have pictures written and read wherever it points.
    if (Platform::Files::IsLink(folder)) {
        Platform::Log::Error("cross promo : " + folder + " is a symbolic link, not a folder of ours; no pictures are cached");
        return {};
    }
    return folder;
}

std::string CrossPromoUtils::CachePath(Platform::World& world, std::string_view fileName) {
    if (!IsSafeFileName(fileName)) return {};
    const std::string folder = CacheFolder(world);
    if (folder.empty()) return {};
    // The name has no separator, but the joined path must still stay in the folder.
    namespace fs = std::filesystem;
    const fs::path base = fs::path(folder).lexically_normal();
    const fs::path path = (base / std::string(fileName)).lexically_normal();
    if (path.parent_path() != base) return {};
    return path.string();
}

Platform::SpritePtr CrossPromoUtils::LoadTexture(Platform::World& world, const std::string& fileName) {
    const std::string path = CachePath(world, fileName);
    Platform::AssetStore* assets = world.GetServices().assets;
    if (path.empty() || !assets || !Platform::Files::Exists(path)) return nullptr;
    Platform::FileRead read = Platform::Files::Read(path, kMaxCachedPictureBytes);
    if (!read) return nullptr;
    return assets->SpriteFromBytes("crosspromo/" + fileName, read.bytes);
}

int64_t CrossPromoUtils::GetCurrentSecond(Platform::World& world) {
    if (const Platform::Clock* clock = world.GetServices().clock) return clock->NowSeconds();
    return static_cast<int64_t>(std::time(nullptr));
}

bool CrossPromoUtils::IsOpenableLink(std::string_view url) {
    if (!Platform::UrlOpener::IsAllowed(url)) return false;
    auto starts = [url](std::string_view p) {
        if (url.size() < p.size()) return false;
        for (size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

}  // namespace CrossPromo
