// An ordered set of parts (held by pointer) with lookups by type.
#pragma once
#include <algorithm>
#include <vector>

namespace Quillon::Generic {

template <class T>  // T is a pointer type, e.g. IFoo*
class CComponentable {
public:
    std::vector<T> Components;

    explicit CComponentable(bool allowDuplicate = false) : m_allowDuplicate(allowDuplicate) {}

    bool AddComponent(T c) {
        if (!m_allowDuplicate && std::find(Components.begin(), Components.end(), c) != Components.end()) return false;
        Components.push_back(c);
        return true;
    }
    void AddComponents(const std::vector<T>& items) {
        for (const T& c : items) AddComponent(c);
    }
    // Removes the first occurrence.
    bool RemoveComponent(T c) {
        auto it = std::find(Components.begin(), Components.end(), c);
        if (it == Components.end()) return false;
        Components.erase(it);
        return true;
    }
    template <class ST>
    ST* GetComponent() const {
        for (const T& c : Components)
            if (ST* s = dynamic_cast<ST*>(c)) return s;
        return nullptr;
    }
    // Every part that is an ST, each once, in order.
    template <class ST>
    std::vector<ST*> GetComponents() const {
        std::vector<ST*> out;
        for (const T& c : Components)
            if (ST* s = dynamic_cast<ST*>(c); s && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
        return out;
    }
    bool AllowDuplicate() const { return m_allowDuplicate; }

private:
    bool m_allowDuplicate = false;
};

}  // namespace Quillon::Generic
