// Gestures of one UI element: taps, swipes (drags) and presses, reported to
// listeners from the element's pointer events.
//
//   CGestureHandler tap(*button);
//   tap.SetTappable();
//   tap.OnTapListeners.Add([](Vector2 pos) { ... });
//
// Click and drag thresholds are the pointer layer's. A click at the end of a drag
// reaches no tap listener when the handler is also draggable.
#pragma once
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/EventTrigger.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace Quillon::UI {

using Platform::Vector2;

enum class SwipeAxis : int32_t { Horizontal = 0, Vertical = 1 };

// One pointer movement in screen pixels.
struct SwipeEventData {
    Vector2 Delta{};  // since the previous event
    Vector2 Pos{};    // screen position

    // A diagonal of equal parts counts as vertical.
    SwipeAxis Axis() const { return std::fabs(Delta.x) <= std::fabs(Delta.y) ? SwipeAxis::Vertical : SwipeAxis::Horizontal; }
    // Horizontal: +1 right, -1 left. Vertical: +1 down, -1 up. 0 for no movement.
    int32_t Direction() const {
        const float d = Axis() == SwipeAxis::Horizontal ? Delta.x : -Delta.y;
        return d > 0.0f ? 1 : (d < 0.0f ? -1 : 0);
    }
    float DeltaAbs() const { return std::fmax(std::fabs(Delta.x), std::fabs(Delta.y)); }
};

// Several callables, called in the order added. Calling an empty list does nothing.
template <class... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;
    void Add(Fn fn) { m_fns.push_back(std::move(fn)); }
    void Clear() { m_fns.clear(); }
    bool Empty() const { return m_fns.empty(); }
    void operator()(Args... args) const {
        for (const Fn& fn : m_fns)
            if (fn) fn(args...);
    }

private:
    std::vector<Fn> m_fns;
};

class CGestureHandler {
public:
    // Uses the object's UiEventTrigger, adding one if there is none. Subscribes nothing yet.
    explicit CGestureHandler(Platform::SceneObject& object);
    CGestureHandler(const CGestureHandler&) = delete;
    CGestureHandler& operator=(const CGestureHandler&) = delete;
    ~CGestureHandler() = default;

    // Each may be called again without doubling the reports.
    void SetTappable();   // click
    void SetDraggable();  // begin drag, drag, end drag
    void SetPressable();  // pointer down and up

    // While pressed: adds dt to the press time and reports OnPressing(dt).
    void UpdateHandler(float dt);

    bool IsSwiping() const { return m_isSwiping; }
    bool IsDown() const { return m_onDown; }
    float PressTime() const { return m_pressTime; }

    Listeners<Vector2> OnTapListeners;  // screen position
    Listeners<const SwipeEventData&> OnStartSwipeListeners;
    Listeners<const SwipeEventData&> OnSwipingListeners;
    Listeners<const SwipeEventData&> OnEndSwipeListeners;
    Listeners<> OnStartPressListeners;
    Listeners<float> OnPressingListeners;   // seconds this frame
    Listeners<float> OnEndPressListeners;   // seconds pressed in all

private:
    using Handle = std::shared_ptr<CGestureHandler*>;
    void Subscribe(Platform::PointerEventType type, void (CGestureHandler::*fn)(const Platform::PointerEvent&));
    void OnClick(const Platform::PointerEvent& ev);
    void OnBeginDrag(const Platform::PointerEvent& ev);
    void OnDrag(const Platform::PointerEvent& ev);
    void OnEndDrag(const Platform::PointerEvent& ev);
    void OnDown(const Platform::PointerEvent& ev);
    void OnUp(const Platform::PointerEvent& ev);

    Platform::SceneObject* m_object = nullptr;
    Platform::UiEventTrigger* m_pointerTrigger = nullptr;
    // Listeners on the trigger reach the handler through this; they go quiet once the
    // handler is gone, and copies of the trigger (a cloned object) never reach it.
    Handle m_self;
    std::string m_key;
    bool m_isSwiping = false;
    bool m_onDown = false;
    float m_pressTime = 0.0f;
};

}  // namespace Quillon::UI
