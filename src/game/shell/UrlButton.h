// A button that pulses gently and opens a configured link when tapped.
#pragma once
#include <memory>
#include <string>

#include "framework/tween/CTweens.h"
#include "framework/tween/TweenChainer.h"
#include "framework/ui/GestureHandler.h"
#include "platform/SceneObject.h"

namespace Quillon::Pretend {

class UrlButton final : public Platform::Component<UrlButton> {
public:
    // Scene set-up: the link of each platform.
    std::string LinkAndroid;
    std::string LinkIOS;

    UrlButton() = default;
    // A copy takes the links; it makes its own handler and pulse when it starts.
    UrlButton(const UrlButton&) = delete;
    void VisitSetup(Platform::SetupVisitor& v) override {
        v.Value(LinkAndroid, "LinkAndroid");
        v.Value(LinkIOS, "LinkIOS");
    }

    void OnStart() override;
    void OnFrame(float dt) override;
    void OnTap(Platform::Vector2 pos);

    Tween::CTweenChainer* Chainer() const { return m_tweener.get(); }

private:
    std::unique_ptr<UI::CGestureHandler> m_tapHandler;
    std::unique_ptr<Tween::CTweenScale> m_pulse;  // owned here; the chainer only refers to it
    std::unique_ptr<Tween::CTweenChainer> m_tweener;
};

}  // namespace Quillon::Pretend
