#include "game/shell/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "platform/World.h"

namespace Fernwick::Blocks {

std::string FPSDisplay::Format(float dt) {
    const float fps = (dt > 0.0f && std::isfinite(dt)) ? 1.0f / dt : 0.0f;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", static_cast<double>(dt) * 1000.0, static_cast<double>(fps));
    return buf;
}

void FPSDisplay::OnGui() {
    Platform::World& world = GetWorld();
    const int screenHeight = static_cast<int>(world.ScreenSize().y);
    Platform::GuiLabel label;
    label.topLeft = {0.0f, 0.0f};
    // The label box is LabelHeight tall; the text is drawn at the font size.
    label.height = static_cast<float>(FontSize(screenHeight));
    label.color = Platform::Color::White();
    label.text = Format(deltaTime);
    world.DrawGuiLabel(std::move(label));
}

}  // namespace Fernwick::Blocks
