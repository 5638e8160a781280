/*
 * Stateless helpers that read and write the rects, images, texts, colours and points handed in by
 * the caller. The size setters all end in the Vector2 form of SetSize, and the image helpers build
 * on the rect helpers. Functions that need the root climb from an element's owner to the top-most
 * object, and pixel conversions divide by that object's scale. Hex text is parsed to float colours
 * and formatted back from them.
 */
#include "framework/ui/Extensions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "framework/generic/MathExtensions.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace Quillon {

using Platform::SceneObject;

namespace {
// Lower when below it, else the value when not above upper, else upper.
float ClampF(float v, float lower, float upper) { return v < lower ? lower : (v <= upper ? v : upper); }
}  // namespace

// Each box reaches half its size either side of its centre. Widths 10 and 6 at x 0 and 8 meet at 5
// and count; with the second at 9 they do not.
bool RectExt::Intersects(const Rect& r1, const Rect& r2) {
    const float hw1 = r1.width * 0.5f, hh1 = r1.height * 0.5f;
    const float hw2 = r2.width * 0.5f, hh2 = r2.height * 0.5f;
    return r1.x - hw1 <= r2.x + hw2 && r1.x + hw1 >= r2.x - hw2 && r1.y - hh1 <= r2.y + hh2 &&
           r1.y + hh1 >= r2.y - hh2;
}

namespace UiRectExtensions {

namespace {
const SceneObject* RootObject(const UiRect& rect) {
    const SceneObject* o = rect.Owner();
    while (o && o->Parent()) o = o->Parent();
    return o;
}
// A zero root scale or screen size gives a zero coordinate here instead of infinity or NaN.
float SafeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
}  // namespace

void SetPos(UiRect& rect, Vector2 pos) { rect.anchoredPosition = pos; }
void SetPos(UiRect& rect, std::span<const float> pos) {
    if (pos.size() >= 2) rect.anchoredPosition = {pos[0], pos[1]};
}
void AddPosX(UiRect& rect, float d) { rect.anchoredPosition.x += d; }
void AddPosY(UiRect& rect, float d) { rect.anchoredPosition.y += d; }
void AddPos(UiRect& rect, Vector2 offset) { rect.anchoredPosition += offset; }
Vector2 Pos(const UiRect& rect) { return rect.anchoredPosition; }
float X(const UiRect& rect) { return rect.anchoredPosition.x; }
float Y(const UiRect& rect) { return rect.anchoredPosition.y; }
void SetX(UiRect& rect, float x) { rect.anchoredPosition.x = x; }
void SetY(UiRect& rect, float y) { rect.anchoredPosition.y = y; }

void SetScale(UiRect& rect, Vector2 scale) { rect.localScale = scale; }
void SetScale(UiRect& rect, std::span<const float> scale) {
    if (scale.size() >= 2) rect.localScale = {scale[0], scale[1]};
}
void SetDefaultScale(UiRect& rect) { rect.localScale = {1.0f, 1.0f}; }
Vector2 Scale(const UiRect& rect) { return rect.localScale; }

Vector2 Size(const UiRect& rect, bool shouldRound) {
    const Vector2 s = rect.Size();
    if (!shouldRound) return s;
    return {MathExtensions::Round(s.x), MathExtensions::Round(s.y)};
}
float Width(const UiRect& rect) { return rect.Size().x; }
float Height(const UiRect& rect) { return rect.Size().y; }

// Only the difference is added because anchors may supply part of the size. If 300 of a 320 width
// comes from stretched anchors and sizeDelta.x is 20, asking for 200 adds -120 and leaves -100.
void SetSize(UiRect& rect, Vector2 size) {
    // Growing sizeDelta by d moves the lower-left corner by -d * pivot and the
    // upper-right by d * (1 - pivot): the pivot point stays, whatever the anchors.
    rect.sizeDelta += size - rect.Size();
}
void SetSize(UiRect& rect, const Platform::Rect& r, bool ignorePos) {
    if (!ignorePos) rect.anchoredPosition = {r.x, r.y};
    SetSize(rect, Vector2{r.width, r.height});
}
void DivideSize(UiRect& rect, float divider) { SetSize(rect, rect.Size() / divider); }
void MultiplySize(UiRect& rect, float multiplier) { SetSize(rect, rect.Size() * multiplier); }
void SetWidth(UiRect& rect, float w) { SetSize(rect, Vector2{w, rect.Size().y}); }
void SetHeight(UiRect& rect, float h) { SetSize(rect, Vector2{rect.Size().x, h}); }
void SetMaxSize(UiRect& rect, float maxSize) {
    const Vector2 s = rect.Size();
    const float m = std::max(s.x, s.y);
    // One factor for both sides keeps the proportions: 400 x 200 with a maximum of 100 is scaled
    // by 0.25 to 100 x 50.
    if (maxSize < m) SetSize(rect, s * (maxSize / m));
}

float Rotation(const UiRect& rect) {
    // nearbyint rounds halves to even in the default rounding mode.
    const float r = std::nearbyint(rect.WorldRotation());
    // 359.7 rounds up to 360 and has to wrap to 0. Only a single turn is taken off.
    return r >= 360.0f ? r - 360.0f : r;
}
void SetRotation(UiRect& rect, float angle) { rect.SetWorldRotation(angle); }
void SetRotation(UiRect& rect, Vector3 euler) { rect.SetWorldRotation(euler.z); }
void SetRotation(UiRect& rect, std::span<const float> values) {
    if (!values.empty()) rect.SetWorldRotation(values[0]);
}

Platform::UiScaler* GetRootScaler(const UiRect& rect, bool shouldFindInChildren) {
    const SceneObject* root = RootObject(rect);
    if (!root) return nullptr;
    if (auto* s = root->GetComponent<Platform::UiScaler>()) return s;
    if (!shouldFindInChildren) return nullptr;
    for (const auto& child : root->Children())
        if (auto* s = child->GetComponentInChildren<Platform::UiScaler>()) return s;
    return nullptr;
}
UiRect* GetRootScalerRect(const UiRect& rect, bool shouldFindInChildren) {
    Platform::UiScaler* s = GetRootScaler(rect, shouldFindInChildren);
    return s ? &s->Rect() : nullptr;
}
// A rect without an owner counts as its own root, so callers get a reference and need no null
// check.
UiRect& Root(const UiRect& rect) {
    const SceneObject* root = RootObject(rect);
    return root ? const_cast<SceneObject*>(root)->Rect() : const_cast<UiRect&>(rect);
}

Platform::Rect RectWorldPos(const UiRect& rect) {
    const Vector2 p = rect.WorldPosition();
    const Vector2 s = rect.Size();
    return {p.x, p.y, s.x, s.y};
}
Platform::Rect Rect(const UiRect& rect) {
    const Vector2 s = rect.Size();
    return {rect.anchoredPosition.x, rect.anchoredPosition.y, s.x, s.y};
}
// Adds the anchored position of each ancestor below other: x 5 inside a panel at x 20 gives 25.
// Ancestor scales, anchors and pivots play no part. If other is not an ancestor, the walk includes
// the root's position too.
Platform::Rect RectAgainstOther(const UiRect& rect, const UiRect& other) {
    Platform::Rect r = Rect(rect);
    const SceneObject* stop = other.Owner();
    for (const SceneObject* o = rect.Owner() ? rect.Owner()->Parent() : nullptr; o && o != stop; o = o->Parent()) {
        r.x += o->Rect().anchoredPosition.x;
        r.y += o->Rect().anchoredPosition.y;
    }
    return r;
}
Platform::Rect RectAgainstRoot(const UiRect& rect) { return RectAgainstOther(rect, Root(rect)); }
Platform::Rect RectWithOffset(const UiRect& rect, const UiRect& offset) {
    Platform::Rect r = Rect(rect);
    // Measured against itself, an element would have its own position counted twice.
    if (&rect == &offset) return r;
    r.x += offset.anchoredPosition.x;
    r.y += offset.anchoredPosition.y;
    return r;
}
// Positions are compared as they stand, so both rects need the same reference point, and middle
// pivots, for a meaningful answer.
bool Intersects(const UiRect& rect, const UiRect& other) { return RectExt::Intersects(Rect(rect), Rect(other)); }
bool Intersects(const UiRect& rect, const UiRect& other, Vector2 pos) {
    Platform::Rect r = Rect(rect);
    r.x = pos.x;
    r.y = pos.y;
    return RectExt::Intersects(r, Rect(other));
}

// The point becomes a fraction of the screen, is stretched to the canvas and shifted by half its
// size. On a 1920 x 1080 screen with a 960 x 540 canvas, (1440, 270) gives fractions 0.75 and
// 0.25, then (240, -135). Without an owner the screen counts as 1 x 1, so screenPos is taken as a
// fraction already.
Vector2 ScreenToAnchoredPos(const UiRect& canvas, Vector2 screenPos) {
    const Vector2 screen = canvas.Owner() ? canvas.Owner()->GetWorld().ScreenSize() : Vector2{1, 1};
    const Vector2 v{SafeDiv(screenPos.x, screen.x), SafeDiv(screenPos.y, screen.y)};
    const Vector2 size = canvas.sizeDelta;
    return {v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f};
}
void Clamp(UiRect& rect, Vector2 min, Vector2 max) {
    rect.anchoredPosition.x = ClampF(rect.anchoredPosition.x, min.x, max.x);
    rect.anchoredPosition.y = ClampF(rect.anchoredPosition.y, min.y, max.y);
}
void SetFromScreenPos(UiRect& rect, const UiRect& canvas, Vector2 screenPos) {
    rect.anchoredPosition = ScreenToAnchoredPos(canvas, screenPos);
}
Vector2 GetScaledPos(const UiRect& rect, Vector2 screenDelta) {
    const Vector2 s = Root(rect).localScale;
    return {SafeDiv(screenDelta.x, s.x), SafeDiv(screenDelta.y, s.y)};
}
void SetScaledPos(UiRect& rect, Vector2 screenDelta) { AddPos(rect, GetScaledPos(rect, screenDelta)); }
// For a root placed at the screen's middle this is half the canvas in canvas units: (960, 540) at
// scale 2 gives (480, 270). The bounds checks below build on that.
Vector2 CenterRootPoint(const UiRect& rect) {
    const UiRect& root = Root(rect);
    return {SafeDiv(root.anchoredPosition.x, root.localScale.x), SafeDiv(root.anchoredPosition.y, root.localScale.y)};
}
Vector2 OffsetToRoot(const UiRect& rect) {
    Vector2 sum{};
    // Testing o->Parent() ends the walk before the root, so a direct child of the root gets zero.
    for (const SceneObject* o = rect.Owner() ? rect.Owner()->Parent() : nullptr; o && o->Parent(); o = o->Parent())
        sum += o->Rect().anchoredPosition;
    return sum;
}
// In effect this tests whether |y| plus half the height passes half the canvas. For a half canvas
// of 270 and a height of 100, y 220 compares 320 with 320 and is still inside, while 230 is out.
// The absolute value covers top and bottom alike.
bool IsOutOfHeight(const UiRect& rect, Vector2 offset) {
    const Vector2 size = rect.Size();
    const Vector2 c = CenterRootPoint(rect) + Vector2{size.x * 0.5f, size.y * 0.5f};
    return c.y < std::fabs(rect.anchoredPosition.y + offset.y) + size.y;
}
bool IsOutOfWidth(const UiRect& rect) {
    const Vector2 size = rect.Size();
    const Vector2 c = CenterRootPoint(rect) + Vector2{size.x * 0.5f, size.y * 0.5f};
    // Ancestor positions count here, whereas IsOutOfHeight uses the element's own y and the
    // caller's offset.
    const float s = rect.anchoredPosition.x + OffsetToRoot(rect).x;
    return c.x < std::fabs(s) + size.x;
}
Vector2 PivotAgainstOther(const UiRect& rect, const UiRect& other) {
    return {rect.anchoredPosition.x > other.anchoredPosition.x ? 1.0f : -1.0f,
            rect.anchoredPosition.y > other.anchoredPosition.y ? 1.0f : -1.0f};
}
// A multiplier of 1 or -1 puts a centred element flush with one edge or the opposite one; 0 leaves
// just the offset. Half canvas 480, width 100, multiplier 1 and offset -10 give 420.
Vector2 AnchoredPosFromRoot(const UiRect& rect, Vector2 multiplier, Vector2 offset) {
    const Vector2 c = CenterRootPoint(rect);
    const Vector2 half = rect.Size() * 0.5f;
    return {multiplier.x * c.x - multiplier.x * half.x + offset.x, multiplier.y * c.y - multiplier.y * half.y + offset.y};
}
Vector2 AnchorFromSize(const UiRect& rect, Vector2 anchor) {
    const Vector2 s = rect.Size();
    return {anchor.x * s.x, anchor.y * s.y};
}

}  // namespace UiRectExtensions

namespace {
// Channels without a value keep theirs, so three values leave alpha alone; values past the fourth
// are ignored.
void CopyOver(Color& c, std::span<const float> rgba) {
    float* channels[4] = {&c.r, &c.g, &c.b, &c.a};
    for (size_t i = 0; i < rgba.size() && i < 4; ++i) *channels[i] = rgba[i];
}
}  // namespace

namespace ImageExtensions {
void SetImageData(Platform::UiImage& image, Platform::SpritePtr sprite, const Quillon::ImageData& data) {
    image.sprite = std::move(sprite);
    UiRect& r = image.Rect();
    UiRectExtensions::SetRotation(r, data.m_rotation);
    UiRectExtensions::SetSize(r, data.m_size);
    r.anchoredPosition = data.m_pos;
}
std::string SpriteName(const Platform::UiImage& image) { return image.sprite ? image.sprite->name : std::string(); }
// Size is stored with two decimals and rotation in whole degrees, so feeding the result to
// SetImageData can drop fractions.
Quillon::ImageData ImageData(const Platform::UiImage& image) {
    const UiRect& r = image.Rect();
    return Quillon::ImageData(SpriteName(image), r.anchoredPosition, UiRectExtensions::Size(r, true),
                              UiRectExtensions::Rotation(r));
}
void SetMaxSize(Platform::UiImage& image, float maxSize) {
    // Starting from the native size lets a later call with a larger maximum grow the image again,
    // since the rect's SetMaxSize only shrinks.
    image.SetNativeSize();
    UiRectExtensions::SetMaxSize(image.Rect(), maxSize);
}
void SetColor(Platform::UiImage& image, std::span<const float> rgba) { CopyOver(image.color, rgba); }
void SetColor(Platform::UiImage& image, Color color) { image.color = color; }
void SetAlpha(Platform::UiImage& image, float alpha) { image.color.a = alpha; }
float Alpha(const Platform::UiImage& image) { return image.color.a; }
void SetPos(Platform::UiImage& image, Vector2 pos) { image.Rect().anchoredPosition = pos; }
void SetParent(Platform::UiImage& image, SceneObject* parent) {
    if (image.Object()) image.Object()->SetParent(parent, true);
}
}  // namespace ImageExtensions

namespace TextExt {
void SetColor(Platform::UiText& text, std::span<const float> rgba) { CopyOver(text.color, rgba); }
void SetAlpha(Platform::UiText& text, float alpha) { text.color.a = alpha; }
float Alpha(const Platform::UiText& text) { return text.color.a; }
}  // namespace TextExt

namespace ColorExt {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// Rounds to nearest, halves away from zero: 0.5 gives 127.5 and so 128, hex 80.
int Channel8(float v) { return static_cast<int>(std::lround(Platform::Clamp01(v) * 255.0f)); }
std::string Hex4(int r, int g, int b, int a) {
    char buf[9] = {};
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", r & 0xFF, g & 0xFF, b & 0xFF, a & 0xFF);
    return buf;
}
}  // namespace

std::string ColorToHex(Color color) {
    return Hex4(Channel8(color.r), Channel8(color.g), Channel8(color.b), Channel8(color.a));
}

Color HexToColor(std::string_view hex) {
    std::string digits;
    digits.reserve(hex.size());
    for (size_t i = 0; i < hex.size(); ++i) {
        // Prefixes are dropped wherever they occur. Only a lower-case x is matched; the X of 0X
        // stays and fails as a digit.
        if (hex[i] == '#') continue;
        if (hex[i] == '0' && i + 1 < hex.size() && hex[i + 1] == 'x') {
            ++i;
            continue;
        }
        digits.push_back(hex[i]);
    }
    int values[4] = {0, 0, 0, 255};
    // Seven digits, or more than eight, are read as three pairs and the rest is ignored.
    const size_t pairs = digits.size() == 8 ? 4 : 3;
    // Checking the length first keeps the pair indexes below inside digits.
    bool ok = digits.size() >= 6;
    for (size_t p = 0; ok && p < pairs; ++p) {
        const int hi = HexDigit(digits[2 * p]);
        const int lo = HexDigit(digits[2 * p + 1]);
        ok = hi >= 0 && lo >= 0;
        // The pair 80 gives 8 * 16 + 0 = 128. After a bad digit the value is meaningless, but ok
        // ends the loop and white is returned.
        values[p] = hi * 16 + lo;
    }
    if (!ok) {
        Platform::Log::Error("colour : not a hex colour: \"" + std::string(hex) + "\"");
        return Color::White();
    }
    return {values[0] / 255.0f, values[1] / 255.0f, values[2] / 255.0f, values[3] / 255.0f};
}

std::string ColorWithNewAlpha(std::string_view hex, float alpha) {
    Color c = HexToColor(hex);
    c.a = alpha;
    // Integer part, not rounding: 0.5 gives 7F.
    const auto trunc8 = [](float v) { return static_cast<int>(Platform::Clamp01(v) * 255.0f); };
    return Hex4(trunc8(c.r), trunc8(c.g), trunc8(c.b), trunc8(c.a));
}

std::array<float, 4> ToFloats(Color color) { return {color.r, color.g, color.b, color.a}; }
}  // namespace ColorExt

namespace Vector2Ext {
std::array<float, 2> ToFloats(Vector2 v) { return {v.x, v.y}; }
Vector2 ClampVec2(Vector2 v, Vector2 min, Vector2 max) {
    return {ClampF(v.x, min.x, max.x), ClampF(v.y, min.y, max.y)};
}
bool IsEqual(Vector2 a, Vector2 b) {
    return MathExtensions::Approximately(a.x, b.x) && MathExtensions::Approximately(a.y, b.y);
}
}  // namespace Vector2Ext

namespace UiEventTriggerExt {
void AddUiEventListener(Platform::UiEventTrigger& trigger, Platform::PointerEventType eventType, const std::string& key,
                        Platform::UiEventTrigger::Listener callback) {
    // Removal is by type and key together, so one key can serve several event types, as
    // CGestureHandler's does.
    trigger.Remove(eventType, key);
    trigger.On(eventType, key, std::move(callback));
}
}  // namespace UiEventTriggerExt

namespace SceneObjectExt {
void IterateChildren(SceneObject& object, const ShouldRecursive& shouldRecursive) {
    // Index loop: the callable may add children.
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject* child = object.Child(i);
        // The child is used again after a true result, so the callable must not destroy a child it
        // returns true for.
        if (shouldRecursive(*child)) IterateChildren(*child, shouldRecursive);
    }
}
}  // namespace SceneObjectExt

}  // namespace Quillon
