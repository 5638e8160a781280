/*
 * Shows a looping hand for the current tutorial step and keeps the persister's pending flag in
 * line with the script. InitTutorialController comes first, since it makes the tween and hides the
 * hand; OnPlayerTurn then starts the hand, UpdatTutorialController moves it, and OnStepDone takes
 * it away. Without a hand in the scene the flag is still handled and nothing is drawn.
 */
#include "game/bricks/BricksFallTutorialController.h"

#include "game/blocks/BlocksPersister.h"
#include "game/bricks/BricksFallGameController.h"

namespace Fernwick::Blocks {

namespace Tw = Quillon::Tween;

BricksFallTutorialController::~BricksFallTutorialController() = default;

void BricksFallTutorialController::VisitSetup(Platform::SetupVisitor& v) { v.Ref(m_tutorialHand, "m_tutorialHand"); }

void BricksFallTutorialController::InitTutorialController(BricksFallGameController* controller,
                                                          BlocksPersister* persister, BricksFallGrid* grid) {
    m_gameController = controller;
    m_persister = persister;
    m_grid = grid;
    m_timer = 0.0f;
    m_shownStep = -1;
    if (m_tutorialHand)
    {
        m_hand = std::make_unique<Tw::CTween<Tw::TweenMoveData>>(Tw::TargetType::Rect, m_tutorialHand->Owner(), "hand");
        // One slot for each of the three segments that PlayHand builds.
        m_hand->ReserveSegments(3);
    }
    // A pending tutorial without steps is finished at once.
    if (m_persister && m_persister->NeedTutorial() &&
        BricksFallTutorialData::BricksTutorial(BricksFallGameController::kGameIndex - 4).empty())
        m_persister->SetNeedTutorial(false);
    HideHand();
}

// Without a persister no tutorial is pending.
bool BricksFallTutorialController::IsNeedTutorial() const { return m_persister && m_persister->NeedTutorial(); }

void BricksFallTutorialController::UpdatTutorialController(float dt) {
    if (m_timer > 0.0f) m_timer -= dt;
    if (m_hand && m_hand->IsPlaying()) m_hand->UpdateTween(dt);
}

void BricksFallTutorialController::OnPlayerTurn(const BricksTutorialSpawnData* step, int index) {
    if (!step) {
        HideHand();
        return;
    }
    if (index == m_shownStep && HandShown()) return;  // a refused release: the hand loops on
    m_shownStep = index;
    PlayHand(*step);
}

// One cycle takes about 2.1 s: 0.1 s waiting at the start, a 1 s slide, then 1 s resting on the
// target. The first and last segments have equal ends, so they only hold the hand still, and the
// loop count of -1 repeats the cycle until HideHand stops it.
void BricksFallTutorialController::PlayHand(const BricksTutorialSpawnData& step) {
    if (!m_tutorialHand || !m_hand) return;
    const Platform::Vector2 from{step.HandMove.From.x, step.HandMove.From.y};
    const Platform::Vector2 to{step.HandMove.To.x, step.HandMove.To.y};
    m_tutorialHand->anchoredPosition = from;
    m_tutorialHand->Owner()->SetActive(true);
    m_tutorialHand->Owner()->SetAsLastSibling();
    std::vector<Tw::TweenLerpData> segments = m_hand->TakeSegmentBuffer();
    segments.emplace_back(Tw::TweenValues(from), Tw::TweenValues(from),
                          Tw::TweenData(Tw::Easing::Linear, Quillon::TimeData(0.0f, 0.1f)));
    segments.emplace_back(Tw::TweenValues(from), Tw::TweenValues(to),
                          Tw::TweenData(Tw::Easing::OutQuad, Quillon::TimeData(1.0f, 0.0f)));
    segments.emplace_back(Tw::TweenValues(to), Tw::TweenValues(to),
                          Tw::TweenData(Tw::Easing::Linear, Quillon::TimeData(0.0f, 1.0f)));
    m_hand->Play(std::move(segments), Tw::LoopData(-1));
}

void BricksFallTutorialController::OnStepDone(bool finished) {
    HideHand();
    // Forgetting the index makes the next OnPlayerTurn play its hand whatever index it brings.
    m_shownStep = -1;
    if (finished) {
        // Saved with the next save of the game.
        if (m_persister) m_persister->SetNeedTutorial(false);
        return;
    }
    m_timer = 1.0f;
}

void BricksFallTutorialController::HideHand() {
    // The tween stops before the position is reset, or its next update would move the hand away
    // again.
    if (m_hand) m_hand->Stop();
    if (!m_tutorialHand) return;
    m_tutorialHand->anchoredPosition = {0, 0};
    m_tutorialHand->Owner()->SetActive(false);
}

bool BricksFallTutorialController::HandShown() const {
    return m_tutorialHand && m_tutorialHand->Owner()->ActiveSelf();
}

}  // namespace Fernwick::Blocks
