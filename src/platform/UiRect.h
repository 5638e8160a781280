// Rectangle layout of a UI object: anchors, pivot, size and a local transform.
// World units are screen pixels, y up, origin bottom-left.
#pragma once
#include "platform/Math.h"

namespace Platform {

class SceneObject;

class UiRect {
public:
    explicit UiRect(SceneObject* owner) : m_owner(owner) {}

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 localScale{1.0f, 1.0f};
    float localRotation = 0.0f;  // degrees, counter-clockwise

    // Size = parent size * (anchorMax - anchorMin) + sizeDelta.
    Vector2 Size() const;
    void SetSize(Vector2 size);
    // The rect in local space: (-pivot * size, size).
    Rect LocalRect() const;
    Vector2 OffsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
    Vector2 OffsetMax() const { return anchoredPosition + Vector2::Scale(sizeDelta, Vector2{1, 1} - pivot); }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min; anchorMax = max; }
    void Stretch() { anchorMin = {0, 0}; anchorMax = {1, 1}; sizeDelta = {0, 0}; anchoredPosition = {0, 0}; }

    // Position of the pivot in the parent's local space.
    Vector2 LocalPosition() const;
    void SetLocalPosition(Vector2 p);
    Matrix LocalMatrix() const;
    Matrix WorldMatrix() const;
    Vector2 WorldPosition() const { return WorldMatrix().Apply({0, 0}); }
    void SetWorldPosition(Vector2 world);
    // Sum of the rotations up the tree, in [0, 360).
    float WorldRotation() const;
    void SetWorldRotation(float degrees);
    // Product of the scales up the tree (ignores rotation skew).
    Vector2 LossyScale() const;

    Vector2 WorldToLocal(Vector2 world) const;  // into this rect's local space
    Vector2 LocalToWorld(Vector2 local) const { return WorldMatrix().Apply(local); }
    // The four world corners: bottom-left, top-left, top-right, bottom-right.
    void WorldCorners(Vector2 out[4]) const;
    // Whether a world point lies inside the rect; never true for a zero scale.
    bool ContainsWorldPoint(Vector2 world) const;

    // The layout values of another rect (not its owner).
    void CopyLayoutFrom(const UiRect& other);

    SceneObject* Owner() const { return m_owner; }

private:
    friend class SceneObject;
    Vector2 ParentSize() const;
    Rect ParentRect() const;
    Matrix ParentWorldMatrix() const;

    SceneObject* m_owner = nullptr;
};

}  // namespace Platform
