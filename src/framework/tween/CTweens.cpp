/*
 * Turns lists of segment descriptions into start and end values and hands them to the tween that
 * animates one element. The constructors only store the descriptions and reserve room for the
 * segments; the element is read, and the chain of segments built, when Play runs. Playing again
 * therefore starts from whatever the element shows at that moment, except for the number tween,
 * which carries both of its ends. Play does not lift a pause: a paused tween that is played stands
 * still until Resume.
 */
#include "framework/tween/CTweens.h"

namespace Quillon::Tween {

// ---- CTweenMove ----

CTweenMove::CTweenMove(std::string id, Platform::SceneObject* obj, Vector2 pos, float duration, Easing ease,
                       TargetType type)
    : CTweenBase(type, obj, std::move(id), LoopData()), m_data{MoveData(pos, duration, TweenType::To, ease, 0.0f)} { PrepareSegments(); }

CTweenMove::CTweenMove(Platform::SceneObject* obj, Vector2 pos, const RangeData& duration, Easing ease, TargetType type)
    : CTweenBase(type, obj, NameOf(obj), LoopData()), m_data{MoveData(pos, duration, TweenType::To, ease)} { PrepareSegments(); }

// The id is the object's name, or empty for a null object. The delegated constructor has already
// reserved the segment, so the call in this body finds the room made.
CTweenMove::CTweenMove(Platform::SceneObject* obj, Vector2 pos, float duration, Easing ease, TargetType type)
    : CTweenMove(NameOf(obj), obj, pos, duration, ease, type) { PrepareSegments(); }

// PrepareSegments is called in the body of each constructor here and not in the base: it asks the
// virtual SegmentsAhead, which reads m_data, and during the base constructor m_data does not exist
// yet and the call would reach the base's version.
CTweenMove::CTweenMove(Platform::SceneObject* obj, std::vector<MoveData> data, TargetType type)
    : CTweenBase(type, obj, NameOf(obj), LoopData()), m_data(std::move(data)) { PrepareSegments(); }

CTweenMove::CTweenMove(TargetType type, Platform::SceneObject* obj, const MoveData& data)
    : CTweenBase(type, obj, NameOf(obj), LoopData()), m_data{data} { PrepareSegments(); }

CTweenMove::CTweenMove(std::string id, TargetType type, Platform::SceneObject* obj, std::vector<MoveData> data)
    : CTweenBase(type, obj, std::move(id), LoopData()), m_data(std::move(data)) { PrepareSegments(); }

CTweenMove::CTweenMove(std::string id, TargetType type, Platform::SceneObject* obj, std::vector<MoveData> data,
                       const LoopData& loop)
    : CTweenBase(type, obj, std::move(id), loop), m_data(std::move(data)) { PrepareSegments(); }

// The current position becomes the start of the first segment, and each end the start of the next.
// From (0, 0), two By moves of (10, 0) give (0, 0) to (10, 0) and (10, 0) to (20, 0); if the
// element rests at (20, 0), the next Play aims for (40, 0). Stopping a running move leaves the
// element in place, so a Play in mid-move goes on from the point reached.
void CTweenMove::Play() {
    PlaySegments(m_data, m_tween.GetValues(), [](const MoveData& d) { return TweenValues(d.m_pos); });
}

// ---- CTweenFade ----

CTweenFade::CTweenFade(Platform::SceneObject* obj, float alpha, float duration, TargetType type, bool flipOnStart)
    : CTweenBase(type, obj, NameOf(obj), LoopData()),
      m_data{FadeData(alpha, duration, Easing::Linear, 0.0f)},
      m_shouldFlipOnStart(flipOnStart) { PrepareSegments(); }

CTweenFade::CTweenFade(Platform::SceneObject* obj, float alpha, float duration, float delay, Easing ease,
                       TargetType type)
    : CTweenBase(type, obj, NameOf(obj), LoopData()), m_data{FadeData(alpha, duration, ease, delay)} { PrepareSegments(); }

CTweenFade::CTweenFade(TargetType type, Platform::SceneObject* obj, const FadeData& data)
    : CTweenBase(type, obj, NameOf(obj), LoopData()), m_data{data} { PrepareSegments(); }

// The flip is only remembered here; the element keeps its alpha until Play.
CTweenFade::CTweenFade(std::string id, TargetType type, Platform::SceneObject* obj, std::vector<FadeData> data,
                       bool flipOnStart)
    : CTweenBase(type, obj, std::move(id), LoopData()), m_data(std::move(data)), m_shouldFlipOnStart(flipOnStart) { PrepareSegments(); }

CTweenFade::CTweenFade(TargetType type, Platform::SceneObject* obj, std::vector<FadeData> data, bool flipOnStart)
    : CTweenBase(type, obj, NameOf(obj), LoopData()), m_data(std::move(data)), m_shouldFlipOnStart(flipOnStart) { PrepareSegments(); }

CTweenFade::CTweenFade(std::string id, TargetType type, Platform::SceneObject* obj, std::vector<FadeData> data,
                       const LoopData& loop, bool flipOnStart)
    : CTweenBase(type, obj, std::move(id), loop), m_data(std::move(data)), m_shouldFlipOnStart(flipOnStart) { PrepareSegments(); }

// The data must be in place before PrepareSegments, which reserves by its size. Segments already
// playing are not rebuilt: the new list takes effect on the next Play. While the tween plays the
// reservation does nothing, and Play makes the room itself.
void CTweenFade::Init(std::vector<FadeData> data, const LoopData& loop, bool flipOnStart) {
    m_data = std::move(data);
    m_loop = loop;
    m_shouldFlipOnStart = flipOnStart;
    PrepareSegments();
}

void CTweenFade::Play() {
    // The last segment alone decides the flip: a list ending at alpha 1 starts from 0, while one
    // ending at 0 or 0.5 starts from 1. The value is written to the element at once, before any
    // delay has passed, and before GetValues below, so that the first segment starts from the
    // flipped alpha. The empty check guards back().
    if (m_shouldFlipOnStart && !m_data.empty())
        m_tween.SetValues(TweenValues(m_data.back().m_alpha >= 1.0f ? 0.0f : 1.0f));
    PlaySegments(m_data, m_tween.GetValues(), [](const FadeData& d) { return TweenValues(d.m_alpha); });
}

// ---- CTweenScale ----

CTweenScale::CTweenScale(std::string id, Platform::SceneObject* obj, Vector2 scale, float duration, float delay,
                         Easing ease, TargetType type)
    : CTweenBase(type, obj, std::move(id), LoopData()), m_data{ScaleData(scale, duration, ease, delay)} { PrepareSegments(); }

CTweenScale::CTweenScale(Platform::SceneObject* obj, Vector2 scale, float duration, float delay, Easing ease,
                         TargetType type)
    : CTweenScale(NameOf(obj), obj, scale, duration, delay, ease, type) { PrepareSegments(); }

CTweenScale::CTweenScale(TargetType type, Platform::SceneObject* obj, const ScaleData& data)
    : CTweenBase(type, obj, NameOf(obj), LoopData()), m_data{data} { PrepareSegments(); }

CTweenScale::CTweenScale(Platform::SceneObject* obj, const ScaleData& data, const LoopData& loop, TargetType type)
    : CTweenBase(type, obj, NameOf(obj), loop), m_data{data} { PrepareSegments(); }

CTweenScale::CTweenScale(std::string id, TargetType type, Platform::SceneObject* obj, std::vector<ScaleData> data)
    : CTweenBase(type, obj, std::move(id), LoopData()), m_data(std::move(data)) { PrepareSegments(); }

CTweenScale::CTweenScale(std::string id, TargetType type, Platform::SceneObject* obj, std::vector<ScaleData> data,
                         const LoopData& loop)
    : CTweenBase(type, obj, std::move(id), loop), m_data(std::move(data)) { PrepareSegments(); }

// A By scale is added, not multiplied: from (1, 1), By (0.5, 0.5) ends at (1.5, 1.5).
void CTweenScale::Play() {
    PlaySegments(m_data, m_tween.GetValues(), [](const ScaleData& d) { return TweenValues(d.m_scale); });
}

// ---- CTweenRotation ----

CTweenRotation::CTweenRotation(TargetType type, Platform::SceneObject* obj, const RotationData& data)
    : CTweenBase(type, obj, NameOf(obj), LoopData()), m_data{data} { PrepareSegments(); }

CTweenRotation::CTweenRotation(Platform::SceneObject* obj, float rotation, float duration, Easing ease, TargetType type)
    : CTweenBase(type, obj, NameOf(obj), LoopData()), m_data{RotationData(rotation, duration, ease, 0.0f)} { PrepareSegments(); }

CTweenRotation::CTweenRotation(std::string id, TargetType type, Platform::SceneObject* obj, const RotationData& data)
    : CTweenBase(type, obj, std::move(id), LoopData()), m_data{data} { PrepareSegments(); }

CTweenRotation::CTweenRotation(std::string id, TargetType type, Platform::SceneObject* obj,
                               std::vector<RotationData> data)
    : CTweenBase(type, obj, std::move(id), LoopData()), m_data(std::move(data)) { PrepareSegments(); }

CTweenRotation::CTweenRotation(std::string id, TargetType type, Platform::SceneObject* obj,
                               std::vector<RotationData> data, const LoopData& loop)
    : CTweenBase(type, obj, std::move(id), loop), m_data(std::move(data)) { PrepareSegments(); }

// Builds its own chain instead of using PlaySegments, because here the start of a segment may
// differ from the end of the one before it by a full turn. With an empty list the tween logs an
// error and does not play.
void CTweenRotation::Play() {
    // Taking the buffer stops a running play first, so its array is the one reused and the angle
    // read below is where the element came to rest.
    std::vector<TweenLerpData> segments = m_tween.TakeSegmentBuffer();
    segments.reserve(m_data.size());
    float prev = m_tween.GetValues()[0];
    for (const RotationData& d : m_data) {
        // The start is wrapped, a By end is not: prev + value from the unwrapped prev.
        const float start = prev > 180.0f ? prev - 360.0f : prev;
        const float end = d.m_tween.m_tweenType == TweenType::By ? prev + d.m_rotation : d.m_rotation;
        segments.emplace_back(TweenValues(start), TweenValues(end), d.m_tween);
        // The end is carried on unwrapped and the next pass wraps it for its start: after To 270,
        // a To 0 runs from -90 to 0. The picture does not jump between them, as 270 and -90 are
        // the same direction.
        prev = end;
    }
    m_tween.Play(std::move(segments), m_loop);
}

// ---- CTweenColor ----

CTweenColor::CTweenColor(Platform::SceneObject* obj, Color color, float duration, float delay, Easing ease,
                         TargetType type)
    : CTweenBase(type, obj, NameOf(obj), LoopData()),
      m_data{ColorData(color, TweenData(TweenType::To, ease, TimeData(duration, delay)))} { PrepareSegments(); }

CTweenColor::CTweenColor(Platform::SceneObject* obj, std::vector<ColorData> data, const LoopData& loop, TargetType type)
    : CTweenBase(type, obj, NameOf(obj), loop), m_data(std::move(data)) { PrepareSegments(); }

CTweenColor::CTweenColor(std::string id, TargetType type, Platform::SceneObject* obj, std::vector<ColorData> data)
    : CTweenBase(type, obj, std::move(id), LoopData()), m_data(std::move(data)) { PrepareSegments(); }

CTweenColor::CTweenColor(std::string id, TargetType type, Platform::SceneObject* obj, std::vector<ColorData> data,
                         const LoopData& loop)
    : CTweenBase(type, obj, std::move(id), loop), m_data(std::move(data)) { PrepareSegments(); }

// By adds channel by channel, a channel the current value lacks counting as 0. The sum is not
// limited here: red 0.8 with By 0.5 gives an end of 1.3.
void CTweenColor::Play() {
    PlaySegments(m_data, m_tween.GetValues(), [](const ColorData& d) { return TweenValues(d.m_color); });
}

// ---- CTweenNumber ----

CTweenNumber::CTweenNumber(std::string id, TargetType type, Platform::SceneObject* obj, const NumberData& data)
    : CTweenBase(type, obj, std::move(id), LoopData()), m_data(data) { PrepareSegments(); }

CTweenNumber::CTweenNumber(std::string id, TargetType type, Platform::SceneObject* obj, const NumberData& data,
                           const LoopData& loop)
    : CTweenBase(type, obj, std::move(id), loop), m_data(data) { PrepareSegments(); }

// This form is fixed to TargetType::Text; the others take the target type from the caller.
CTweenNumber::CTweenNumber(Platform::SceneObject* obj, const NumberData& data)
    : CTweenBase(TargetType::Text, obj, NameOf(obj), LoopData()), m_data(data) { PrepareSegments(); }

// Each Play counts from m_from again, whatever the element shows. The segment is always a To, with
// any delay inside m_timeData. The data is read here, so a SetData during a count changes only the
// next Play. The single-segment Play fetches the reusable array itself, so no buffer is taken
// here.
void CTweenNumber::Play() {
    m_tween.Play(TweenLerpData(m_data.m_from, m_data.m_to, TweenData(TweenType::To, m_data.m_easeType, m_data.m_timeData)),
                 m_loop);
}

}  // namespace Quillon::Tween
