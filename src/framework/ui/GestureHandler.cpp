#include "framework/ui/GestureHandler.h"

#include "framework/ui/Extensions.h"

namespace Quillon::UI {

using Platform::PointerEvent;
using Platform::PointerEventType;

CGestureHandler::CGestureHandler(Platform::SceneObject& object)
    : m_object(&object), m_self(std::make_shared<CGestureHandler*>(this)) {
    m_pointerTrigger = object.GetComponent<Platform::UiEventTrigger>();
    if (!m_pointerTrigger) m_pointerTrigger = object.AddComponent<Platform::UiEventTrigger>();
    // One key per handler: its own subscriptions replace each other, other handlers' stay.
    m_key = "gesture:" + std::to_string(reinterpret_cast<uintptr_t>(m_self.get()));
}

void CGestureHandler::Subscribe(PointerEventType type, void (CGestureHandler::*fn)(const PointerEvent&)) {
    std::weak_ptr<CGestureHandler*> weak = m_self;
    const Platform::SceneObject* owner = m_object;
    UiEventTriggerExt::AddUiEventListener(*m_pointerTrigger, type, m_key, [weak, owner, fn](const PointerEvent& ev) {
        const Handle self = weak.lock();
        if (!self) return;  // the handler is gone
        // A trigger copied with a cloned object still carries this listener: ignore its events.
        if (ev.pressTarget && ev.pressTarget != owner) return;
        ((*self)->*fn)(ev);
    });
}

void CGestureHandler::SetTappable() { Subscribe(PointerEventType::Click, &CGestureHandler::OnClick); }

void CGestureHandler::SetDraggable() {
    Subscribe(PointerEventType::BeginDrag, &CGestureHandler::OnBeginDrag);
    Subscribe(PointerEventType::Drag, &CGestureHandler::OnDrag);
    Subscribe(PointerEventType::EndDrag, &CGestureHandler::OnEndDrag);
}

void CGestureHandler::SetPressable() {
    Subscribe(PointerEventType::Up, &CGestureHandler::OnUp);
    Subscribe(PointerEventType::Down, &CGestureHandler::OnDown);
}

void CGestureHandler::UpdateHandler(float dt) {
    if (!m_onDown) return;
    m_pressTime += dt;
    OnPressingListeners(dt);
}

void CGestureHandler::OnClick(const PointerEvent& ev) {
    // Release order is up, click, end drag: a drag is still on when its click arrives.
    if (m_isSwiping) return;
    OnTapListeners(ev.position);
}

void CGestureHandler::OnBeginDrag(const PointerEvent& ev) {
    m_isSwiping = true;
    OnStartSwipeListeners(SwipeEventData{ev.delta, ev.position});
}

void CGestureHandler::OnDrag(const PointerEvent& ev) { OnSwipingListeners(SwipeEventData{ev.delta, ev.position}); }

void CGestureHandler::OnEndDrag(const PointerEvent& ev) {
    OnEndSwipeListeners(SwipeEventData{ev.delta, ev.position});
    m_isSwiping = false;
}

void CGestureHandler::OnDown(const PointerEvent&) {
    m_onDown = true;
    OnStartPressListeners();
}

void CGestureHandler::OnUp(const PointerEvent&) {
    m_onDown = false;
    // Without an end-press listener the time keeps adding up across presses.
    if (OnEndPressListeners.Empty()) return;
    OnEndPressListeners(m_pressTime);
    m_pressTime = 0.0f;
}

}  // namespace Quillon::UI
