/*
 * Components that size, scale or place UI rects from the parent's size or from another rect, and
 * the tree walk that runs them. ApplyLayout goes from parent to child, so a parent is fitted
 * before its children read its size. On one object the fits run in component order, which matters
 * because CentreUnder and ScaledOffset read the local scale that FitScale writes.
 */
#include "framework/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/AssetStore.h"
#include "platform/World.h"

namespace Quillon::UI {

namespace {

Vector2 ParentSizeOf(const Platform::SceneObject* obj) {
    const Platform::SceneObject* parent = obj ? obj->Parent() : nullptr;
    return parent ? parent->Rect().Size() : Vector2{};
}

}  // namespace

void CoverFit::Apply() {
    const Vector2 parent = ParentSizeOf(Object());
    if (parent.x <= 0 || parent.y <= 0 || m_aspectSize.x <= 0 || m_aspectSize.y <= 0) return;
    // The larger ratio leaves no side uncovered: 400 x 300 in a 1000 x 500 parent takes 2.5,
    // giving 1000 x 750 with 125 over at top and bottom.
    const float s = std::max(parent.x / m_aspectSize.x, parent.y / m_aspectSize.y);
    Platform::UiRect& r = Rect();
    r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = {};
    r.sizeDelta = m_aspectSize * s;
}

void TiledCover::Apply() {
    const Vector2 parent = ParentSizeOf(Object());
    if (parent.x <= 0 || parent.y <= 0 || m_aspectSize.x <= 0 || m_aspectSize.y <= 0 || m_tiles.empty()) return;
    // Height fit, unless even every tile side by side would not reach across.
    const float across = static_cast<float>(m_tiles.size()) * m_aspectSize.x;
    // Three 400 x 300 tiles in a 1200 x 600 parent: 2 by height beats 1 by width, so the tiles are
    // 800 wide and sit at 0, 800 and -800.
    const float s = std::max({parent.y / m_aspectSize.y, parent.x / across});
    const Vector2 size = m_aspectSize * s;
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        Platform::UiImage* tile = m_tiles[i];
        if (!tile) continue;
        // 0, +1, -1, +2, -2, ...: odd steps from the middle are mirrored.
        const int step = static_cast<int>((i + 1) / 2) * (i % 2 == 1 ? 1 : -1);
        const float x = static_cast<float>(step) * size.x;
        Platform::UiRect& r = tile->Rect();
        r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
        r.anchoredPosition = {x, 0.0f};
        // A unit wider than the step, so no hairline of the clear colour shows at a seam.
        r.sizeDelta = {size.x + (step != 0 ? 1.0f : 0.0f), size.y};
        r.localScale = {step % 2 != 0 ? -1.0f : 1.0f, 1.0f};
        // Tiles wholly beyond the parent's sides are switched off.
        const bool seen = std::fabs(x) - size.x * 0.5f < parent.x * 0.5f;
        if (tile->Object()->ActiveSelf() != seen) tile->Object()->SetActive(seen);
    }
}

void SpanWidthOf::Apply() {
    if (!m_of) return;
    // Anchored to the parent's middle, so the rect is centred on it whatever its width.
    Platform::UiRect& r = Rect();
    r.anchorMin.x = r.anchorMax.x = r.pivot.x = 0.5f;
    r.anchoredPosition.x = 0.0f;
    const Platform::SceneObject* parent = Object()->Parent();
    const float own = parent ? parent->Rect().LossyScale().x : 1.0f;
    // Converts from the scale of m_of to the parent's: 300 wide with margin 10 at scale 2, under a
    // parent at scale 1, becomes 640.
    const float ratio = own > 0.0f ? m_of->LossyScale().x / own : 1.0f;
    r.sizeDelta.x = (m_of->Size().x + 2.0f * m_margin) * ratio;
}

void ColumnFit::Apply() {
    const Vector2 parent = ParentSizeOf(Object());
    Platform::UiRect& r = Rect();
    r.anchorMin = {0.5f, 0.0f};
    r.anchorMax = {0.5f, 1.0f};
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = {};
    r.sizeDelta = {std::min(parent.x, m_maxWidth), 0.0f};
}

void FitScale::Apply() {
    const Vector2 parent = ParentSizeOf(Object());
    if (parent.x <= 0 || parent.y <= 0 || m_size.x <= 0 || m_size.y <= 0) return;
    // The 1 in the list prevents enlarging: 800 x 600 in a 600 x 900 parent gives 0.75.
    const float s = std::min({1.0f, parent.x / m_size.x, parent.y / m_size.y});
    Rect().localScale = {s, s};
}

void KeepInside::Apply() {
    const Vector2 parent = ParentSizeOf(Object());
    Vector2& p = Rect().anchoredPosition;
    // The floor of zero pins the rect to the middle when the margin exceeds half the parent, and
    // keeps std::clamp's lower bound from passing its upper one.
    const Vector2 half{std::max(0.0f, parent.x * 0.5f - m_margin.x), std::max(0.0f, parent.y * 0.5f - m_margin.y)};
    p.x = std::clamp(p.x, -half.x, half.x);
    p.y = std::clamp(p.y, -half.y, half.y);
}

void CentreUnder::Apply() {
    if (!m_bar) return;
    const float half = ParentSizeOf(Object()).y * 0.5f;
    // Takes the bar as hung by its top from the parent's top edge; heights count from the parent's
    // middle.
    const float barBottom = half + m_bar->anchoredPosition.y - m_bar->Size().y * m_bar->localScale.y;
    const float scale = Rect().localScale.y;
    // Half 500, bar bottom 400, bottom margin 50, and 100 above plus 200 below at scale 1 leave
    // 550. With no gap limit in play the gap is 275 and y becomes 25.
    const float room = barBottom - (-half + m_bottomMargin) - (m_above + m_below) * scale;
    float gap = std::max(m_minGap, room * 0.5f);
    if (m_maxGap > 0.0f) gap = std::min(gap, std::max(m_minGap, m_maxGap * scale));
    Rect().anchoredPosition.y = barBottom - gap - m_above * scale;
}

void CentreUnder::VisitSetup(Platform::SetupVisitor& v) { v.Ref(m_bar, "m_bar"); }

void ScaledOffset::Apply() {
    if (!m_from) return;
    Rect().anchoredPosition = m_from->anchoredPosition + m_offset * Rect().localScale.y;
}

void ScaledOffset::VisitSetup(Platform::SetupVisitor& v) { v.Ref(m_from, "m_from"); }

void IconLabelRow::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_icon, "m_icon");
    v.Ref(m_text, "m_text");
}

void IconLabelRow::Apply() {
    // Only a changed text triggers a new layout, not a changed icon, gap or font size. m_placed
    // lets the first pass through even if the text already equals m_laidOut.
    if (!m_icon || !m_text || (m_placed && m_text->text == m_laidOut)) return;
    m_laidOut = m_text->text;
    m_placed = true;
    Platform::AssetStore* assets = GetWorld().GetServices().assets;
    const float textWidth =
        assets ? assets->MeasureText(m_text->text, static_cast<int>(m_text->fontSize + 0.5f), m_text->bold).x : 0.0f;
    const float iconWidth = m_icon->Size().x;
    // Icon 40, gap 10 and text 150 span 200 from -100: the icon centres on -80 and the label
    // starts at -50.
    const float left = -(iconWidth + m_gap + textWidth) * 0.5f;
    m_icon->anchoredPosition.x = left + iconWidth * 0.5f;
    Platform::UiRect& label = m_text->Rect();
    label.pivot.x = 0.0f;
    label.anchoredPosition.x = left + iconWidth + m_gap;
    m_text->alignment = Platform::TextAnchor::MiddleLeft;
}

void ApplyLayout(Platform::SceneObject& root) {
    // An inactive object ends the walk for its whole subtree, while a disabled fit is skipped
    // alone.
    if (!root.ActiveSelf()) return;
    for (const auto& c : root.Components())
        if (auto* fit = dynamic_cast<LayoutFit*>(c.get()); fit && fit->Enabled()) fit->Apply();
    for (const auto& child : root.Children()) ApplyLayout(*child);
}

}  // namespace Quillon::UI
