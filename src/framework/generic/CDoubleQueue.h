// Two queues that hand items back and forth; nothing is ever dropped.
#pragma once
#include <cstddef>
#include <deque>
#include <initializer_list>
#include <vector>

namespace Quillon {

template <class T>
class CDoubleQueue {
public:
    CDoubleQueue() = default;
    explicit CDoubleQueue(const std::vector<T>& items) : m_first(items.begin(), items.end()) {}
    CDoubleQueue(std::initializer_list<T> items) : m_first(items) {}

    void Enqueue(const T& item) { m_first.push_back(item); }
    // Moves the head of the first queue to the back of the second; T{} when empty.
    T DequeueFirst() { return Move(m_first, m_second); }
    // Moves the head of the second queue to the back of the first; T{} when empty.
    T DequeueSecond() { return Move(m_second, m_first); }
    size_t Count() const { return m_first.size() + m_second.size(); }

    const std::deque<T>& First() const { return m_first; }
    const std::deque<T>& Second() const { return m_second; }

private:
    static T Move(std::deque<T>& from, std::deque<T>& to) {
        if (from.empty()) return T{};
        T item = from.front();
        from.pop_front();
        to.push_back(item);
        return item;
    }

    std::deque<T> m_first;
    std::deque<T> m_second;
};

}  // namespace Quillon
