#include "game/blocks/effects/BlocksSelectAnimator.h"

#include "framework/generic/MathExtensions.h"
#include "game/blocks/tray/BlocksSelect.h"
#include "game/blocks/tray/BlocksSelectItem.h"

namespace Fernwick::Blocks {

using Quillon::Tween::Easing;
using Quillon::Tween::TargetType;

void BlocksSelectAnimator::InitBlocksSelectAnimator(BlocksSelect& tray) {
    m_controller = &tray;
    Reset();
}

void BlocksSelectAnimator::Reset() {
    // The old chainer goes first, so no group is left pointing at the old tweens.
    m_chainer = std::make_unique<Quillon::Tween::CTweenChainer>(Quillon::Tween::TweenerType::Simultaneous);
    m_ownedTweens.clear();
    m_blocks.clear();
}

void BlocksSelectAnimator::AddTween(std::unique_ptr<Quillon::Tween::ITween> tween) {
    m_chainer->Add(tween.get());
    m_ownedTweens.push_back(std::move(tween));
}

void BlocksSelectAnimator::StartAnim() {
    if (!m_chainer) Reset();
    InitTween();
    m_chainer->PlayExistingAll([this] {
        if (m_controller) m_controller->OnActivateAnimationDone();
    });
}

void BlocksSelectAnimatorFade::InitTween() {
    std::vector<Platform::UiImage*> left;
    for (BlocksSelectItem* piece : m_blocks) {
        // The search's budget is per piece: every piece of a deal pops all its cells.
        int examined = 0;
        left.assign(piece->GetImages().begin(), piece->GetImages().end());
        float delay = 0.0f;
        while (!left.empty() && examined <= kMaxExamined) {
            // The lowest row first (y grows upwards), left to right within a row.
            size_t best = 0;
            for (size_t i = 0; i < left.size(); ++i) {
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
            const float yScale = rect.localScale.y;
            rect.localScale = {0.0f, 0.0f};
            AddTween(std::make_unique<Quillon::Tween::CTweenScale>(
                TargetType::Rect, img->Object(),
                Quillon::Tween::ScaleData({1.0f, yScale}, kCellDuration, Easing::Linear, delay)));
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
        rect.anchoredPosition = {width * 0.5f + kStartBeyond, rect.anchoredPosition.y};
        AddTween(std::make_unique<Quillon::Tween::CTweenMove>(
            TargetType::Rect, piece->Object(),
            Quillon::Tween::MoveData(piece->GetTargetPos(), kSlideDuration, Quillon::Tween::TweenType::To,
                                     Easing::OutQuad, delay)));
        delay += kSlideDuration;
    }
}

}  // namespace Fernwick::Blocks
