// Small animation helpers that work without tweens: a linear move (CLerp), text
// revealed letter by letter (CTypeWriter) and named looping flipbooks (CAnimations).
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/generic/Timer.h"
#include "platform/Graphics.h"
#include "platform/Math.h"

namespace Quillon::Generic {

// Shrinks the rect to fit a square of maxSize units, keeping its aspect; never enlarges.
void FitToMaxSize(Platform::UiRect& rect, float maxSize);

// A linear move between two points over a duration.
class CLerp {
public:
    CLerp(Platform::Vector2 start, Platform::Vector2 end, float duration);

    void Replay();
    // True while moving, and once more on the step that arrives (cur = end); false after.
    bool IsLerping(float dt, Platform::Vector2& cur);

private:
    Platform::Vector2 m_start{};
    Platform::Vector2 m_end{};
    float m_duration = 0.0f;
    std::optional<Chrono::Timer> m_timer;
};

// Types queued texts one character (a whole UTF-8 sequence) per interval. A new text is
// appended to what was typed before; only Clear starts afresh.
class CTypeWriter {
public:
    explicit CTypeWriter(float interval);

    bool IsTyping() const { return !m_texts.empty() || HasPendingChars(); }
    void AddText(std::string text) { m_texts.push_back(std::move(text)); }
    void SetDuration(float interval) { m_timer = Chrono::Timer(interval); }
    // False when nothing is left to type; otherwise true with the text typed so far.
    // Taking up a new text adds no character on that call.
    bool Write(float dt, std::string& txt);
    void Clear();

private:
    bool HasPendingChars() const { return m_nextChar < m_curChars.size(); }

    std::deque<std::string> m_texts;
    std::string m_curChars;  // the text being typed; characters from m_nextChar on are pending
    size_t m_nextChar = 0;
    Chrono::Timer m_timer;
    std::string m_curText;
};

struct AnimData {
    std::string Id;
    std::vector<Platform::SpritePtr> Sprites;
    float MaxSize = 0.0f;  // above 0: pictures are fitted into a square of that size
};

// Named looping flipbooks shown into one image.
class CAnimations {
public:
    CAnimations(const std::vector<AnimData>& anims, Platform::UiImage* image, float duration);

    float Duration() const { return m_duration; }
    // A new timer of that length, back to the first picture.
    void SetDuration(float duration);
    // An unknown id leaves no animation current.
    void SetAnim(std::string_view id);
    // Steps the picture when the timer runs out and shows the current one.
    void Play(float dt);

    const AnimData* CurrentAnim() const { return m_curAnim; }

private:
    std::map<std::string, AnimData, std::less<>> m_anims;
    const AnimData* m_curAnim = nullptr;
    int32_t m_curIdx = 0;
    Chrono::Timer m_timer{0.0f};
    float m_duration = 0.0f;
    Platform::UiImage* m_image = nullptr;
};

}  // namespace Quillon::Generic
