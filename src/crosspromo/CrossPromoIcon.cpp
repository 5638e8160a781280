/*
 * Shows a picture that opens a link when clicked and, for banner slots, shakes it at random
 * intervals. InitCrossPromoIcon comes first, as it sets the view, the rect and the scale and binds
 * the click. The shaking is a loop: StartDelayAnimation sets a wait, UpdateIcon ends it and calls
 * StartAnimation, and the finished tween starts the next wait.
 */
#include "crosspromo/CrossPromoIcon.h"

#include "crosspromo/CrossPromoUtils.h"
#include "crosspromo/ICrossPromoView.h"
#include "framework/generic/MathExtensions.h"
#include "platform/EventTrigger.h"
#include "platform/Log.h"
#include "platform/UrlOpener.h"
#include "platform/World.h"

namespace CrossPromo {

void CrossPromoIcon::InitCrossPromoIcon(ICrossPromoView* controller, float scaleSize) {
    m_controller = controller;
    // Until SetSpriteAndUrl supplies a link, a press opens nothing.
    m_url.clear();
    m_rect = &Rect();
    InitScaleSize(scaleSize);
    m_scaleSize = scaleSize;
    // The icon's button: a click on its own object presses it.
    if (auto* trigger = GetComponent<Platform::UiEventTrigger>())
        trigger->On(Platform::PointerEventType::Click, "crosspromo", [this](const Platform::PointerEvent&) { OnPress(); });
}

void CrossPromoIcon::InitScaleSize(float scaleSize) { Rect().localScale = {scaleSize, scaleSize}; }

void CrossPromoIcon::SetSpriteAndUrl(Platform::SpritePtr sprite, const std::string& url) {
    if (m_image) m_image->sprite = std::move(sprite);
    m_url = url;
}

void CrossPromoIcon::Show() { Object()->SetActive(true); }

void CrossPromoIcon::Hide() { Object()->SetActive(false); }

float CrossPromoIcon::GetWidth() const { return m_rect ? m_rect->Size().x : Rect().Size().x; }

float CrossPromoIcon::GetHeight() const { return m_rect ? m_rect->Size().y : Rect().Size().y; }

// The view hears of the press even when the link is empty or refused.
void CrossPromoIcon::OnPress() {
    if (!m_url.empty()) {
        Platform::UrlOpener* urls = GetWorld().GetServices().urls;
        if (!CrossPromoUtils::IsOpenableLink(m_url))
            Platform::Log::Warning("cross promo : link not opened (only http and https): " + m_url);
        else if (urls)
            urls->Open(m_url);
    }
    if (m_controller) m_controller->OnIconPress();
}

void CrossPromoIcon::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_image, "m_image");
    v.Ref(m_placeHolder, "m_placeHolder");
}

void BannerIcon::InitCrossPromoIcon(ICrossPromoView* controller, float scaleSize) {
    CrossPromoIcon::InitCrossPromoIcon(controller, scaleSize);
    m_moveTween = std::make_unique<Quillon::Tween::CTweenChainer>();
    if (m_placeHolder && m_placeHolder->Owner()) m_moveTween->Add(m_placeHolder->Owner(), true);
    m_rand = Quillon::MathExtensions::GetRandom();
    m_timer.reset();
}

void BannerIcon::StartDelayAnimation() {
    // A wait in progress is kept, so showing the strip again does not restart it.
    if (m_timer) return;
    // The upper bound is excluded: the wait is 1 to 6 seconds.
    m_timer.emplace(m_rand.Range(1, 7));
}

void BannerIcon::UpdateIcon(float dt) {
    // The tween advances before the timer is checked, so a shake started in this call first moves
    // on the next one.
    if (m_moveTween) m_moveTween->Update(dt);
    if (m_timer && !m_timer->UpdateTimer(dt)) {
        // Cleared before the shake starts, because StartDelayAnimation does nothing while a timer
        // is set.
        m_timer.reset();
        StartAnimation();
    }
}

void BannerIcon::StartAnimation() {
    if (!m_moveTween) return;
    const int r = m_rand.Range(1, 3);
    m_moveTween->PlayExistingTween(r == 1 ? "tw_shake1" : "tw_shake2", [this] {
        // The loop ends here once the view is hidden; the banner's next Show starts it again.
        if (m_controller && m_controller->IsVisible()) StartDelayAnimation();
    });
}

float BannerIcon::GetX() const { return Rect().anchoredPosition.x; }

float BannerIcon::GetY() const { return Rect().anchoredPosition.y; }

void BannerIcon::SetPosition(Platform::Vector2 pos) { Rect().anchoredPosition = pos; }

}  // namespace CrossPromo
