// Matches input step by step against an expected sequence; a wrong step starts over.
#pragma once
#include <cstddef>
#include <deque>
#include <vector>

namespace Quillon {

template <class T>
class CSequence {
public:
    void AddSequence(const T& item) {
        m_initialSequences.push_back(item);
        m_sequences.push_back(item);
    }
    void AddSequences(const std::vector<T>& items) {
        m_initialSequences = items;
        ResetSequences();
    }
    // Expects the whole sequence again.
    const std::vector<T>& ResetSequences() {
        m_sequences.assign(m_initialSequences.begin(), m_initialSequences.end());
        return m_initialSequences;
    }
    // True and consumed when item is the next expected one; otherwise starts over.
    bool IsMatchPeek(const T& item) {
        if (m_sequences.empty()) return false;
        if (Compare(m_sequences.front(), item)) {
            m_sequences.pop_front();
            return true;
        }
        ResetSequences();
        return false;
    }
    T DequeueSequence() {
        if (m_sequences.empty()) return T{};
        T item = m_sequences.front();
        m_sequences.pop_front();
        return item;
    }
    size_t Count() const { return m_sequences.size(); }
    void ClearAll() {
        m_sequences.clear();
        m_initialSequences.clear();
    }
    const std::vector<T>& GetInitialSequences() const { return m_initialSequences; }
    static bool Compare(const T& x, const T& y) { return x == y; }

private:
    std::deque<T> m_sequences;         // still expected
    std::vector<T> m_initialSequences;  // the whole sequence
};

}  // namespace Quillon
