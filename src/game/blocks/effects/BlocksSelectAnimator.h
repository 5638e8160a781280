// Arrival of a new deal in the tray. The tray resets the animator, hands it the
// dealt pieces once they sit in their slots, starts it, and advances its chainer
// each frame; the end of the animation unblocks the tray. The plain animator has
// no tweens: the tray is unblocked on the first update after the deal.
//
// Scene set-up: m_selectArea (the tray area; the slide-in starts beyond its right edge).
#pragma once
#include <memory>
#include <vector>

#include "framework/tween/CTweens.h"
#include "framework/tween/TweenChainer.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class BlocksSelect;
class BlocksSelectItem;

class BlocksSelectAnimator : public Platform::Component<BlocksSelectAnimator> {
public:
    Platform::UiRect* m_selectArea = nullptr;

    BlocksSelectAnimator() = default;
    // A copy takes the set-up; it starts with no deal.
    BlocksSelectAnimator(const BlocksSelectAnimator& other) : Component(other), m_selectArea(other.m_selectArea) {}
    void VisitRefs(Platform::RefVisitor& v) override { v.Ref(m_selectArea, "m_selectArea"); }

    void InitBlocksSelectAnimator(BlocksSelect& tray);
    // A new chainer and no pieces: tweens of an earlier deal are no longer advanced.
    void Reset();
    virtual void AddBlock(BlocksSelectItem& piece) { m_blocks.push_back(&piece); }
    // Builds the deal's tweens (InitTween), then plays every registered one; their
    // end calls the tray's OnActivateAnimationDone.
    void StartAnim();
    // The tray's per-frame step.
    void UpdateSelectAnimator(float dt) {
        if (m_chainer) m_chainer->Update(dt);
    }

    Quillon::Tween::CTweenChainer* Chainer() const { return m_chainer.get(); }
    const std::vector<BlocksSelectItem*>& Blocks() const { return m_blocks; }

protected:
    virtual void InitTween() {}
    // Registers a tween built for this deal; the animator keeps it alive until the next deal.
    void AddTween(std::unique_ptr<Quillon::Tween::ITween> tween);

    std::unique_ptr<Quillon::Tween::CTweenChainer> m_chainer;
    std::vector<BlocksSelectItem*> m_blocks;
    BlocksSelect* m_controller = nullptr;

private:
    std::vector<std::unique_ptr<Quillon::Tween::ITween>> m_ownedTweens;
};

// The cells of each piece pop in one after another, bottom row first.
class BlocksSelectAnimatorFade : public Platform::Component<BlocksSelectAnimatorFade, BlocksSelectAnimator> {
public:
    static constexpr float kCellDuration = 0.2f;
    static constexpr float kCellStagger = 0.05f;
    static constexpr int kMaxExamined = 100;

protected:
    void InitTween() override;
};

// The pieces slide in from beyond the tray's right edge, one after another.
class BlocksSelectAnimatorFromLeft : public Platform::Component<BlocksSelectAnimatorFromLeft, BlocksSelectAnimator> {
public:
    static constexpr float kSlideDuration = 0.2f;
    static constexpr float kStartBeyond = 100.0f;

protected:
    void InitTween() override;
};

}  // namespace Fernwick::Blocks
