// Helpers of the cross promotion: cached picture names and paths, the cache's room,
// the current second, and which links may be opened.
//
// A cached picture's name comes from downloaded data, so it is checked before any
// path is made of it: empty, ".", "..", path separators, a drive prefix, control
// characters or more than 255 bytes are refused.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "platform/ImageCodec.h"
#include "platform/World.h"

namespace CrossPromo {

class CrossPromoUtils {
public:
    static constexpr const char* kFolderName = "crosspromo";
    // Entries used of each list of a downloaded catalogue; the rest are dropped.
    static constexpr size_t kMaxIcons = 16;
    // A cached picture is at most this large (a downloaded one is at most 8 MiB
    // before it is decoded and written again as PNG; a PNG within the picture limits
    // is smaller than this).
    static constexpr size_t kMaxCachedPictureBytes = size_t(16) << 20;
    // One catalogue's pictures together, on disk and decoded in memory.
    static constexpr size_t kCatalogueMaxBytes = size_t(32) << 20;
    static constexpr int64_t kCatalogueMaxPixels = int64_t(16) << 20;
    // The whole cache folder: the stored catalogue's pictures and the downloading one's.
    static constexpr size_t kCacheMaxBytes = 2 * kCatalogueMaxBytes;

    // What a picture from outside may be: its size, its pixels, its bytes.
    static Platform::ImageCodec::Limits PictureLimits();

    // The part after the last "/", every "?raw=1" removed.
    static std::string GetFileName(std::string_view filePath);
    // Whether a cached picture may be called this; why not in `why`.
    static bool IsSafeFileName(std::string_view name, std::string* why = nullptr);
    // <data folder>/crosspromo, or empty without a data folder.
    static std::string CacheFolder(Platform::World& world);
    // <data folder>/crosspromo/<fileName>; empty for an unsafe name or no data folder.
    static std::string CachePath(Platform::World& world, std::string_view fileName);
    // The asset store's name of a cached picture.
    static std::string KeptName(std::string_view fileName);
    // Removes the cached pictures (and their kept sprites) not named in keep; the
    // number removed. A cache folder that is a link is left alone.
    static int PruneCache(Platform::World& world, const std::set<std::string>& keep);
    // The bytes of the files in the cache folder.
    static size_t CacheBytes(Platform::World& world);
    // Seconds since 1970-01-01 UTC from the world's clock (the system's without one).
    static int64_t GetCurrentSecond(Platform::World& world);
    // Catalogue links open only when they are http or https with a host.
    static bool IsOpenableLink(std::string_view url);
};

}  // namespace CrossPromo
