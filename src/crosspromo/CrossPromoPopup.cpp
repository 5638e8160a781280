/*
 * Shows the stored popups one at a time in a dialog, moving to the next on each close. RefreshIcon
 * picks the entry at m_indexPopup and asks m_picture for it; UpdatePictures later passes the
 * decoded sprite to ShowPicture, and only then uses m_next for the other entries. A show can wait
 * on the delay timer, then on the pending picture, then on the dialog queue, and UpdateView moves
 * the first two on. InitView has to come first, as it supplies the persister and the fade.
 */
#include "crosspromo/CrossPromoPopup.h"

#include "crosspromo/CrossPromoPersister.h"
#include "crosspromo/CrossPromoUtils.h"
#include "platform/EventTrigger.h"
#include "platform/World.h"

namespace CrossPromo {

bool CrossPromoPopup::IsVisible() const { return Object()->ActiveSelf(); }

void CrossPromoPopup::InitView(CrossPromoPersister& persister) {
    m_alphaGroup = GetComponent<Platform::UiAlphaGroup>();
    if (!m_alphaGroup) m_alphaGroup = Object()->AddComponent<Platform::UiAlphaGroup>();
    if (m_scaleSize == 0.0f) m_scaleSize = 1.0f;
    m_persister = &persister;
    m_timer.reset();
    if (m_icon) m_icon->InitCrossPromoIcon(this, m_scaleSize);
    SetCloseButtonScale();
    if (m_closeButton && m_closeButton->Owner())
        if (auto* trigger = m_closeButton->Owner()->GetComponent<Platform::UiEventTrigger>())
            trigger->On(Platform::PointerEventType::Click, "crosspromo", [this](const Platform::PointerEvent&) { OnClose(); });
    Hide();
    m_tweenShow = std::make_unique<Quillon::Tween::CTweenFade>(Object(), 1.0f, 0.2f, 0.0f, Quillon::Tween::Easing::Linear,
                                                               Quillon::Tween::TargetType::AlphaGroup);
    // These are raw pointers to what m_tweenShow owns, so the list is replaced as a whole: a
    // second InitView leaves no pointer to the freed fade.
    m_tweens = {m_tweenShow.get()};
    m_indexPopup = 0;
    RefreshIcon();
}

void CrossPromoPopup::SetCloseButtonScale() {
    if (!m_closeButton || !m_icon) return;
    const float s = m_scaleSize;
    m_closeButton->localScale = {s, s};
    // The picture keeps its own aspect inside the icon's box: sit on the corner of
    // what is drawn, not of the box.
    const Platform::UiRect& iconRect = m_icon->Rect();
    Platform::Rect drawn = iconRect.LocalRect();
    if (m_icon->m_image) drawn = m_icon->m_image->DrawnRect();
    const Platform::Vector2 scale = iconRect.localScale;
    const Platform::Vector2 corner = iconRect.anchoredPosition + Platform::Vector2{drawn.x * scale.x, (drawn.y + drawn.height) * scale.y};
    // With the icon at (0, 0), scale 2 and a drawn rect of x -100, y -50, height 100, the corner
    // is (-200, 100); with s also 2 the button lands at (-190, 90).
    m_closeButton->anchoredPosition = {corner.x + 5 * s, corner.y - 5 * s};
}

void CrossPromoPopup::RefreshIcon() {
    if (!m_persister || !m_icon) return;
    const std::vector<IconData>& popups = m_persister->StoredData().popups;
    if (popups.empty()) return;
    // A newer, shorter catalogue may leave the index past its end: start again.
    if (m_indexPopup < 0 || static_cast<size_t>(m_indexPopup) >= popups.size()) m_indexPopup = 0;
    // Hidden until ShowPicture sets sprite and link together, so the old picture is not left up
    // while the new one is prepared.
    m_icon->Hide();
    const IconData& popup = popups[static_cast<size_t>(m_indexPopup)];
    m_url = popup.url;
    m_nextIndex = 0;  // the list may be another one now
    m_nextPixels = 0;
    if (Platform::SpritePtr kept = m_picture.Ask(GetWorld(), CrossPromoUtils::GetFileName(popup.img)))
        ShowPicture(std::move(kept));
}

void CrossPromoPopup::ShowPicture(Platform::SpritePtr sprite) {
    m_icon->SetSpriteAndUrl(std::move(sprite), m_url);
    SetCloseButtonScale();
    m_icon->Show();
}

void CrossPromoPopup::UpdatePictures(int& starts) {
    if (Platform::SpritePtr ready = m_picture.Update(GetWorld(), starts)) ShowPicture(std::move(ready));
    if (m_picture.IsPending() || !m_persister) return;
    // The sprite itself is not used here, only its pixels are counted. The limit is tested before
    // an entry is asked for, so the sum can pass it by the last picture.
    if (Platform::SpritePtr ready = m_next.Update(GetWorld(), starts))
        m_nextPixels += int64_t(ready->width) * ready->height;
    if (m_next.IsPending()) return;
    const std::vector<IconData>& popups = m_persister->StoredData().popups;
    while (m_nextIndex < popups.size() && m_nextIndex < CrossPromoUtils::kMaxIcons &&
           m_nextPixels <= CrossPromoUtils::kCatalogueMaxPixels) {
        // The index moves on whatever the outcome, so an entry is not asked for again until
        // RefreshIcon resets it. One that leaves nothing pending is passed over within the same
        // call.
        m_next.Ask(GetWorld(), CrossPromoUtils::GetFileName(popups[m_nextIndex++].img));
        if (m_next.IsPending()) {
            m_next.Update(GetWorld(), starts);  // one may already run this frame: then the next
            return;
        }
    }
}

void CrossPromoPopup::Show(int delay) {
    // A request made during a wait or while open is dropped, so it does not restart the timer.
    if (IsWaitingToShow() || IsVisible()) return;
    if (delay == 0) {
        Show();
        return;
    }
    m_timer.emplace(delay);
}

void CrossPromoPopup::Show() {
    // Never open on a picture still being prepared: wait for it.
    if (m_picture.IsPending()) {
        m_showWhenReady = true;
        return;
    }
    m_showWhenReady = false;
    Quillon::UI::OpenWhenFree(*this);
}

void CrossPromoPopup::OpenDialog() {
    Object()->SetActive(true);
    if (m_tweenShow) m_tweenShow->Start();
}

void CrossPromoPopup::Hide() {
    m_timer.reset();
    m_showWhenReady = false;
    // Without this, a show already handed to the queue could still open after the hide.
    if (Quillon::UI::DialogQueue* queue = Quillon::UI::DialogQueue::Find()) queue->Withdraw(*this);
    Object()->SetActive(false);
    if (m_alphaGroup) m_alphaGroup->alpha = 0.0f;
}

void CrossPromoPopup::UpdateView(float dt) {
    if (m_showWhenReady && !m_picture.IsPending()) Show();
    if (m_timer && !m_timer->UpdateTimer(dt)) {
        m_timer.reset();
        Show();
    }
    for (Quillon::Tween::ITween* tween : m_tweens) tween->UpdateTween(dt);
}

void CrossPromoPopup::OnIconPress() { OnClose(); }

void CrossPromoPopup::OnClose() {
    // Hiding comes first so the change of picture is not seen, and the index must move before
    // RefreshIcon reads it.
    Hide();
    AddIndex();
    RefreshIcon();
}

void CrossPromoPopup::AddIndex() {
    ++m_indexPopup;
    const size_t count = m_persister ? m_persister->StoredData().popups.size() : 0;
    // With three popups the index runs 0, 1, 2, 0; with none, or no persister, it stays 0.
    if (static_cast<size_t>(m_indexPopup) >= count) m_indexPopup = 0;
}

}  // namespace CrossPromo
