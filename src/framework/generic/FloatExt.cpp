/*
 * Turns float arrays into vectors and colours, reading each entry through one bounds-checked
 * helper.
 */
#include "framework/generic/FloatExt.h"

#include <string>

#include "platform/Log.h"

namespace Quillon {

namespace {
float At(std::span<const float> f, size_t i, size_t needed, const char* what) {
    if (i < f.size()) return f[i];
    // Only the first missing index logs: a colour given 2 values reports at index 2, while index 3
    // silently reads 0.
    if (i == f.size())
        Platform::Log::Error("float ext : " + std::string(what) + " needs " + std::to_string(needed) + " values, got " + std::to_string(f.size()));
    return 0.0f;
}
}  // namespace

Platform::Vector2 FloatExt::ToVector2(std::span<const float> f) {
    return {At(f, 0, 2, "vector"), At(f, 1, 2, "vector")};
}

Platform::Color FloatExt::ToColor(std::span<const float> f) {
    return {At(f, 0, 4, "colour"), At(f, 1, 4, "colour"), At(f, 2, 4, "colour"), At(f, 3, 4, "colour")};
}

}  // namespace Quillon
