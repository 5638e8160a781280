/*
 * Lays out an edge strip of promo icons and drives its delayed slide-in. InitView must come first:
 * it records the shown and hidden places, prepares the icons and asks for their pictures. After
 * that, UpdatePictures fills slots as decodes finish, while UpdateView advances the delay, the
 * slide and the icons. The slot index ties together m_icons, m_pictures, m_urls and the stored
 * banners, so slot i carries banner i throughout.
 */
#include "crosspromo/CrossPromoBanner.h"

#include <algorithm>

#include "crosspromo/CrossPromoPersister.h"
#include "crosspromo/CrossPromoUtils.h"
#include "platform/World.h"

namespace CrossPromo {

using Platform::Vector2;

bool CrossPromoBanner::IsVisible() const { return Object()->ActiveSelf(); }

// The order matters: the scale is settled before InitIcons hands it out, and InitPosition sets the
// two places that Hide and the tween then use.
void CrossPromoBanner::InitView(CrossPromoPersister& persister) {
    m_uiRect = &Rect();
    m_persister = &persister;
    if (m_scaleSize == 0.0f) m_scaleSize = 1.0f;
    InitPosition();
    InitIcons();
    m_timer.reset();
    Hide();
    m_tweenShow = std::make_unique<Quillon::Tween::CTweenMove>(Object(), m_showPos, 0.3f, Quillon::Tween::Easing::OutQuad,
                                                               Quillon::Tween::TargetType::Rect);
    // These are raw pointers into m_tweenShow, so the list has to be rebuilt whenever that tween
    // is replaced.
    m_tweens = {m_tweenShow.get()};
    RefreshIcons();
}

// Takes the current anchored position as the shown place, so it must run while the strip still
// stands where it was built; it leaves the strip at the hidden place.
void CrossPromoBanner::InitPosition() {
    Platform::UiRect& r = *m_uiRect;
    m_showPos = r.anchoredPosition;
    switch (m_position) {
        case Position::top:
            r.SetAnchors({0, 1}, {1, 1});
            r.pivot = {0.5f, 1};
            r.sizeDelta.y = m_viewThick;
            // The pivot is on the outer edge, so a shift by the strip's own thickness clears the
            // screen: shown at y 0, hidden at y 100.
            m_hidePos = m_showPos + Vector2{0, m_viewThick};
            break;
        case Position::bottom:
            r.SetAnchors({0, 0}, {1, 0});
            r.pivot = {0.5f, 0};
            r.sizeDelta.y = m_viewThick;
            m_hidePos = m_showPos + Vector2{0, -m_viewThick};
            break;
        case Position::left:
        case Position::right: {
            const bool left = m_position == Position::left;
            r.SetAnchors({left ? 0.0f : 1.0f, 0}, {left ? 0.0f : 1.0f, 1});
            r.pivot = {left ? 0.0f : 1.0f, 0.5f};
            r.SetOffsetMin({r.OffsetMin().x, 0});
            r.SetOffsetMax({r.OffsetMax().x, 0});
            r.sizeDelta.x = m_viewThick;
            m_hidePos = m_showPos + Vector2{left ? -m_viewThick : m_viewThick, 0};
            break;
        }
        default:
            m_hidePos = m_showPos;
            break;
    }
    r.anchoredPosition = m_hidePos;
}

void CrossPromoBanner::InitIcons() {
    for (BannerIcon* icon : m_icons)
        if (icon) icon->InitCrossPromoIcon(this, m_scaleSize);
}

void CrossPromoBanner::RefreshIcons() {
    for (BannerIcon* icon : m_icons)
        if (icon) icon->Hide();
    // Fresh entries let go of earlier requests, so a decode still running for an old banner cannot
    // land in a slot that now has another one.
    m_pictures.assign(m_icons.size(), CachedPicture{});
    m_urls.assign(m_icons.size(), std::string());
    if (!m_persister) return;
    const std::vector<IconData>& banners = m_persister->StoredData().banners;
    for (size_t i = 0; i < banners.size() && i < m_icons.size(); ++i) {
        if (!m_icons[i]) continue;
        // Kept beside the request because the picture may arrive frames later, when ShowIcon needs
        // the address that belongs to it.
        m_urls[i] = banners[i].url;
        // Not ready (or not cached): the slot stays hidden but keeps its place.
        if (Platform::SpritePtr kept = m_pictures[i].Ask(GetWorld(), CrossPromoUtils::GetFileName(banners[i].img)))
            ShowIcon(i, std::move(kept));
    }
    RepositionIcons(m_position);
}

// Failed pictures count as finished, so a missing file does not keep this true.
bool CrossPromoBanner::IsLoadingPictures() const {
    for (const CachedPicture& picture : m_pictures)
        if (picture.IsPending()) return true;
    return false;
}

// Earlier slots get the start budget first. With one start and three waiting slots, one decode
// begins per call; slots already decoding can still finish at zero.
void CrossPromoBanner::UpdatePictures(int& starts) {
    for (size_t i = 0; i < m_pictures.size(); ++i)
        if (Platform::SpritePtr ready = m_pictures[i].Update(GetWorld(), starts)) ShowIcon(i, std::move(ready));
}

void CrossPromoBanner::ShowIcon(size_t slot, Platform::SpritePtr sprite) {
    BannerIcon* icon = slot < m_icons.size() ? m_icons[slot] : nullptr;
    if (!icon) return;
    icon->SetSpriteAndUrl(std::move(sprite), m_urls[slot]);
    icon->Show();
}

Vector2 CrossPromoBanner::SlotPosition(Position position, float length, float slotLength, float halfAcross,
                                       float offset, int n, int k) {
    const float half = m_viewThick / 2.0f;
    // Length 1000 with three slots of 100 gives gaps of 175 and centres at -275, 0 and 275. Slots
    // too long for the strip make the gap negative, and they overlap.
    const float gap = (length - static_cast<float>(n) * slotLength) / static_cast<float>(n + 1);
    const float along = -length / 2.0f + gap + slotLength / 2.0f + static_cast<float>(k) * (slotLength + gap);
    switch (position) {
        // The offset counts inward from the outer edge: with half 50, halfAcross 40 and offset 5
        // the centre is at 5, so the slot's outer side is at 45.
        case Position::top: return {along, half - halfAcross - offset};
        case Position::bottom: return {along, halfAcross - half + offset};
        case Position::left: return {halfAcross - half + offset, along};
        case Position::right: return {half - halfAcross - offset, along};
    }
    return {along, 0};
}

// The argument is ignored in favour of m_position. The first icon's size stands for all slots, and
// hidden or null slots within n still take up their space.
void CrossPromoBanner::RepositionIcons(Position) {
    if (m_icons.empty() || !m_icons.front() || !m_persister) return;  // no slots: nothing to lay out
    const int n = static_cast<int>(std::min(m_icons.size(), m_persister->StoredData().banners.size()));
    const bool horizontal = m_position == Position::top || m_position == Position::bottom;
    const BannerIcon& first = *m_icons.front();
    const float length = horizontal ? GetWidth() : GetHeight();
    const float slot = horizontal ? first.GetScaledWidth() : first.GetScaledHeight();
    const float halfAcross = (horizontal ? first.GetScaledHeight() : first.GetScaledWidth()) / 2.0f;
    const float offset = m_offset * m_scaleSize;
    for (int k = 0; k < n; ++k)
        if (m_icons[static_cast<size_t>(k)])
            m_icons[static_cast<size_t>(k)]->SetPosition(SlotPosition(m_position, length, slot, halfAcross, offset, n, k));
}

// While a delay is pending, further calls are ignored, even one with delay 0; Hide clears the
// delay.
void CrossPromoBanner::Show(int delay) {
    if (m_timer) return;
    if (delay == 0) {
        Show();
        return;
    }
    m_timer.emplace(delay);
}

void CrossPromoBanner::Show() {
    Object()->SetActive(true);
    if (m_tweenShow) m_tweenShow->Start();
    for (BannerIcon* icon : m_icons)
        if (icon) icon->StartDelayAnimation();
}

// Also cancels a pending delayed show, and jumps to the hidden place without a slide.
void CrossPromoBanner::Hide() {
    m_timer.reset();
    Object()->SetActive(false);
    if (m_uiRect) m_uiRect->anchoredPosition = m_hidePos;
}

// Must be called while the strip is hidden too, since the delay counts down here. The timer is
// handled first, so a show that falls due gets its first tween step in the same call.
void CrossPromoBanner::UpdateView(float dt) {
    if (m_timer && !m_timer->UpdateTimer(dt)) {
        m_timer.reset();
        Show();
    }
    for (Quillon::Tween::ITween* tween : m_tweens) tween->UpdateTween(dt);
    for (BannerIcon* icon : m_icons)
        if (icon) icon->UpdateIcon(dt);
}

float CrossPromoBanner::GetWidth() const { return (m_uiRect ? *m_uiRect : Rect()).Size().x; }

float CrossPromoBanner::GetHeight() const { return (m_uiRect ? *m_uiRect : Rect()).Size().y; }

}  // namespace CrossPromo
