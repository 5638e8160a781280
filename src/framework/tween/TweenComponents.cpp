/*
 * Plays a list of sprites as a flipbook, one tween segment per clip: Setup finds the image and
 * creates the tween, Play turns the clips into segments, and SetTargetData shows the clip whose
 * segment is current.
 */
#include "framework/tween/TweenComponents.h"

#include "framework/tween/Animations.h"

namespace Quillon::Tween {

void TweenSpriteAnim::Setup() {
    Platform::SceneObject* target = m_tweenData.GetTweenObject(Object());
    m_image = target ? target->GetComponent<Platform::UiImage>() : nullptr;
    m_tween = std::make_unique<CTween<TweenAnimData>>(static_cast<ITweenTarget<TweenAnimData>*>(this), m_tweenData.m_id);
}

void TweenSpriteAnim::Play() {
    if (!m_tween) return;
    std::vector<TweenLerpData> segments = m_tween->TakeSegmentBuffer();
    segments.reserve(m_clips.size());
    // Only the duration matters here, as SetTargetData ignores the 0 to 1 value and reads CurIdx.
    for (const SpriteAnimData& clip : m_clips) segments.emplace_back(0.0f, 1.0f, clip.m_duration, 0.0f);
    m_tween->Play(std::move(segments), m_loopData);
}

TweenAnimData& TweenSpriteAnim::GetTargetData(TweenAnimData& data) {
    data.TargetData = TweenValues(0.0f);
    return data;
}

void TweenSpriteAnim::SetTargetData(const TweenAnimData& data) {
    const size_t idx = static_cast<size_t>(data.CurIdx);
    // A negative index turns into a huge size_t, so this one test covers both ends.
    if (!m_image || idx >= m_clips.size()) return;
    const SpriteAnimData& clip = m_clips[idx];
    m_image->sprite = clip.m_sprite;
    if (clip.m_maxSize > 0.0f) {
        // Restores the sprite's own size first, so the fit doesn't build on the previous clip's.
        m_image->SetNativeSize();
        Generic::FitToMaxSize(m_image->Rect(), clip.m_maxSize);
    }
    if (idx < m_clipPositions.size()) m_image->Rect().anchoredPosition = m_clipPositions[idx];
}

void TweenSpriteAnim::VisitSetup(Platform::SetupVisitor& v) {
    v.Value(m_tweenData, "m_tweenData");
    v.InnerRef(m_tweenData.m_otherTarget, "m_tweenData.m_otherTarget");
    v.Value(m_clips, "m_clips");
    v.Value(m_clipPositions, "m_clipPositions");
    v.Value(m_loopData, "m_loopData");
    v.Ref(m_image, "m_image");
}

}  // namespace Quillon::Tween
