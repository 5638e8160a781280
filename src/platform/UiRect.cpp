/*
 * Works out where a rect lies from its anchors, pivot, offsets, rotation and scale, and those of
 * its owner's ancestors. Nothing is cached here: sizes and matrices are computed by recursing up
 * the parents on each call, so a change to a parent shows at once. Setters convert the wanted
 * result back into the stored fields, using the parent's current state.
 */
#include "platform/UiRect.h"

#include <cmath>

#include "platform/SceneObject.h"

namespace Platform {

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    // fmod keeps the sign, so -90 becomes 270. A tiny negative angle can round up to exactly 360
    // here, which the next line turns into 0.
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
float SafeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }
}  // namespace

void UiRect::CopyLayoutFrom(const UiRect& other) {
    anchorMin = other.anchorMin;
    anchorMax = other.anchorMax;
    pivot = other.pivot;
    anchoredPosition = other.anchoredPosition;
    sizeDelta = other.sizeDelta;
    localScale = other.localScale;
    localRotation = other.localRotation;
}

Rect UiRect::ParentRect() const {
    // A top-level object lays out against an empty rect at the origin.
    if (!m_owner || !m_owner->Parent()) return {};
    return m_owner->Parent()->Rect().LocalRect();
}

Vector2 UiRect::ParentSize() const { return ParentRect().Size(); }

Matrix UiRect::ParentWorldMatrix() const {
    if (!m_owner || !m_owner->Parent()) return Matrix::Identity();
    return m_owner->Parent()->Rect().WorldMatrix();
}

// With a parent 200 wide, anchors at 0.25 and 0.75 and a sizeDelta of 10, the width is 200 * 0.5 +
// 10 = 110.
Vector2 UiRect::Size() const { return Vector2::Scale(ParentSize(), anchorMax - anchorMin) + sizeDelta; }

void UiRect::SetSize(Vector2 size) { sizeDelta = size - Vector2::Scale(ParentSize(), anchorMax - anchorMin); }

Rect UiRect::LocalRect() const {
    const Vector2 s = Size();
    // The pivot is the origin: width 100 with pivot 0.25 spans -25 to 75.
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void UiRect::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - OffsetMin();
    sizeDelta -= offset;
    // Keeps the opposite edges in place. With pivot 0.5, an offset of 10 shrinks the size by 10
    // and moves the position by 5: the min edge moves 10, the max edge 0.
    anchoredPosition += Vector2::Scale(offset, Vector2{1, 1} - pivot);
}

void UiRect::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - OffsetMax();
    sizeDelta += offset;
    anchoredPosition += Vector2::Scale(offset, pivot);
}

Vector2 UiRect::LocalPosition() const {
    const Rect pr = ParentRect();
    // With stretched anchors the pivot picks the point between them.
    const Vector2 anchorPoint = anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot);
    return pr.Min() + Vector2::Scale(pr.Size(), anchorPoint) + anchoredPosition;
}

void UiRect::SetLocalPosition(Vector2 p) { anchoredPosition += p - LocalPosition(); }

Matrix UiRect::LocalMatrix() const {
    // Points are scaled, then rotated, then moved, so both scale and rotation act about the pivot.
    Matrix m = Matrix::Translate(LocalPosition());
    if (localRotation != 0.0f) m = m * Matrix::Rotate(localRotation);
    return m * Matrix::Scale(localScale);
}

Matrix UiRect::WorldMatrix() const { return ParentWorldMatrix() * LocalMatrix(); }

void UiRect::SetWorldPosition(Vector2 world) {
    Matrix inv;
    if (!ParentWorldMatrix().Invert(inv)) return;  // a zero-scale parent: no position maps here
    SetLocalPosition(inv.Apply(world));
}

float UiRect::WorldRotation() const {
    float sum = 0.0f;
    // The walk starts at the owner, so this rect's own rotation is included.
    for (const SceneObject* o = m_owner; o; o = o->Parent()) sum += o->Rect().localRotation;
    if (!m_owner) sum = localRotation;
    return Wrap360(sum);
}

void UiRect::SetWorldRotation(float degrees) {
    const float parent = (m_owner && m_owner->Parent()) ? m_owner->Parent()->Rect().WorldRotation() : 0.0f;
    localRotation = Wrap360(degrees - parent);
}

Vector2 UiRect::LossyScale() const {
    Vector2 s{1, 1};
    for (const SceneObject* o = m_owner; o; o = o->Parent()) s = Vector2::Scale(s, o->Rect().localScale);
    if (!m_owner) s = localScale;
    return s;
}

Vector2 UiRect::WorldToLocal(Vector2 world) const {
    Matrix inv;
    // A zero scale somewhere in the chain cannot be inverted; the result is then the zero point.
    if (!WorldMatrix().Invert(inv)) return {};
    return inv.Apply(world);
}

void UiRect::WorldCorners(Vector2 out[4]) const {
    const Rect r = LocalRect();
    const Matrix m = WorldMatrix();
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x, r.y + r.height});
    out[2] = m.Apply({r.x + r.width, r.y + r.height});
    out[3] = m.Apply({r.x + r.width, r.y});
}

bool UiRect::ContainsWorldPoint(Vector2 world) const {
    Matrix inv;
    if (!WorldMatrix().Invert(inv)) return false;
    // Testing in local space handles rotated and scaled rects too.
    return LocalRect().Contains(inv.Apply(world));
}

// Used by SceneObject::SetParent(keepWorld) through the friend declaration.
void KeepWorldPlacement(UiRect& rect, Vector2 worldPos, float worldRot, Vector2 lossy);
// Call it once the new parent is set, with values measured under the old one. A world scale of 1
// under a parent scaled by 2 gives a local scale of 0.5; a zero parent scale gives 0.
void KeepWorldPlacement(UiRect& rect, Vector2 worldPos, float worldRot, Vector2 lossy) {
    rect.SetWorldRotation(worldRot);
    SceneObject* parent = rect.Owner() ? rect.Owner()->Parent() : nullptr;
    const Vector2 parentLossy = parent ? parent->Rect().LossyScale() : Vector2{1, 1};
    rect.localScale = {SafeDiv(lossy.x, parentLossy.x), SafeDiv(lossy.y, parentLossy.y)};
    rect.SetWorldPosition(worldPos);
}

}  // namespace Platform
