// One dim behind a scene's screens (continue, end): it fades in as a screen shows and
// stays on through a hand-over from one screen to the next, which leaves a frame or
// two with no screen shown while the request waits for the first to finish hiding.
#pragma once
#include <vector>

#include "platform/Graphics.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks::Scenes {

class ScreenDim : public Platform::Component<ScreenDim> {
public:
    static constexpr float kFade = 0.25f;  // seconds from clear to full and back
    static constexpr float kHold = 0.2f;   // how long the dim waits for the next screen

    std::vector<Platform::SceneObject*> m_screens;  // the screens' roots
    float m_fullAlpha = 0.7f;                       // the dim colour's own alpha

    void OnStart() override { Apply(); }
    void OnFrame(float dt) override;
    void VisitSetup(Platform::SetupVisitor& v) override { v.Ref(m_screens, "m_screens"); }
    // 0 to 1: how far the dim is on.
    float Level() const { return m_level; }

private:
    void Apply();

    float m_level = 0.0f;
    float m_sinceShown = kHold;  // seconds since a screen was last shown
};

}  // namespace Fernwick::Blocks::Scenes
