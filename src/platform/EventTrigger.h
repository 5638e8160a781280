// Pointer events delivered to a UI object.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/SceneObject.h"

namespace Platform {

enum class PointerEventType { Down, Up, Click, BeginDrag, Drag, EndDrag };
constexpr int kPointerEventTypeCount = 6;

struct PointerEvent {
    int pointerId = 0;
    Vector2 position{};  // screen pixels, y up
    Vector2 delta{};     // since the previous event of this pointer
    Vector2 pressPosition{};
    SceneObject* pressTarget = nullptr;
};

class UiEventTrigger : public Component<UiEventTrigger> {
public:
    using Listener = std::function<void(const PointerEvent&)>;

    // A listener with the same key replaces the old one.
    void On(PointerEventType type, std::string key, Listener listener);
    void Remove(PointerEventType type, const std::string& key);
    void Clear();
    bool Has(PointerEventType type) const { return !m_listeners[static_cast<int>(type)].empty(); }
    void Fire(PointerEventType type, const PointerEvent& ev) const;

private:
    struct Entry {
        std::string key;
        std::shared_ptr<const Listener> fn;  // shared: a listener replaced while it runs stays alive
    };
    std::array<std::vector<Entry>, kPointerEventTypeCount> m_listeners;
};

}  // namespace Platform
