/*
 * Turns the pointer samples queued since the last poll into this frame's touch list. BeginFrame
 * ages the old touches first and then applies the samples in order, so a touch that ended stays
 * readable for one frame and is dropped at the next poll.
 */
#include "platform/Input.h"

#include <algorithm>

namespace Platform {

void Input::BeginFrame() {
    // Touches that ended last frame are gone; the rest become stationary until moved.
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // After the swap m_queue holds last frame's samples, hence the clear; both buffers keep their
    // capacity.
    m_frame.swap(m_queue);
    m_queue.clear();
    // Presses in one frame count once; one nobody took is dropped.
    m_back = m_queuedBacks > 0;
    m_queuedBacks = 0;
    for (const PointerSample& s : m_frame) {
        auto it = std::find_if(m_touches.begin(), m_touches.end(), [&](const Touch& t) { return t.fingerId == s.pointerId; });
        switch (s.action) {
            case PointerAction::Down:
                // A Down for a finger already listed restarts that touch, which keeps one entry
                // per id.
                if (it == m_touches.end()) {
                    m_touches.push_back({s.pointerId, s.position, {}, TouchPhase::Began});
                } else {
                    it->position = s.position;
                    it->phase = TouchPhase::Began;
                }
                break;
            case PointerAction::Move:
                if (it != m_touches.end()) {
                    // Summed over the frame: moves from x 10 to 13 to 18 give a delta of 8.
                    it->deltaPosition += s.position - it->position;
                    it->position = s.position;
                    // A touch that began this frame stays Began even if it also moved, so pollers
                    // still see the start.
                    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                }
                break;
            case PointerAction::Up:
            case PointerAction::Cancel:
                if (it != m_touches.end()) {
                    it->deltaPosition += s.position - it->position;
                    it->position = s.position;
                    it->phase = s.action == PointerAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                }
                break;
        }
    }
}

}  // namespace Platform
