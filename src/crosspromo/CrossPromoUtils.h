// Helpers of the cross promotion: cached picture names and paths, loading a cached
// picture, the current second, and which links may be opened.
//
// A cached picture's name comes from downloaded data, so it is checked before any
// path is made of it: empty, ".", "..", path separators, a drive prefix, control
// characters or more than 255 bytes are refused.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Graphics.h"
#include "platform/World.h"

namespace CrossPromo {

class CrossPromoUtils {
public:
    static constexpr const char* kFolderName = "crosspromo";
    // A cached picture is at most this large (a downloaded one is at most 8 MiB
    // before it is decoded and written again as PNG).
    static constexpr size_t kMaxCachedPictureBytes = size_t(32) << 20;

    // The part after the last "/", every "?raw=1" removed.
    static std::string GetFileName(std::string_view filePath);
    // Whether a cached picture may be called this; why not in `why`.
    static bool IsSafeFileName(std::string_view name, std::string* why = nullptr);
    // <data folder>/crosspromo, or empty without a data folder.
    static std::string CacheFolder(Platform::World& world);
    // <data folder>/crosspromo/<fileName>; empty for an unsafe name or no data folder.
    static std::string CachePath(Platform::World& world, std::string_view fileName);
    // The cached picture decoded; null when it is missing, unsafe or not a picture.
    static Platform::SpritePtr LoadTexture(Platform::World& world, const std::string& fileName);
    // Seconds since 1970-01-01 UTC from the world's clock (the system's without one).
    static int64_t GetCurrentSecond(Platform::World& world);
    // Catalogue links open only when they are http or https with a host.
    static bool IsOpenableLink(std::string_view url);
};

}  // namespace CrossPromo
