#include "framework/ui/Layout.h"

#include <algorithm>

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
    const float s = std::max(parent.x / m_aspectSize.x, parent.y / m_aspectSize.y);
    Platform::UiRect& r = Rect();
    r.anchorMin = r.anchorMax = r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = {};
    r.sizeDelta = m_aspectSize * s;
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
    const float s = std::min({1.0f, parent.x / m_size.x, parent.y / m_size.y});
    Rect().localScale = {s, s};
}

void KeepInside::Apply() {
    const Vector2 parent = ParentSizeOf(Object());
    Vector2& p = Rect().anchoredPosition;
    const Vector2 half{std::max(0.0f, parent.x * 0.5f - m_margin.x), std::max(0.0f, parent.y * 0.5f - m_margin.y)};
    p.x = std::clamp(p.x, -half.x, half.x);
    p.y = std::clamp(p.y, -half.y, half.y);
}

void CentreUnder::Apply() {
    if (!m_bar) return;
    const float half = ParentSizeOf(Object()).y * 0.5f;
    const float barBottom = half + m_bar->anchoredPosition.y - m_bar->Size().y;
    const float scale = Rect().localScale.y;
    const float room = barBottom - (-half + m_bottomMargin) - (m_above + m_below) * scale;
    const float gap = std::max(m_minGap, room * 0.5f);
    Rect().anchoredPosition.y = barBottom - gap - m_above * scale;
}

void CentreUnder::RemapRefs(const Platform::CloneMap& map) {
    if (m_bar)
        if (Platform::SceneObject* to = map.Find(m_bar->Owner())) m_bar = &to->Rect();
}

void ScaledOffset::Apply() {
    if (!m_from) return;
    Rect().anchoredPosition = m_from->anchoredPosition + m_offset * Rect().localScale.y;
}

void ScaledOffset::RemapRefs(const Platform::CloneMap& map) {
    if (m_from)
        if (Platform::SceneObject* to = map.Find(m_from->Owner())) m_from = &to->Rect();
}

void IconLabelRow::RemapRefs(const Platform::CloneMap& map) {
    if (m_icon)
        if (Platform::SceneObject* to = map.Find(m_icon->Owner())) m_icon = &to->Rect();
    map.Remap(m_text);
}

void IconLabelRow::Apply() {
    if (!m_icon || !m_text || (m_placed && m_text->text == m_laidOut)) return;
    m_laidOut = m_text->text;
    m_placed = true;
    Platform::AssetStore* assets = GetWorld().GetServices().assets;
    const float textWidth =
        assets ? assets->MeasureText(m_text->text, static_cast<int>(m_text->fontSize + 0.5f), m_text->bold).x : 0.0f;
    const float iconWidth = m_icon->Size().x;
    const float left = -(iconWidth + m_gap + textWidth) * 0.5f;
    m_icon->anchoredPosition.x = left + iconWidth * 0.5f;
    Platform::UiRect& label = m_text->Rect();
    label.pivot.x = 0.0f;
    label.anchoredPosition.x = left + iconWidth + m_gap;
    m_text->alignment = Platform::TextAnchor::MiddleLeft;
}

void ApplyLayout(Platform::SceneObject& root) {
    if (!root.ActiveSelf()) return;
    for (const auto& c : root.Components())
        if (auto* fit = dynamic_cast<LayoutFit*>(c.get()); fit && fit->Enabled()) fit->Apply();
    for (const auto& child : root.Children()) ApplyLayout(*child);
}

}  // namespace Quillon::UI
