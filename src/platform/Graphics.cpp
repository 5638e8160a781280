/*
 * Fits pictures inside their rects and sizes canvases from the screen. A scaler registers with the
 * world and lays its canvas out at once; a mode change runs the same Apply, which takes one scale
 * from ScaleFor and divides the screen by it.
 */
#include "platform/Graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/World.h"

namespace Platform {

Rect UiImage::DrawnRect() const {
    Platform::Rect r = Rect().LocalRect();
    const Sprite* picture = sprite.get();
    if (!preserveAspect || !picture || picture->width <= 0 || picture->height <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float aspect = float(picture->width) / float(picture->height);
    const Vector2 pivot = Rect().pivot;
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        const float h = r.width / aspect;
        // A 200 x 100 picture in a 100 x 100 rect gets h = 50; pivot.y 0.5 then moves y by 25,
        // half the spare height.
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

float UiScaler::ScaleFor(Vector2 screen, Vector2 reference, ScaleMode mode, float match) {
    // Apply divides by the result, so an empty size gives 1, not 0.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    const float sx = screen.x / reference.x;
    const float sy = screen.y / reference.y;
    switch (mode) {
        case ScaleMode::Expand: return std::min(sx, sy);
        case ScaleMode::Shrink: return std::max(sx, sy);
        case ScaleMode::MatchWidthOrHeight:
        default: {
            const float m = Clamp01(match);
            // Blending logarithms balances opposite ratios: sx 2 and sy 0.5 at m 0.5 give 1, where
            // a plain average would give 1.25.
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
