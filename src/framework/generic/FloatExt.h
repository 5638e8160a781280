// Stored float arrays back to vectors and colours (tween start and end values).
#pragma once
#include <span>

#include "platform/Math.h"

namespace Quillon {

class FloatExt {
public:
    // Missing entries read as 0 and are logged: scene data should never be short.
    static Platform::Vector2 ToVector2(std::span<const float> f);
    static Platform::Color ToColor(std::span<const float> f);
};

}  // namespace Quillon
