#include "platform/EventTrigger.h"

namespace Platform {

void UiEventTrigger::On(PointerEventType type, std::string key, Listener listener) {
    auto& list = m_listeners[static_cast<int>(type)];
    for (Entry& e : list) {
        if (e.key == key) {
            e.fn = std::move(listener);
            return;
        }
    }
    list.push_back({std::move(key), std::move(listener)});
}

void UiEventTrigger::Remove(PointerEventType type, const std::string& key) {
    auto& list = m_listeners[static_cast<int>(type)];
    std::erase_if(list, [&](const Entry& e) { return e.key == key; });
}

void UiEventTrigger::Clear() {
    for (auto& list : m_listeners) list.clear();
}

void UiEventTrigger::Fire(PointerEventType type, const PointerEvent& ev) const {
    // Copy so a listener may replace listeners while being called.
    const auto list = m_listeners[static_cast<int>(type)];
    for (const Entry& e : list)
        if (e.fn) e.fn(ev);
}

}  // namespace Platform
