/*
 * Moves UI rects with the finger and, for the scrollers, lets them glide on within limits after
 * release. CScrollable and CScrollableGrid are told of begin, scroll and end by an owner, which
 * must also call UpdateScroll each frame: it measures speed from the change in position during a
 * drag and wears it down afterwards. UIScrollable listens to its own gesture handler instead and
 * glides along a Waypoint whose target is fixed at release. UIDraggable has neither limits nor
 * glide.
 */
#include "framework/ui/Scrolling.h"

#include <cmath>

#include "framework/generic/MathExtensions.h"
#include "framework/ui/Extensions.h"
#include "platform/Graphics.h"
#include "platform/World.h"

namespace Quillon::UI {

namespace {
float Axis(Vector2 v, int a) { return a == 0 ? v.x : v.y; }
// Returns a reference, so callers can change one axis of a position or velocity in place.
float& AxisRef(Vector2& v, int a) { return a == 0 ? v.x : v.y; }
float ClampF(float v, float lower, float upper) { return MathExtensions::Clamp(v, lower, upper); }
}  // namespace

// ---- CScrollable ----

CScrollable::CScrollable(Platform::UiRect* target, int axisInt, Vector2 limit)
    : m_target(target), m_axisInt(axisInt == 0 ? 0 : 1), m_limit(limit) {
    // Starting from the target's own position keeps the first speed measurement from seeing a jump
    // from the origin.
    if (m_target) m_prevPos = m_target->anchoredPosition;
}

float CScrollable::ClampAxis(float v) const { return ClampF(v, m_limit.x, m_limit.y); }

void CScrollable::OnBeginScroll() { m_scrolling = true; }

void CScrollable::OnScroll(Vector2 screenDelta) {
    if (!m_target) return;
    // The finger moves in screen pixels but the limits are in the rect's units, so the step is
    // converted before it is added and clamped.
    const Vector2 units = UiRectExtensions::GetScaledPos(*m_target, screenDelta);
    float& p = AxisRef(m_target->anchoredPosition, m_axisInt);
    p = ClampAxis(p + Axis(units, m_axisInt));
}

void CScrollable::OnEndScroll() { m_scrolling = false; }

void CScrollable::UpdateScroll(float dt) {
    if (!m_target || dt <= 0.0f) return;
    Vector2& pos = m_target->anchoredPosition;
    if (m_scrolling) {
        // A smoothed estimate of the drag speed: what the glide starts from.
        const Vector2 speed = (pos - m_prevPos) / dt;
        // The weight follows the frame time: at dt 0.02 it is 0.04, so a drag at 600 units a
        // second lifts the estimate from 0 to 24. The cap at 1 keeps a frame longer than half a
        // second from overshooting the measured speed. A finger held still measures 0 and draws
        // the estimate down.
        m_velocity = Vector2::Lerp(m_velocity, speed, std::fmin(2.0f * dt, 1.0f));
    } else {
        float& v = AxisRef(m_velocity, m_axisInt);
        // The power of dt makes the slowdown independent of the frame rate: two steps of 0.5 s
        // keep about 0.367 each, together the 0.135 that a single step of 1 s keeps.
        v *= std::pow(m_decelerationRate, dt);
        // Decay alone only approaches zero, so the last crawl is cut off; from 600 units a second
        // that comes after about 3.2 s.
        if (std::fabs(v) < 1.0f) v = 0.0f;
        float& p = AxisRef(pos, m_axisInt);
        p = ClampAxis(p + v * dt);
    }
    m_prevPos = pos;
}

// ---- CScrollableGrid ----

CScrollableGrid::CScrollableGrid(Platform::UiRect* target, Range x, Range y) : m_target(target), m_limits{x, y} {
    if (m_target) m_prevPos = m_target->anchoredPosition;
}

Vector2 CScrollableGrid::Clamped(Vector2 p) const {
    return {ClampF(p.x, m_limits[0].min, m_limits[0].max), ClampF(p.y, m_limits[1].min, m_limits[1].max)};
}

void CScrollableGrid::OnBeginScroll() {
    m_scrolling = true;
    // A new drag ends the glide, but the velocity stays as the starting value of the new estimate.
    m_decelerating = false;
}

void CScrollableGrid::OnScroll(Vector2 screenDelta) {
    if (!m_target) return;
    m_target->anchoredPosition = Clamped(m_target->anchoredPosition + UiRectExtensions::GetScaledPos(*m_target, screenDelta));
}

void CScrollableGrid::OnEndScroll() {
    m_scrolling = false;
    m_decelerating = true;
}

void CScrollableGrid::UpdateScroll(float dt) {
    if (!m_target || dt <= 0.0f) return;
    Vector2& pos = m_target->anchoredPosition;
    if (m_scrolling) {
        const Vector2 speed = (pos - m_prevPos) / dt;
        m_velocity = Vector2::Lerp(m_velocity, speed, std::fmin(2.0f * dt, 1.0f));
    } else if (m_decelerating) {
        const float decay = std::pow(m_decelerationRate, dt);
        bool slow = true;
        for (int a = 0; a < 2; ++a) {
            float& v = AxisRef(m_velocity, a);
            v *= decay;
            if (std::fabs(v) < 1.0f) v = 0.0f;
            float& p = AxisRef(pos, a);
            p = ClampF(p + v * dt, m_limits[a].min, m_limits[a].max);
            // A straight fling has no speed on the other axis: the glide lasts while
            // either axis still moves fast enough.
            if (std::fabs(v) >= 10.0f) slow = false;
        }
        // Ends the glide once both axes are under 10 units a second. A fling at (0, 400) lasts
        // about 1.8 s, although x is slow from the first step.
        if (slow) m_decelerating = false;
    }
    m_prevPos = pos;
}

void CScrollableGrid::ScrollTo(Vector2 pos) {
    m_scrolling = false;
    m_decelerating = false;
    m_velocity = {};
    if (!m_target) return;
    m_target->anchoredPosition = Clamped(pos);
    // Without this the next drag update would read the jump as finger speed.
    m_prevPos = m_target->anchoredPosition;
}

// ---- UIDraggable ----

void UIDraggable::OnCreate() {
    m_rect = &Rect();
    m_gestureHandler = std::make_unique<CGestureHandler>(*Object());
    m_gestureHandler->SetDraggable();
    m_gestureHandler->OnSwipingListeners.Add(
        [this](const SwipeEventData& ev) { UiRectExtensions::SetScaledPos(*m_rect, ev.Delta); });
}

// ---- UIScrollable ----

void UIScrollable::OnStart() {
    m_rect = &Rect();
    m_rootTransform = &UiRectExtensions::Root(*m_rect);
    m_swipeHandler = std::make_unique<CGestureHandler>(*Object());
    m_swipeHandler->SetDraggable();
    m_swipeHandler->OnStartSwipeListeners.Add([this](const SwipeEventData& ev) { OnStartSwipe(ev); });
    m_swipeHandler->OnSwipingListeners.Add([this](const SwipeEventData& ev) { OnSwiping(ev); });
    m_swipeHandler->OnEndSwipeListeners.Add([this](const SwipeEventData& ev) { OnEndSwipe(ev); });
    // Needs m_rect and m_rootTransform from above, since it writes the start position through the
    // one and reads the width from the other.
    UpdateLimits();
}

void UIScrollable::VisitSetup(Platform::SetupVisitor& v) { v.Ref(m_reference, "m_reference"); }

void UIScrollable::UpdateLimits() {
    if (!m_rootTransform || !m_reference) return;
    const float width = m_rootTransform->Size().x;
    // m_rootWidth starts at 0, so the first real width passes this test and sets the limits; later
    // frames stop here until the width changes.
    if (MathExtensions::Approximately(width, m_rootWidth)) return;
    // First frame, or the screen width changed: new limits, content back at its left limit.
    m_rootWidth = width;
    // Half the difference in width is the travel to each side, shifted by the strip's own offset.
    // A strip 1500 wide at x 20 under a root 540 wide gives half 480, m_left 460 and m_right 500,
    // so ClampX allows -500 to 460.
    const float half = std::fabs(m_reference->Size().x - m_rootWidth) * 0.5f;
    m_left = half - m_reference->anchoredPosition.x;
    m_right = half + m_reference->anchoredPosition.x;
    m_rect->anchoredPosition.x = m_left;
    m_inertiaPoint.reset();
}

void UIScrollable::ClampX() { m_rect->anchoredPosition.x = ClampF(m_rect->anchoredPosition.x, -m_right, m_left); }

// Drops a running glide, which would otherwise keep setting the position against the finger.
void UIScrollable::OnStartSwipe(const SwipeEventData&) { m_inertiaPoint.reset(); }

void UIScrollable::OnSwiping(const SwipeEventData& ev) {
    m_delta = UiRectExtensions::GetScaledPos(*m_rect, ev.Delta);
    // Stamps the step so that OnEndSwipe can tell a moving finger from one that rested before
    // release.
    m_deltaFrame = GetWorld().FrameCount();
    m_rect->anchoredPosition.x += m_delta.x;
    ClampX();
}

void UIScrollable::OnEndSwipe(const SwipeEventData&) {
    // Glide only when the finger was still moving at release (a step this or last frame).
    const Platform::World& world = GetWorld();
    const float dt = world.LastDt();
    if (dt <= 0.0f || world.FrameCount() > m_deltaFrame + 1 || m_delta.x == 0.0f) return;
    const float releaseSpeed = m_delta.x / dt;
    const Vector2 from = m_rect->anchoredPosition;
    // Slowing evenly from the release speed to rest over m_inertiaRate seconds covers half.
    const float to = ClampF(from.x + releaseSpeed * m_inertiaRate * 0.5f, -m_right, m_left);
    if (to == from.x) return;
    // A last step of 10 units in 0.02 s is 500 units a second, which puts the target 125 units on
    // unless a limit is nearer; the rate passed is 2, for half a second.
    m_inertiaPoint.emplace(from, Vector2{to, from.y}, 1.0f / m_inertiaRate);
}

void UIScrollable::OnFrame(float dt) {
    if (!m_rect) return;
    // Runs before the glide, because a changed width resets the position and drops the old target.
    UpdateLimits();
    if (!m_inertiaPoint) return;
    if (m_inertiaPoint->Moving(dt, false)) {
        m_rect->anchoredPosition = m_inertiaPoint->Cur;
    } else {
        // Lands exactly on the end point, then drops the waypoint so that IsGliding turns false.
        m_rect->anchoredPosition = m_inertiaPoint->Max;
        m_inertiaPoint.reset();
    }
    ClampX();
}

// ---- UIMask ----

void UIMask::OnStart() {
    // Adds a mask only where the object has none, so one placed in the scene is kept.
    if (!GetComponent<Platform::UiMask>()) Object()->AddComponent<Platform::UiMask>();
}

}  // namespace Quillon::UI
