// Tween components: tweens set up on scene objects and played by their owners (a
// chainer, the view manager, a controller). Each is a thin holder of the matching
// code-built tween, which Setup builds on the target object; none has a frame hook.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/tween/CTweens.h"
#include "platform/Graphics.h"
#include "platform/SceneObject.h"

namespace Quillon::Tween {

struct TweenCommonData {
    std::string m_id;
    Platform::SceneObject* m_otherTarget = nullptr;  // animated instead of the own object when set

    Platform::SceneObject* GetTweenObject(Platform::SceneObject* own) const { return m_otherTarget ? m_otherTarget : own; }
};

// The shared part of the tween components: the ITween operations forward to the tween
// that Setup built (nothing happens before the first Setup). Derived supplies
// Build(tween, target), which emplaces the tween.
template <class Derived, class TweenT>
class TweenComponent : public Platform::Component<Derived>, public ITween {
public:
    TweenCommonData m_tweenData;

    TweenComponent() = default;
    // A copy takes the set-up only; it builds its own tween on Setup.
    TweenComponent(const TweenComponent&) = delete;

    const std::string& TweenId() const override { return m_tweenData.m_id; }
    bool IsPlaying() const override { return m_tween && m_tween->IsPlaying(); }
    void Setup() override { static_cast<Derived*>(this)->Build(m_tween, m_tweenData.GetTweenObject(this->Object())); }
    // The component is the tween players watch; the built tween holds the segments.
    void Prepare() override {
        ReserveWatchers();
        if constexpr (requires(TweenT& t) { t.PrepareSegments(); })
            if (m_tween) m_tween->PrepareSegments();
    }
    void Play() override {
        if (m_tween) m_tween->Play();
    }
    void Stop() override {
        if (m_tween) m_tween->Stop();
    }
    void FastForward() override {
        if (m_tween) m_tween->FastForward();
    }
    bool UpdateTween(float dt) override { return m_tween && m_tween->UpdateTween(dt); }

    void VisitSetup(Platform::SetupVisitor& v) override {
        v.Value(m_tweenData, "m_tweenData");
        v.InnerRef(m_tweenData.m_otherTarget, "m_tweenData.m_otherTarget");
    }

    // The tween built by the last Setup, or none.
    TweenT* Tween() { return m_tween ? &*m_tween : nullptr; }
    const TweenT* Tween() const { return m_tween ? &*m_tween : nullptr; }

protected:
    // Kept inside the component: the frame update reaches it without another hop.
    std::optional<TweenT> m_tween;
};

class TweenMove : public TweenComponent<TweenMove, CTweenMove> {
public:
    TargetType m_type = TargetType::Image;
    std::vector<MoveData> m_moveData;
    LoopData m_loopData;

    void VisitSetup(Platform::SetupVisitor& v) override {
        TweenComponent::VisitSetup(v);
        v.Value(m_type, "m_type");
        v.Value(m_moveData, "m_moveData");
        v.Value(m_loopData, "m_loopData");
    }
    void Build(std::optional<CTweenMove>& tween, Platform::SceneObject* target) const {
        tween.emplace(m_tweenData.m_id, m_type, target, m_moveData, m_loopData);
    }
};

class TweenFade : public TweenComponent<TweenFade, CTweenFade> {
public:
    TargetType m_type = TargetType::Image;
    std::vector<FadeData> m_fadeData;
    LoopData m_loopData;
    bool m_shouldFlipOnStart = false;

    void VisitSetup(Platform::SetupVisitor& v) override {
        TweenComponent::VisitSetup(v);
        v.Value(m_type, "m_type");
        v.Value(m_fadeData, "m_fadeData");
        v.Value(m_loopData, "m_loopData");
        v.Value(m_shouldFlipOnStart, "m_shouldFlipOnStart");
    }
    void Build(std::optional<CTweenFade>& tween, Platform::SceneObject* target) const {
        tween.emplace(m_tweenData.m_id, m_type, target, m_fadeData, m_loopData,
                                            m_shouldFlipOnStart);
    }
};

class TweenScale : public TweenComponent<TweenScale, CTweenScale> {
public:
    TargetType m_type = TargetType::Image;
    std::vector<ScaleData> m_scaleData;
    LoopData m_loopData;

    void VisitSetup(Platform::SetupVisitor& v) override {
        TweenComponent::VisitSetup(v);
        v.Value(m_type, "m_type");
        v.Value(m_scaleData, "m_scaleData");
        v.Value(m_loopData, "m_loopData");
    }
    void Build(std::optional<CTweenScale>& tween, Platform::SceneObject* target) const {
        tween.emplace(m_tweenData.m_id, m_type, target, m_scaleData, m_loopData);
    }
};

class TweenRotation : public TweenComponent<TweenRotation, CTweenRotation> {
public:
    TargetType m_type = TargetType::Image;
    std::vector<RotationData> m_rotationData;
    LoopData m_loopData;

    void VisitSetup(Platform::SetupVisitor& v) override {
        TweenComponent::VisitSetup(v);
        v.Value(m_type, "m_type");
        v.Value(m_rotationData, "m_rotationData");
        v.Value(m_loopData, "m_loopData");
    }
    void Build(std::optional<CTweenRotation>& tween, Platform::SceneObject* target) const {
        tween.emplace(m_tweenData.m_id, m_type, target, m_rotationData, m_loopData);
    }
};

class TweenColor : public TweenComponent<TweenColor, CTweenColor> {
public:
    TargetType m_type = TargetType::Image;
    std::vector<ColorData> m_colorData;
    LoopData m_loopData;

    void VisitSetup(Platform::SetupVisitor& v) override {
        TweenComponent::VisitSetup(v);
        v.Value(m_type, "m_type");
        v.Value(m_colorData, "m_colorData");
        v.Value(m_loopData, "m_loopData");
    }
    void Build(std::optional<CTweenColor>& tween, Platform::SceneObject* target) const {
        tween.emplace(m_tweenData.m_id, m_type, target, m_colorData, m_loopData);
    }
};

class TweenNumber : public TweenComponent<TweenNumber, CTweenNumber> {
public:
    TargetType m_type = TargetType::Text;
    NumberData m_numData;
    LoopData m_loopData;

    void VisitSetup(Platform::SetupVisitor& v) override {
        TweenComponent::VisitSetup(v);
        v.Value(m_type, "m_type");
        v.Value(m_numData, "m_numData");
        v.Value(m_loopData, "m_loopData");
    }
    void Build(std::optional<CTweenNumber>& tween, Platform::SceneObject* target) const {
        tween.emplace(m_tweenData.m_id, m_type, target, m_numData, m_loopData);
    }
};

struct SpriteAnimData {
    Platform::SpritePtr m_sprite;
    float m_duration = 0.0f;  // seconds the picture is shown
    float m_maxSize = 0.0f;   // above 0: the picture is fitted into a square of that size
};

// A flipbook: one segment per clip, each shown for its own duration, at its own
// position when one is given (later clips keep the last position).
class TweenSpriteAnim : public Platform::Component<TweenSpriteAnim>,
                        public ITween,
                        public ITweenTarget<TweenAnimData> {
public:
    TweenCommonData m_tweenData;
    std::vector<SpriteAnimData> m_clips;
    std::vector<Vector2> m_clipPositions;
    LoopData m_loopData;

    TweenSpriteAnim() = default;
    // A copy takes the set-up; it builds its own tween on Setup.
    TweenSpriteAnim(const TweenSpriteAnim&) = delete;

    const std::string& TweenId() const override { return m_tweenData.m_id; }
    bool IsPlaying() const override { return m_tween && m_tween->IsPlaying(); }
    void Setup() override;
    void Play() override;
    void Stop() override {
        if (m_tween) m_tween->Stop();
    }
    void FastForward() override {
        if (m_tween) m_tween->FastForward();
    }
    bool UpdateTween(float dt) override { return m_tween && m_tween->UpdateTween(dt); }
    void Replay() {
        Stop();
        Play();
    }

    // The element is not read: the record gets a single 0.
    TweenAnimData& GetTargetData(TweenAnimData& data) override;
    // Shows clip CurIdx.
    void SetTargetData(const TweenAnimData& data) override;

    void VisitSetup(Platform::SetupVisitor& v) override;

    CTween<TweenAnimData>* Tween() const { return m_tween.get(); }
    Platform::UiImage* Image() const { return m_image; }

private:
    std::unique_ptr<CTween<TweenAnimData>> m_tween;
    Platform::UiImage* m_image = nullptr;
};

}  // namespace Quillon::Tween
