// Static layout helpers on UI elements, colours and points.
//
// Positions are anchored positions in canvas units. "The root" is the rect of the
// top-most object of an element's hierarchy (the canvas); its local scale is the
// number of screen pixels per canvas unit.
#pragma once
#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "framework/generic/ImageData.h"
#include "platform/EventTrigger.h"
#include "platform/Graphics.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace Quillon {

using Platform::Color;
using Platform::Rect;
using Platform::UiRect;
using Platform::Vector2;
using Platform::Vector3;

namespace RectExt {
// Positions are centres; boxes that only touch still intersect.
bool Intersects(const Rect& r1, const Rect& r2);
}  // namespace RectExt

namespace UiRectExtensions {
void SetPos(UiRect& rect, Vector2 pos);
void SetPos(UiRect& rect, std::span<const float> pos);  // first two values
void AddPosX(UiRect& rect, float d);
void AddPosY(UiRect& rect, float d);
void AddPos(UiRect& rect, Vector2 offset);
Vector2 Pos(const UiRect& rect);
float X(const UiRect& rect);
float Y(const UiRect& rect);
void SetX(UiRect& rect, float x);
void SetY(UiRect& rect, float y);

void SetScale(UiRect& rect, Vector2 scale);
void SetScale(UiRect& rect, std::span<const float> scale);
void SetDefaultScale(UiRect& rect);
Vector2 Scale(const UiRect& rect);

// Width and height, each rounded to two decimals when shouldRound.
Vector2 Size(const UiRect& rect, bool shouldRound = false);
float Width(const UiRect& rect);
float Height(const UiRect& rect);
// Keeps the pivot point in place, whatever the anchors.
void SetSize(UiRect& rect, Vector2 size);
// Unless ignorePos, the anchored position becomes (r.x, r.y) first.
void SetSize(UiRect& rect, const Platform::Rect& r, bool ignorePos);
void DivideSize(UiRect& rect, float divider);
void MultiplySize(UiRect& rect, float multiplier);
void SetWidth(UiRect& rect, float w);
void SetHeight(UiRect& rect, float h);
// Shrinks so the longer side is maxSize; never enlarges.
void SetMaxSize(UiRect& rect, float maxSize);

// World rotation in whole degrees (halves to even), in [0, 360).
float Rotation(const UiRect& rect);
void SetRotation(UiRect& rect, float angle);
// The UI is flat: only the rotation about the screen normal (z) applies.
void SetRotation(UiRect& rect, Vector3 euler);
void SetRotation(UiRect& rect, std::span<const float> values);  // values[0]

// The root's scaler; with shouldFindInChildren, the first among the root's descendants
// when the root has none.
Platform::UiScaler* GetRootScaler(const UiRect& rect, bool shouldFindInChildren = false);
UiRect* GetRootScalerRect(const UiRect& rect, bool shouldFindInChildren = false);
UiRect& Root(const UiRect& rect);

Platform::Rect RectWorldPos(const UiRect& rect);
// (anchored x, anchored y, width, height): the position is not a corner.
Platform::Rect Rect(const UiRect& rect);
// Anchored positions summed up the tree up to, not including, other.
Platform::Rect RectAgainstOther(const UiRect& rect, const UiRect& other);
Platform::Rect RectAgainstRoot(const UiRect& rect);
Platform::Rect RectWithOffset(const UiRect& rect, const UiRect& offset);
bool Intersects(const UiRect& rect, const UiRect& other);
bool Intersects(const UiRect& rect, const UiRect& other, Vector2 pos);

// A screen point as an anchored position on the canvas (centre origin).
Vector2 ScreenToAnchoredPos(const UiRect& canvas, Vector2 screenPos);
void Clamp(UiRect& rect, Vector2 min, Vector2 max);
void SetFromScreenPos(UiRect& rect, const UiRect& canvas, Vector2 screenPos);
// Screen pixels to canvas units: divided by the root's scale.
Vector2 GetScaledPos(const UiRect& rect, Vector2 screenDelta);
void SetScaledPos(UiRect& rect, Vector2 screenDelta);
Vector2 CenterRootPoint(const UiRect& rect);
// Anchored positions of the ancestors below the root (not the element's own).
Vector2 OffsetToRoot(const UiRect& rect);
bool IsOutOfHeight(const UiRect& rect, Vector2 offset);
bool IsOutOfWidth(const UiRect& rect);
Vector2 PivotAgainstOther(const UiRect& rect, const UiRect& other);
Vector2 AnchoredPosFromRoot(const UiRect& rect, Vector2 multiplier, Vector2 offset);
Vector2 AnchorFromSize(const UiRect& rect, Vector2 anchor);
}  // namespace UiRectExtensions

namespace ImageExtensions {
void SetImageData(Platform::UiImage& image, Platform::SpritePtr sprite, const Quillon::ImageData& data);
std::string SpriteName(const Platform::UiImage& image);
Quillon::ImageData ImageData(const Platform::UiImage& image);
void SetMaxSize(Platform::UiImage& image, float maxSize);
void SetColor(Platform::UiImage& image, std::span<const float> rgba);
void SetColor(Platform::UiImage& image, Color color);
void SetAlpha(Platform::UiImage& image, float alpha);
float Alpha(const Platform::UiImage& image);
void SetPos(Platform::UiImage& image, Vector2 pos);
// Keeps the image's place on screen.
void SetParent(Platform::UiImage& image, Platform::SceneObject* parent);
}  // namespace ImageExtensions

namespace TextExt {
void SetColor(Platform::UiText& text, std::span<const float> rgba);
void SetAlpha(Platform::UiText& text, float alpha);
float Alpha(const Platform::UiText& text);
}  // namespace TextExt

namespace ColorExt {
// Eight upper-case hex digits, r g b a.
std::string ColorToHex(Color color);
// "#RRGGBB", "RRGGBBAA", "0x..." forms; alpha 255 unless exactly eight digits.
// Malformed text logs an error and gives opaque white.
Color HexToColor(std::string_view hex);
std::string ColorWithNewAlpha(std::string_view hex, float alpha);
std::array<float, 4> ToFloats(Color color);
}  // namespace ColorExt

namespace Vector2Ext {
std::array<float, 2> ToFloats(Vector2 v);
Vector2 ClampVec2(Vector2 v, Vector2 min, Vector2 max);
bool IsEqual(Vector2 a, Vector2 b);  // approximately, per coordinate
}  // namespace Vector2Ext

namespace UiEventTriggerExt {
// One handler is never listed twice: an entry with the same key is removed before
// the callback is appended.
void AddUiEventListener(Platform::UiEventTrigger& trigger, Platform::PointerEventType eventType,
                        const std::string& key, Platform::UiEventTrigger::Listener callback);
}  // namespace UiEventTriggerExt

namespace SceneObjectExt {
// Called for each child; returning true walks into that child's children.
using ShouldRecursive = std::function<bool(Platform::SceneObject&)>;

template <class T>
T* AddChildComponent(Platform::SceneObject& object, const std::string& name) {
    return object.AddChild(name)->AddComponent<T>();
}
// Direct children in order, depth first where shouldRecursive says so.
void IterateChildren(Platform::SceneObject& object, const ShouldRecursive& shouldRecursive);
}  // namespace SceneObjectExt

}  // namespace Quillon
