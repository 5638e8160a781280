// A set of observers and typed broadcasts: an observer hears only the event types it
// implements IObserver<T> for. Observers are not owned; they remove themselves
// before they go away.
#pragma once
#include <algorithm>
#include <type_traits>
#include <vector>

namespace Quillon::Generic {

template <class T = void>
class IObserver;

// The marker every observer shares: the element type of a messenger's set.
template <>
class IObserver<void> {
public:
    virtual ~IObserver() = default;
};

template <class T>
class IObserver : public virtual IObserver<void> {
public:
    virtual void ReceiveMessage(const T& ev) = 0;
};

class CMessenger {
public:
    // A second add of the same observer changes nothing.
    void AddObserver(IObserver<>* observer) {
        if (!observer || Contains(observer)) return;
        m_observers.push_back(observer);
    }
    // True when it was in the set.
    bool RemoveObserver(IObserver<>* observer) {
        auto it = std::find(m_observers.begin(), m_observers.end(), observer);
        if (it == m_observers.end()) return false;
        m_observers.erase(it);
        return true;
    }
    void Clear() { m_observers.clear(); }
    bool Contains(const IObserver<>* observer) const {
        return std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
    }
    size_t Count() const { return m_observers.size(); }

    // In insertion order, to every observer of exactly this event type.
    template <class Ev>
    void BroadcastMessage(const Ev& msg) const {
        using E = std::remove_cvref_t<Ev>;
        for (size_t i = 0; i < m_observers.size(); ++i)
            if (auto* o = dynamic_cast<IObserver<E>*>(m_observers[i])) o->ReceiveMessage(msg);
    }

private:
    std::vector<IObserver<>*> m_observers;
};

}  // namespace Quillon::Generic
