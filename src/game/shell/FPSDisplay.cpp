#include "game/shell/FPSDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/World.h"

namespace Fernwick::Blocks {

namespace {
// Into a caller's buffer, so the per-frame overlay allocates nothing.
std::string_view FormatInto(float dt, char (&buf)[48]) {
    const float fps = (dt > 0.0f && std::isfinite(dt)) ? 1.0f / dt : 0.0f;
    const int n = std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", static_cast<double>(dt) * 1000.0,
                                static_cast<double>(fps));
    return {buf, n > 0 ? std::min(static_cast<size_t>(n), sizeof buf - 1) : 0};
}
}  // namespace

std::string FPSDisplay::Format(float dt) {
    char buf[48];
    return std::string(FormatInto(dt, buf));
}

void FPSDisplay::OnGui() {
    Platform::World& world = GetWorld();
    const int screenHeight = static_cast<int>(world.ScreenSize().y);
    char buf[48];
    // The label box is LabelHeight tall; the text is drawn at the font size.
    world.DrawGuiLabel({0.0f, 0.0f}, static_cast<float>(FontSize(screenHeight)), Platform::Color::White(),
                       FormatInto(deltaTime, buf));
}

}  // namespace Fernwick::Blocks
