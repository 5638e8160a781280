/*
 * Flips an object's horizontal layout when the reading direction changes; the same arithmetic run
 * again restores it.
 */
#include "framework/locale/MirrorInRightToLeft.h"

#include "framework/locale/LocaleText.h"
#include "platform/Graphics.h"

namespace Quillon::Locale {

void MirrorInRightToLeft::SetRightToLeft(bool rtl) {
    // Repeating the current direction must do nothing, since a second flip would undo the first.
    if (rtl == m_mirrored || !Object()) return;
    m_mirrored = rtl;
    Platform::UiRect& rect = Object()->Rect();
    // The mirror image about the parent's vertical centre line, whatever the anchors.
    const float anchorMin = rect.anchorMin.x;
    // Anchors 0.1 to 0.4 become 0.6 to 0.9; min and max trade places to stay in order.
    rect.anchorMin.x = 1.0f - rect.anchorMax.x;
    rect.anchorMax.x = 1.0f - anchorMin;
    rect.anchoredPosition.x = -rect.anchoredPosition.x;
    rect.pivot.x = 1.0f - rect.pivot.x;
    auto* text = Object()->GetComponent<Platform::UiText>();
    if (text && !Object()->GetComponent<LocaleText>()) text->rightToLeft = rtl;
}

}  // namespace Quillon::Locale
