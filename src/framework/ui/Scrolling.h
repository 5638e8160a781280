// Scrolling and dragging: kinetic scrollers driven by their owner, and the scene
// components that move an element with the finger.
#pragma once
#include <memory>
#include <optional>

#include "framework/ui/Arrangers.h"
#include "framework/ui/GestureHandler.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace Quillon::UI {

// Drag along one axis, then glide to a stop (86.5 % of the speed lost per second).
class CScrollable {
public:
    // axisInt: 0 for x, 1 for y. limit: lowest and highest position along the axis.
    CScrollable(Platform::UiRect* target, int axisInt, Vector2 limit);

    void OnBeginScroll();
    void OnScroll(Vector2 screenDelta);  // screen pixels
    void OnEndScroll();
    void UpdateScroll(float dt);

    Vector2 Velocity() const { return m_velocity; }

    float m_decelerationRate = 0.135f;

private:
    float ClampAxis(float v) const;

    Platform::UiRect* m_target = nullptr;
    int m_axisInt = 0;
    Vector2 m_limit{};
    Vector2 m_velocity{};
    Vector2 m_prevPos{};
    bool m_scrolling = false;
};

// The same on both axes, each clamped into its own range; the glide starts on release.
class CScrollableGrid {
public:
    struct Range {
        float min = 0.0f;
        float max = 0.0f;
    };

    CScrollableGrid(Platform::UiRect* target, Range x, Range y);

    void OnBeginScroll();
    void OnScroll(Vector2 screenDelta);
    void OnEndScroll();
    void UpdateScroll(float dt);
    // Stops scrolling and gliding; the position is clamped per axis.
    void ScrollTo(Vector2 pos);

    Vector2 Velocity() const { return m_velocity; }
    bool IsDecelerating() const { return m_decelerating; }

    float m_decelerationRate = 0.135f;

private:
    Vector2 Clamped(Vector2 p) const;

    Platform::UiRect* m_target = nullptr;
    Range m_limits[2];
    Vector2 m_velocity{};
    Vector2 m_prevPos{};
    bool m_scrolling = false;
    bool m_decelerating = false;
};

// The element follows the finger.
class UIDraggable : public Platform::Component<UIDraggable> {
public:
    UIDraggable() = default;
    UIDraggable(const UIDraggable&) = delete;  // a copy is its listed set-up

    void OnCreate() override;
    CGestureHandler* Handler() const { return m_gestureHandler.get(); }

private:
    std::unique_ptr<CGestureHandler> m_gestureHandler;
    Platform::UiRect* m_rect = nullptr;
};

// A strip wider than the screen scrolled sideways within limits. After release it
// glides on for m_inertiaRate seconds at half the release speed.
class UIScrollable : public Platform::Component<UIScrollable> {
public:
    Platform::UiRect* m_reference = nullptr;  // the strip whose width sets the range; scene set-up

    UIScrollable() = default;
    UIScrollable(const UIScrollable&) = delete;  // a copy is its listed set-up

    void OnStart() override;
    void OnFrame(float dt) override;
    void VisitSetup(Platform::SetupVisitor& v) override;

    float Left() const { return m_left; }
    float Right() const { return m_right; }
    bool IsGliding() const { return m_inertiaPoint.has_value(); }

    static constexpr float m_inertiaRate = 0.5f;

private:
    void UpdateLimits();
    void ClampX();
    void OnStartSwipe(const SwipeEventData& ev);
    void OnSwiping(const SwipeEventData& ev);
    void OnEndSwipe(const SwipeEventData& ev);

    Platform::UiRect* m_rect = nullptr;
    Platform::UiRect* m_rootTransform = nullptr;
    std::unique_ptr<CGestureHandler> m_swipeHandler;
    float m_rootWidth = 0.0f;
    float m_left = 0.0f;
    float m_right = 0.0f;
    std::optional<Waypoint> m_inertiaPoint;
    Vector2 m_delta{};
    uint64_t m_deltaFrame = 0;  // frame of the last swipe step
};

// Clips its children to its rect.
class UIMask : public Platform::Component<UIMask> {
public:
    void OnStart() override;
};

}  // namespace Quillon::UI
