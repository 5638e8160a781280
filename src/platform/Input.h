// The pointer stream (mouse, touch or injected), the polled touch state and the back
// key (Esc, or a phone's back key, which SDL reports alike).
#pragma once
#include <vector>

#include "platform/Math.h"

namespace Platform {

enum class PointerAction { Down, Move, Up, Cancel };

// One raw pointer sample in screen pixels, y up.
struct PointerSample {
    PointerAction action = PointerAction::Move;
    int pointerId = 0;
    Vector2 position{};
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{};
    Vector2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Queued until the next frame's poll.
    void Push(const PointerSample& s) { m_queue.push_back(s); }
    void PushDown(Vector2 p, int id = 0) { Push({PointerAction::Down, id, p}); }
    void PushMove(Vector2 p, int id = 0) { Push({PointerAction::Move, id, p}); }
    void PushUp(Vector2 p, int id = 0) { Push({PointerAction::Up, id, p}); }

    // The back key, queued like a pointer sample until the next frame.
    void PushBack() { ++m_queuedBacks; }
    // Whether the back key was pressed for this frame and nobody took it yet: the
    // first taker (the panel on top) handles it, later ones see false.
    bool TakeBack() {
        if (!m_back) return false;
        m_back = false;
        return true;
    }
    bool BackPending() const { return m_back; }

    // Polled touches of this frame (the mouse is touch 0).
    int TouchCount() const { return static_cast<int>(m_touches.size()); }
    const Touch& GetTouch(int i) const { return m_touches[static_cast<size_t>(i)]; }

    // Frame poll: hands this frame's samples out and updates the touches.
    void BeginFrame();
    const std::vector<PointerSample>& FrameSamples() const { return m_frame; }

private:
    std::vector<PointerSample> m_queue;
    std::vector<PointerSample> m_frame;
    std::vector<Touch> m_touches;
    int m_queuedBacks = 0;
    bool m_back = false;
};

}  // namespace Platform
