/*
 * Sets up a tap handler and an endless pulse at start, and moves the pulse on by each frame's dt.
 * A tap passes the running platform's link to OpenLink and ignores the result, so an empty link
 * makes the tap do nothing.
 */
#include "game/shell/UrlButton.h"

#include "game/shell/Links.h"
#include "platform/World.h"

namespace Quillon::Pretend {

void UrlButton::OnStart() {
    m_tapHandler = std::make_unique<UI::CGestureHandler>(*Object());
    m_tapHandler->SetTappable();
    m_tapHandler->OnTapListeners.Add([this](Platform::Vector2 pos) { OnTap(pos); });

    // Up to 1.1 and back, for ever.
    m_pulse = std::make_unique<Tween::CTweenScale>(
        Object(), Tween::ScaleData({1.1f, 1.1f}, 1.0f, Tween::Easing::OutQuad, 0.0f),
        Tween::LoopData(-1, Tween::Loop::Yoyo), Tween::TargetType::Rect);
    m_tweener = std::make_unique<Tween::CTweenChainer>(Tween::TweenerType::Simultaneous);
    m_tweener->Add(m_pulse.get());
    m_tweener->PlayExistingAll();
}

void UrlButton::OnFrame(float dt) {
    // There is no tweener until OnStart has made one.
    if (m_tweener) m_tweener->Update(dt);
}

void UrlButton::OnTap(Platform::Vector2 /*pos*/) {
    Platform::World& world = GetWorld();
    Fernwick::Blocks::OpenLink(world, Fernwick::Blocks::ForPlatform(world, LinkAndroid, LinkIOS));
}

}  // namespace Quillon::Pretend
