/*
 * Turns the image addresses of a catalogue into cache file names and paths, and measures and
 * prunes the cache folder. GetFileName cuts the name out of an address, and CachePath joins it to
 * CacheFolder's result once IsSafeFileName accepts it; an empty string means there is no path to
 * use. KeptName gives the same picture's key in the asset store, so PruneCache can drop the sprite
 * along with the file. Nothing is remembered between calls: the folder, the asset store and the
 * clock come from the World passed in.
 */
#include "crosspromo/CrossPromoUtils.h"

#include <ctime>
#include <filesystem>

#include "platform/AssetStore.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/UrlOpener.h"

namespace CrossPromo {

// "a/b/icon.png?raw=1" gives "icon.png". An address ending in "/" gives an empty name, which
// IsSafeFileName refuses.
std::string CrossPromoUtils::GetFileName(std::string_view filePath) {
    const size_t slash = filePath.rfind('/');
    std::string name(slash == std::string_view::npos ? filePath : filePath.substr(slash + 1));
    static constexpr std::string_view kRaw = "?raw=1";
    // The search resumes where the text was cut, since the rest has moved up to that place:
    // "a?raw=1?raw=1" becomes "a".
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
        // Where char is signed, the bytes of a UTF-8 letter are negative and would count as
        // control characters without this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\') return no("name with a path separator");
        if (c < 0x20 || c == 0x7F) return no("name with a control character");
    }
    // On Windows a name such as "C:pic.png" carries its own root, and joining it to the folder
    // could replace the folder.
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
    // Both sides are normalised as text, so the parent comparison works before the file exists.
    const fs::path base = fs::path(folder).lexically_normal();
    const fs::path path = (base / std::string(fileName)).lexically_normal();
    if (path.parent_path() != base) return {};
    return path.string();
}

Platform::ImageCodec::Limits CrossPromoUtils::PictureLimits() { return Platform::ImageCodec::Limits{}; }

std::string CrossPromoUtils::KeptName(std::string_view fileName) { return std::string(kFolderName) + "/" + std::string(fileName); }

int CrossPromoUtils::PruneCache(Platform::World& world, const std::set<std::string>& keep) {
    namespace fs = std::filesystem;
    const std::string folder = CacheFolder(world);
    std::error_code ec;
    // symlink_status looks at the entry itself rather than a link's target; a missing folder also
    // ends here with 0.
    if (folder.empty() || !fs::is_directory(fs::symlink_status(folder, ec))) return 0;
    Platform::AssetStore* assets = world.GetServices().assets;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        std::error_code statusError;
        const fs::file_status status = entry.symlink_status(statusError);
        if (keep.count(name) || name.find(".tmp.") != std::string::npos) continue;  // a write under way
        // Subfolders and special files stay, even though no catalogue names them.
        if (!fs::is_regular_file(status) && !fs::is_symlink(status)) continue;
        if (Platform::Files::Delete(entry.path().string())) ++removed;
        // A null picture drops the kept sprite, and this happens even when the file could not be
        // deleted.
        if (assets) assets->KeepPicture(KeptName(name), nullptr);
    }
    if (removed) Platform::Log::Info("cross promo : removed " + std::to_string(removed) + " cached pictures no catalogue names");
    return removed;
}

size_t CrossPromoUtils::CacheBytes(Platform::World& world) {
    namespace fs = std::filesystem;
    const std::string folder = CacheFolder(world);
    std::error_code ec;
    size_t total = 0;
    if (folder.empty()) return 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        std::error_code sizeError;
        if (entry.is_regular_file(sizeError)) {
            const uintmax_t size = entry.file_size(sizeError);
            // On failure file_size returns the largest uintmax_t, which would wreck the total, so
            // a file that vanished since the listing is left out.
            if (!sizeError) total += static_cast<size_t>(size);
        }
    }
    return total;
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
