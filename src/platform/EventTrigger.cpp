/*
 * Keeps a list of keyed listeners for each pointer event type and calls them in the order their
 * keys were first added.
 */
#include "platform/EventTrigger.h"

namespace Platform {

void UiEventTrigger::On(PointerEventType type, std::string key, Listener listener) {
    auto& list = m_listeners[static_cast<int>(type)];
    auto fn = std::make_shared<const Listener>(std::move(listener));
    for (Entry& e : list) {
        if (e.key == key) {
            // Replacing in place keeps the key's turn in the calling order.
            e.fn = std::move(fn);
            return;
        }
    }
    list.push_back({std::move(key), std::move(fn)});
}

void UiEventTrigger::Remove(PointerEventType type, const std::string& key) {
    auto& list = m_listeners[static_cast<int>(type)];
    std::erase_if(list, [&](const Entry& e) { return e.key == key; });
}

void UiEventTrigger::Clear() {
    for (auto& list : m_listeners) list.clear();
}

void UiEventTrigger::Fire(PointerEventType type, const PointerEvent& ev) const {
    // By index, holding each listener: listeners may change the list while called.
    const auto& list = m_listeners[static_cast<int>(type)];
    // The size is read again on each pass, so a listener added during the event to the end of this
    // list is still called for it.
    for (size_t i = 0; i < list.size(); ++i) {
        const std::shared_ptr<const Listener> fn = list[i].fn;
        if (fn && *fn) (*fn)(ev);
    }
}

}  // namespace Platform
