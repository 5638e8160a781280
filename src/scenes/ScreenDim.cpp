/*
 * Fades one image's alpha, and switches its pointer catching, from the active state of a scene's
 * screens.
 */
#include "scenes/ScreenDim.h"

#include <algorithm>

namespace Fernwick::Blocks::Scenes {

void ScreenDim::OnFrame(float dt) {
    bool shown = false;
    for (const Platform::SceneObject* s : m_screens) shown = shown || (s && s->ActiveSelf());
    m_sinceShown = shown ? 0.0f : m_sinceShown + dt;
    const float step = kFade > 0 ? dt / kFade : 1.0f;
    // With kFade at 0.25, a dt of 0.05 moves the level by 0.2, so a full fade takes five such
    // frames.
    m_level = m_sinceShown < kHold ? std::min(1.0f, m_level + step) : std::max(0.0f, m_level - step);
    Apply();
}

void ScreenDim::Apply() {
    auto* img = GetComponent<Platform::UiImage>();
    if (!img) return;
    img->color.a = m_fullAlpha * m_level;
    // The game below takes no presses while the dim is on.
    img->catchesPointer = m_level > 0.0f;
}

}  // namespace Fernwick::Blocks::Scenes
