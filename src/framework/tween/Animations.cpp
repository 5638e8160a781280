/*
 * Advances small time-based effects by the frame time the caller passes in: a point moving along a
 * line, text growing by characters and sprites cycling in an image. Each effect keeps its own
 * timer, and a false UpdateTimer means its time has run out and the next step is due. An effect
 * stands still while its update method is not called.
 */
#include "framework/tween/Animations.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Utf8.h"

namespace Quillon::Generic {

// Both sides take the factor of the longer one: 200 x 100 with maxSize 50 becomes 50 x 25.
void FitToMaxSize(Platform::UiRect& rect, float maxSize) {
    const Platform::Vector2 size = rect.Size();
    const float m = std::max(size.x, size.y);
    if (maxSize < m) rect.SetSize(size * (maxSize / m));
}

// ---- CLerp ----

CLerp::CLerp(Platform::Vector2 start, Platform::Vector2 end, float duration)
    : m_start(start), m_end(end), m_duration(duration) {
    Replay();
}

void CLerp::Replay() { m_timer.emplace(m_duration); }

bool CLerp::IsLerping(float dt, Platform::Vector2& cur) {
    // Without a timer the move is over and cur is cleared, so a caller may use cur only on true.
    if (!m_timer) {
        cur = {};
        return false;
    }
    if (m_timer->UpdateTimer(dt)) {
        const float p = m_duration > 0.0f ? Platform::Clamp01(m_timer->GetCurrentTime() / m_duration) : 1.0f;
        cur = m_start + (m_end - m_start) * p;
        return true;
    }
    cur = m_end;
    m_timer.reset();
    return true;
}

// ---- CTypeWriter ----

CTypeWriter::CTypeWriter(float interval) : m_timer(interval) {}

bool CTypeWriter::Write(float dt, std::string& txt) {
    txt.clear();
    if (!HasPendingChars()) {
        if (m_texts.empty()) return false;
        m_curChars = std::move(m_texts.front());
        m_texts.pop_front();
        m_nextChar = 0;
        txt = m_curText;
        return true;
    }
    if (!m_timer.UpdateTimer(dt)) {
        // One character per call at most: the overshoot is dropped.
        const size_t len = Platform::Utf8::Decode(m_curChars, m_nextChar).length;
        m_curText.append(m_curChars, m_nextChar, len);
        m_nextChar += len;
        m_timer.Reset();
    }
    txt = m_curText;
    return true;
}

// The timer keeps its elapsed part, so the next character may come sooner than a full interval.
void CTypeWriter::Clear() {
    m_texts.clear();
    m_curChars.clear();
    m_nextChar = 0;
    m_curText.clear();
}

// ---- CAnimations ----

CAnimations::CAnimations(const std::vector<AnimData>& anims, Platform::UiImage* image, float duration)
    : m_image(image) {
    for (const AnimData& a : anims)
        if (!m_anims.emplace(a.Id, a).second) Platform::Log::Warning("animations : duplicate id '" + a.Id + "' ignored");
    SetDuration(duration);
}

void CAnimations::SetDuration(float duration) {
    m_duration = duration;
    m_timer = Chrono::Timer(duration);
    m_curIdx = 0;
}

// The timer runs on across the change, so the first picture may show for less than a full
// duration.
void CAnimations::SetAnim(std::string_view id) {
    const auto it = m_anims.find(id);
    m_curAnim = it != m_anims.end() ? &it->second : nullptr;
    m_curIdx = 0;
}

void CAnimations::Play(float dt) {
    if (!m_curAnim) return;
    const int32_t count = static_cast<int32_t>(m_curAnim->Sprites.size());
    if (!m_timer.UpdateTimer(dt)) {
        m_timer.Reset();
        m_curIdx = count > 0 ? (m_curIdx + 1) % count : 0;
    }
    if (!m_image || count == 0) return;
    m_image->sprite = m_curAnim->Sprites[static_cast<size_t>(m_curIdx)];
    if (m_curAnim->MaxSize > 0.0f) {
        // The fit only shrinks, so the native size is restored first; otherwise a large picture
        // would keep the reduced size of a smaller one before it.
        m_image->SetNativeSize();
        FitToMaxSize(m_image->Rect(), m_curAnim->MaxSize);
    }
}

}  // namespace Quillon::Generic
