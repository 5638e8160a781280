/*
 * Leads the player through a script of steps chosen by game index: a step fills board cells, names
 * the pieces to deal, moves a hand towards the target and limits where a drop may land.
 * tutorialIndex is the current step, -1 when none runs. An accepted drop advances it and starts a
 * delay, during which drops are refused; the frame update then fills the next step's cells. After
 * the last step the persister's flag is cleared and placements are no longer restricted.
 */
#include "game/blocks/tutorial/BlocksTutorialController.h"

#include "framework/generic/MathExtensions.h"
#include "game/blocks/BlocksPersister.h"
#include "game/blocks/board/BlocksGrid.h"
#include "game/blocks/flow/BlocksGameController.h"
#include "game/blocks/tray/BlocksSelectItem.h"
#include "platform/Log.h"

namespace Fernwick::Blocks {

using namespace Quillon::Tween;

BlocksTutorialController::~BlocksTutorialController() = default;

void BlocksTutorialController::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_tutorialHand, "m_tutorialHand");
    v.Ref(m_refusedHint, "m_refusedHint");
}

void BlocksTutorialController::InitTutorialController(BlocksGameController& controller, BlocksPersister* persister,
                                                      BlocksGrid& grid) {
    m_gameController = &controller;
    m_persister = persister;
    m_grid = &grid;
    m_timer.reset();
    // The old chainer goes before the hand tween, because it was given that tween's address.
    m_chainer = std::make_unique<CTweenChainer>(TweenerType::StepByStep);
    m_handTween.reset();
    tutorialIndex = -1;
    ShowRefusedHint(false);
    m_rand = Quillon::MathExtensions::GetRandom();
    // Past this check m_persister is not null, since IsNeedTutorial is false without one.
    if (!IsNeedTutorial()) return;
    if (Script().empty()) {
        // A game without a script has nothing to teach; clearing the flag keeps later drops from
        // being treated as tutorial moves.
        m_persister->SetNeedTutorial(false);
        return;
    }
    tutorialIndex = 0;
    InitTutorialGrid();
}

void BlocksTutorialController::UpdatTutorialController(float dt) {
    if (m_refusedHintLeft > 0.0f) {
        m_refusedHintLeft -= dt;
        if (m_refusedHintLeft <= 0.0f) ShowRefusedHint(false);
    }
    if (m_timer && !m_timer->UpdateTimer(dt)) {
        // The timer is cleared as the cells are filled, which also lets
        // IsValidTutorialGridPlacement accept drops again.
        m_timer.reset();
        InitTutorialGrid();
    }
    if (m_chainer) m_chainer->Update(dt);
}

bool BlocksTutorialController::IsNeedTutorial() const { return m_persister && m_persister->NeedTutorial(); }

const std::vector<TutorialData>& BlocksTutorialController::Script() const {
    return BlocksTutorialData::Script(m_persister ? m_persister->GameIndex() : -1);
}

const TutorialData* BlocksTutorialController::CurrentStep() const {
    const std::vector<TutorialData>& script = Script();
    // Covers both ends: -1 when no step runs, and an index past the script. Callers treat null as
    // no step.
    if (tutorialIndex < 0 || tutorialIndex >= static_cast<int>(script.size())) return nullptr;
    return &script[static_cast<size_t>(tutorialIndex)];
}

void BlocksTutorialController::InitTutorialGrid() {
    // Never a step outside the script (a step timer outliving the last step).
    const TutorialData* step = CurrentStep();
    if (!step || !m_grid || !m_gameController) return;
    const std::vector<BlocksPieceData>& pieces = m_gameController->Pieces();
    for (const TutorialData::Point& p : step->FilledGrids) {
        // Points hold x as column and y as row, while the board takes the row first: point (2, 5)
        // is JaggedGrid(5, 2).
        BlocksGridItem* cell = m_grid->JaggedGrid(p.y, p.x);
        if (!cell) {
            Platform::Log::Error("tutorial : no board cell at column " + std::to_string(p.x) + ", row " +
                                 std::to_string(p.y));
            continue;
        }
        if (pieces.empty()) {
            cell->SetFilled(true, nullptr);
            continue;
        }
        const BlocksPieceData& piece = pieces[static_cast<size_t>(m_rand.Range(0, static_cast<int>(pieces.size())))];
        cell->SetFilled(true, piece.Sprite, piece.Color);
    }
}

// Takes one piece per entry and removes it from the caller's `pool`, so two entries with the same
// shape get two different copies. An entry whose shape is not in the pool is skipped, so the
// result can be shorter than the step's list.
std::vector<BlocksSelectItem*> BlocksTutorialController::GetTutorialSelectItems(std::vector<BlocksSelectItem*>& pool) {
    std::vector<BlocksSelectItem*> result;
    const TutorialData* step = CurrentStep();
    if (!step) return result;
    for (const TutorialData::TutorialToFilledGrid& entry : step->ToFilledGrids) {
        for (size_t i = 0; i < pool.size(); ++i) {
            if (pool[i] && pool[i]->IndexShape() == entry.IndexSelectItem) {
                result.push_back(pool[i]);
                pool.erase(pool.begin() + static_cast<long>(i));
                break;
            }
        }
    }
    if (!step->ToFilledGrids.empty() && m_tutorialHand) {
        const TutorialData::TutorialHandMove& move = step->HandMove;
        Platform::SceneObject* hand = m_tutorialHand->Owner();
        hand->SetActive(true);
        m_tutorialHand->anchoredPosition = move.From;
        // Jump to the tray, glide to the target, rest there; over and over.
        m_handTween.emplace(kHandTweenId, TargetType::Rect, hand,
                            std::vector<MoveData>{MoveData(move.From, 0.0f, TweenType::To, Easing::Linear, 0.1f),
                                                  MoveData(move.To, 1.0f, TweenType::To, Easing::OutQuad),
                                                  MoveData(move.To, 0.0f, TweenType::To, Easing::Linear, 1.0f)},
                            LoopData(-1));
        // The chainer is handed the address of the tween inside m_handTween, so that must stay
        // filled while the chainer may play it.
        m_chainer->Add(&*m_handTween);
        m_chainer->PlayExistingTween(kHandTweenId);
    }
    return result;
}

// More than a question: when a step is running, a true answer also moves the tutorial on. It is
// therefore for a real drop, not for a preview, which would use the step up.
bool BlocksTutorialController::IsValidTutorialGridPlacement(const std::vector<BlocksGridItem*>& formed) {
    if (!IsNeedTutorial()) return true;
    // The next step's cells are not on the board yet: nothing to aim at.
    if (m_timer) return false;
    const TutorialData* step = CurrentStep();
    if (!step) return true;
    // Each formed cell must be among the entry's points. With points (3, 4) and (4, 4), a drop on
    // columns 4 and 5 of row 4 fails at (5, 4), shows the hint and leaves the step as it was.
    for (const TutorialData::TutorialToFilledGrid& entry : step->ToFilledGrids) {
        for (const BlocksGridItem* cell : formed) {
            const GridItemData& at = cell->GetGridItemData();
            bool found = false;
            for (const TutorialData::Point& p : entry.PlacePoints)
                if (p.x == at.C && p.y == at.R) {
                    found = true;
                    break;
                }
            if (!found) {
                ShowRefusedHint(true);
                return false;
            }
        }
    }
    AddIndex();
    return true;
}

void BlocksTutorialController::ShowRefusedHint(bool shown) {
    // Sets the countdown along with the visibility, so another refused drop restarts the full
    // time.
    m_refusedHintLeft = shown ? kRefusedHintSeconds : 0.0f;
    if (m_refusedHint) m_refusedHint->SetActive(shown);
}

void BlocksTutorialController::AddIndex() {
    ++tutorialIndex;
    HideHand();
    ShowRefusedHint(false);
    if (tutorialIndex >= static_cast<int>(Script().size())) {
        // The index and timer are cleared so that no later frame fills another step. The flag goes
        // before Save, so whatever Save reads from the persister already has the tutorial done.
        tutorialIndex = -1;
        m_timer.reset();
        if (m_persister) m_persister->SetNeedTutorial(false);
        if (m_gameController) m_gameController->Save();
        return;
    }
    // The index has moved already: a deal made during this delay takes the new step's pieces,
    // while its board cells wait for the timer.
    m_timer.emplace(kStepDelay);
}

void BlocksTutorialController::HideHand() {
    // Stopped before the hand is hidden, as the endless loop would otherwise go on moving it.
    if (m_chainer) m_chainer->StopTween(kHandTweenId);
    if (!m_tutorialHand) return;
    m_tutorialHand->Owner()->SetActive(false);
    m_tutorialHand->anchoredPosition = {0.0f, 0.0f};
}

}  // namespace Fernwick::Blocks
