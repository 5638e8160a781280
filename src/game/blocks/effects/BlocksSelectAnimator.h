// Arrival of a new deal in the tray. The tray resets the animator, hands it the
// dealt pieces once they sit in their slots, starts it, and advances it each frame;
// the end of the animation unblocks the tray. The plain animator has no tweens: the
// tray is unblocked on the first update after the deal.
//
// The tweens are pooled and re-aimed at each deal's cells, so a deal builds nothing
// once the pool has seen a deal of that many cells (the pool starts with room for
// three 3 x 3 pieces).
//
// Scene set-up: m_selectArea (the tray area; the slide-in starts beyond its right edge).
#pragma once
#include <memory>
#include <vector>

#include "framework/tween/CTween.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class BlocksSelect;
class BlocksSelectItem;

class BlocksSelectAnimator : public Platform::Component<BlocksSelectAnimator> {
public:
    Platform::UiRect* m_selectArea = nullptr;

    BlocksSelectAnimator() = default;
    // A copy takes the set-up; it starts with no deal.
    BlocksSelectAnimator(const BlocksSelectAnimator&) = delete;
    void VisitSetup(Platform::SetupVisitor& v) override { v.Ref(m_selectArea, "m_selectArea"); }

    static constexpr size_t kWarmTweens = 27;

    void InitBlocksSelectAnimator(BlocksSelect& tray);
    // No pieces and no tween running: tweens of an earlier deal are no longer advanced.
    void Reset();
    virtual void AddBlock(BlocksSelectItem& piece) { m_blocks.push_back(&piece); }
    // Aims the deal's tweens (InitTween) and starts them; their end calls the tray's
    // OnActivateAnimationDone.
    void StartAnim();
    // The tray's per-frame step.
    void UpdateSelectAnimator(float dt);

    const std::vector<BlocksSelectItem*>& Blocks() const { return m_blocks; }

protected:
    using ScaleTween = Quillon::Tween::CTween<Quillon::Tween::TweenScaleData>;
    using MoveTween = Quillon::Tween::CTween<Quillon::Tween::TweenMoveData>;

    virtual void InitTween() {}
    // Once, at set-up: room for what InitTween needs, so a deal allocates nothing.
    virtual void WarmUp() {}
    // The deal's next pooled tween, aimed at the object's rect; played by the caller.
    ScaleTween& NextScale(Platform::SceneObject* obj);
    MoveTween& NextMove(Platform::SceneObject* obj);

    std::vector<BlocksSelectItem*> m_blocks;
    BlocksSelect* m_controller = nullptr;

private:
    template <class T>
    static T& Next(std::vector<std::unique_ptr<T>>& pool, size_t& used, Platform::SceneObject* obj);

    std::vector<std::unique_ptr<ScaleTween>> m_scales;
    std::vector<std::unique_ptr<MoveTween>> m_moves;
    size_t m_scalesUsed = 0;  // the first ones of each pool belong to the current deal
    size_t m_movesUsed = 0;
    bool m_waiting = false;   // started, its end not reported yet
};

// The cells of each piece pop in one after another, bottom row first.
class BlocksSelectAnimatorFade : public Platform::Component<BlocksSelectAnimatorFade, BlocksSelectAnimator> {
public:
    static constexpr float kCellDuration = 0.2f;
    static constexpr float kCellStagger = 0.05f;
    static constexpr int kMaxExamined = 100;
    static constexpr size_t kMaxCells = 16;  // room kept for the largest piece's cells

protected:
    void InitTween() override;
    void WarmUp() override;

private:
    std::vector<Platform::UiImage*> m_left;  // cells of the piece not yet timed; kept for its storage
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
