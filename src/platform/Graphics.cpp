/*
 * Computes a canvas scale from the screen and reference sizes and fits the canvas rect to the
 * screen with it. OnCreate registers the scaler with the world, and OnDestroy must take it out
 * again.
 */
#include "platform/Graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"

namespace Platform {

float UiScaler::ScaleFor(Vector2 screen, Vector2 reference, ScaleMode mode, float match) {
    // A size of zero or less gives 1, which also keeps Apply's division by the scale valid.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    const float sx = screen.x / reference.x;
    const float sy = screen.y / reference.y;
    switch (mode) {
        case ScaleMode::Expand: return std::min(sx, sy);
        case ScaleMode::Shrink: return std::max(sx, sy);
        case ScaleMode::MatchWidthOrHeight:
        default: {
            const float m = Clamp01(match);
            // Blends in log space so that opposite ratios cancel: sx 2 and sy 0.5 at match 0.5
            // give 1, where a plain average gives 1.25.
            return std::exp2((1.0f - m) * std::log2(sx) + m * std::log2(sy));
        }
    }
}

void UiScaler::OnCreate() {
    GetWorld().RegisterScaler(this);
    Apply();
}

void UiScaler::OnDestroy() { GetWorld().UnregisterScaler(this); }

void UiScaler::SetMode(ScaleMode mode) {
    m_mode = mode;
    Apply();
}

void UiScaler::Apply() {
    if (!Object()) return;
    const Vector2 screen = GetWorld().ScreenSize();
    const float s = ScaleFor(screen, referenceResolution, m_mode, matchWidthOrHeight);
    UiRect& r = Rect();
    r.anchorMin = {0, 0};
    r.anchorMax = {0, 0};
    r.pivot = {0.5f, 0.5f};
    r.localRotation = 0.0f;
    r.localScale = {s, s};
    r.sizeDelta = screen / s;
    r.SetWorldPosition(screen * 0.5f);
}

}  // namespace Platform
