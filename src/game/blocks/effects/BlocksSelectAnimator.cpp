/*
 * Plays the arrival of a deal in the tray with pooled tweens. A deal runs as Reset, AddBlock for
 * each piece, StartAnim, then UpdateSelectAnimator each frame until the tray is told the animation
 * is over. StartAnim lets the subclass's InitTween place the pieces or cells at their starting
 * state and take tweens through NextScale and NextMove. The two used counters mark how much of
 * each pool belongs to the current deal, and updating and stopping touch just that part.
 */
#include "game/blocks/effects/BlocksSelectAnimator.h"

#include <string>

#include "framework/generic/MathExtensions.h"
#include "game/blocks/tray/BlocksSelect.h"
#include "game/blocks/tray/BlocksSelectItem.h"

namespace Fernwick::Blocks {

using Quillon::Tween::Easing;
using Quillon::Tween::TargetType;

void BlocksSelectAnimator::InitBlocksSelectAnimator(BlocksSelect& tray) {
    m_controller = &tray;
    Reset();
    // Aimed at the animator's own object until a deal takes them.
    while (m_scales.size() < kWarmTweens) NextScale(Object());
    while (m_moves.size() < 3) NextMove(Object());
    m_blocks.reserve(3);
    // Hands the warmed tweens back: both counters return to 0, so the first deal re-aims these
    // instead of growing the pools.
    Reset();
    WarmUp();
}

void BlocksSelectAnimator::Reset() {
    // Stops come before the counters are cleared, since the counters bound these loops.
    for (size_t i = 0; i < m_scalesUsed; ++i) m_scales[i]->Stop();
    for (size_t i = 0; i < m_movesUsed; ++i) m_moves[i]->Stop();
    m_scalesUsed = m_movesUsed = 0;
    m_waiting = false;
    m_blocks.clear();
}

template <class T>
T& BlocksSelectAnimator::Next(std::vector<std::unique_ptr<T>>& pool, size_t& used, Platform::SceneObject* obj) {
    if (used == pool.size()) {
        pool.push_back(std::make_unique<T>(TargetType::Rect, obj, std::string()));
        pool.back()->ReserveSegments(1);
    } else {
        pool[used]->Retarget(TargetType::Rect, obj);
    }
    // The pool holds pointers, so this reference stays valid when a later call grows the vector.
    return *pool[used++];
}

BlocksSelectAnimator::ScaleTween& BlocksSelectAnimator::NextScale(Platform::SceneObject* obj) {
    return Next(m_scales, m_scalesUsed, obj);
}

BlocksSelectAnimator::MoveTween& BlocksSelectAnimator::NextMove(Platform::SceneObject* obj) {
    return Next(m_moves, m_movesUsed, obj);
}

void BlocksSelectAnimator::StartAnim() {
    InitTween();
    m_waiting = true;
}

void BlocksSelectAnimator::UpdateSelectAnimator(float dt) {
    if (!m_waiting) return;
    bool playing = false;
    // |= does not short-circuit, so every tween in use advances even after one has reported that
    // it is still playing.
    for (size_t i = 0; i < m_scalesUsed; ++i) playing |= m_scales[i]->UpdateTween(dt);
    for (size_t i = 0; i < m_movesUsed; ++i) playing |= m_moves[i]->UpdateTween(dt);
    if (playing) return;
    // Cleared before the callback, so a new deal started from inside it keeps its own waiting
    // flag.
    m_waiting = false;
    if (m_controller) m_controller->OnActivateAnimationDone();
}

void BlocksSelectAnimatorFade::WarmUp() { m_left.reserve(kMaxCells); }

void BlocksSelectAnimatorFade::InitTween() {
    std::vector<Platform::UiImage*>& left = m_left;
    for (BlocksSelectItem* piece : m_blocks) {
        // The search's budget is per piece: every piece of a deal pops all its cells.
        int examined = 0;
        // A working copy, because picked cells are erased from it while the piece keeps its own
        // list.
        left.assign(piece->GetImages().begin(), piece->GetImages().end());
        float delay = 0.0f;
        while (!left.empty() && examined <= kMaxExamined) {
            // The lowest row first (y grows upwards), left to right within a row.
            size_t best = 0;
            for (size_t i = 0; i < left.size(); ++i) {
                // Each pick scans all remaining cells, so a piece of 9 costs 9 + 8 + ... + 1 = 45
                // examinations.
                if (++examined > kMaxExamined) break;
                const Platform::Vector2 p = left[i]->Rect().anchoredPosition;
                const Platform::Vector2 b = left[best]->Rect().anchoredPosition;
                if (Quillon::MathExtensions::Approximately(p.y, b.y)) {
                    if (p.x < b.x) best = i;
                } else if (p.y < b.y) {
                    best = i;
                }
            }
            if (examined > kMaxExamined) break;
            Platform::UiImage* img = left[best];
            left.erase(left.begin() + static_cast<long>(best));
            Platform::UiRect& rect = img->Rect();
            // Read before the scale is zeroed, otherwise the cell would grow to a height of 0.
            const float yScale = rect.localScale.y;
            rect.localScale = {0.0f, 0.0f};
            ScaleTween& tween = NextScale(img->Object());
            tween.Play(Quillon::Tween::TweenLerpData(tween.GetValues(), Quillon::Tween::TweenValues(Platform::Vector2{1.0f, yScale}),
                                                     Quillon::Tween::TweenData(Easing::Linear, Quillon::TimeData(kCellDuration, delay))),
                       Quillon::Tween::LoopData());
            // Cell n of a piece starts at n * 0.05 s: the ninth starts at 0.4 and ends at 0.6.
            // Pieces run side by side, as delay restarts for each.
            delay += kCellStagger;
        }
    }
}

void BlocksSelectAnimatorFromLeft::InitTween() {
    float delay = 0.0f;
    for (BlocksSelectItem* piece : m_blocks) {
        Platform::UiRect& rect = *piece->ItemRect();
        const Platform::UiRect* area = m_selectArea;
        if (!area && rect.Owner()->Parent()) area = &rect.Owner()->Parent()->Rect();
        const float width = area ? area->Size().x : 0.0f;
        // With an area 600 wide the piece starts at x = 400; with no area at all, at 100.
        rect.anchoredPosition = {width * 0.5f + kStartBeyond, rect.anchoredPosition.y};
        MoveTween& tween = NextMove(piece->Object());
        tween.Play(Quillon::Tween::TweenLerpData(tween.GetValues(), Quillon::Tween::TweenValues(piece->GetTargetPos()),
                                                 Quillon::Tween::TweenData(Easing::OutQuad, Quillon::TimeData(kSlideDuration, delay))),
                   Quillon::Tween::LoopData());
        // Carries over between pieces, so each sets off as the previous one lands: 0, 0.2, 0.4 s.
        delay += kSlideDuration;
    }
}

}  // namespace Fernwick::Blocks
