// The icons of the cross-promotion views: a picture with a link. BannerIcon wobbles
// now and then ("tw_shake1" or "tw_shake2" on its place holder, 1 to 6 s apart);
// PopupIcon is the popup's one big picture.
//
// Set-up: m_image (the picture), m_placeHolder (the part that wobbles, with the
// shake tweens). OnPress is bound to the icon's button: it opens the link (http
// and https only) and tells the view; InitCrossPromoIcon binds it to the click of a
// UiEventTrigger on the icon's own object.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "framework/generic/Random.h"
#include "framework/generic/Timer.h"
#include "framework/tween/TweenChainer.h"
#include "platform/Graphics.h"
#include "platform/SceneObject.h"

namespace CrossPromo {

class ICrossPromoView;

class CrossPromoIcon : public Platform::SceneComponent {
public:
    Platform::UiImage* m_image = nullptr;
    Platform::UiRect* m_placeHolder = nullptr;

    CrossPromoIcon() = default;
    CrossPromoIcon(const CrossPromoIcon&) = delete;  // a copy is its listed set-up

    virtual void InitCrossPromoIcon(ICrossPromoView* controller, float scaleSize);
    void InitScaleSize(float scaleSize);
    void SetSpriteAndUrl(Platform::SpritePtr sprite, const std::string& url);
    void Show();
    void Hide();
    float GetWidth() const;
    float GetHeight() const;
    float GetScaledWidth() const { return GetWidth() * m_scaleSize; }
    float GetScaledHeight() const { return GetHeight() * m_scaleSize; }
    void OnPress();

    const std::string& Url() const { return m_url; }
    void VisitSetup(Platform::SetupVisitor& v) override;

protected:
    ICrossPromoView* m_controller = nullptr;
    Platform::UiRect* m_rect = nullptr;
    float m_scaleSize = 1.0f;
    std::string m_url;
};

class BannerIcon : public Platform::Component<BannerIcon, CrossPromoIcon> {
public:
    BannerIcon() = default;
    // A copy takes the set-up; it makes its own chainer at init.
    BannerIcon(const BannerIcon&) = delete;

    void InitCrossPromoIcon(ICrossPromoView* controller, float scaleSize) override;
    void UpdateIcon(float dt);
    void StartDelayAnimation();
    void StartAnimation();
    float GetX() const;
    float GetY() const;
    void SetPosition(Platform::Vector2 pos);

    bool IsWaiting() const { return m_timer.has_value(); }
    bool IsWobbling() const { return m_moveTween && m_moveTween->IsPlaying(); }

private:
    std::optional<Quillon::Chrono::Timer> m_timer;
    std::unique_ptr<Quillon::Tween::CTweenChainer> m_moveTween;
    Quillon::Random m_rand;
};

class PopupIcon : public Platform::Component<PopupIcon, CrossPromoIcon> {};

}  // namespace CrossPromo
