/*
 * Plays the game by stepping the rules model m_game and handing what each step yields to the grid,
 * the pool, the movers and the effects. InitScene wires the views and starts the model; from then
 * on a press opens a swipe, its release ends it, and StepTurn goes on when the current phase has
 * played out. After a step that changes the game, TakePoints reads rows and points before OnPhase
 * starts what the new phase shows. m_wait and m_greying carry the timing from frame to frame.
 */
#include "game/bricks/BricksFallGameController.h"

#include "framework/generic/MathExtensions.h"
#include "game/blocks/BlocksGameSfxController.h"
#include "game/blocks/BlocksPersister.h"
#include "game/blocks/hud/BlocksUIController.h"
#include "game/bricks/BricksFallAnimators.h"
#include "game/bricks/BricksFallGrid.h"
#include "game/bricks/BricksFallMovers.h"
#include "game/bricks/BricksFallTutorialController.h"
#include "game/blocks/rules/MoveReplay.h"
#include "platform/AssetStore.h"
#include "platform/Log.h"

namespace Fernwick::Blocks {

void BricksFallGameController::VisitSetup(Platform::SetupVisitor& v) {
    GameController::VisitSetup(v);
    v.Ref(m_grid, "m_grid");
    v.Ref(m_tutorialController, "m_tutorialController");
    v.Ref(m_brickMoverSwipe, "m_brickMoverSwipe");
    v.Ref(m_brickMoverDown, "m_brickMoverDown");
    v.Ref(m_screenController, "m_screenController");
    v.Ref(m_brickPool, "m_brickPool");
    v.Value(m_gridPosOffset, "m_gridPosOffset");
    v.Value(m_gridSpace, "m_gridSpace");
    v.Value(m_spriteData, "m_spriteData");
}

void BricksFallGameController::InitScene(Quillon::Core::ISceneStarter&) {
    if (m_screenController) m_screenController->InitSceneController();
    // Zero means no listener yet; without the check a second InitScene would overwrite the first
    // id, and that listener could no longer be removed.
    if (m_resizeListener == 0)
        m_resizeListener = GetWorld().AddResizeListener([this](Platform::Vector2) {
            if (m_screenController) m_screenController->Refit();
        });
    if (m_tutorialController) m_tutorialController->InitTutorialController(this, TutorialPersister(), m_grid);
    m_itemData.InitData();
    if (!m_grid || !m_brickPool || !m_brickMoverSwipe || !m_brickMoverDown) {
        Platform::Log::Error("bricks game : the well, the pool or a mover is missing; no game");
        return;
    }
    // The order matters: InitGrid hands the pool to the game-over animator before the pool is set
    // up, so MakeTweens comes after InitBrickPool, and the falling mover takes the brick list once
    // it is built.
    m_grid->InitGrid(this, m_gridPosOffset, m_gridSpace);
    m_brickPool->InitBrickPool(this, m_grid, m_grid->m_brickPlace);
    if (m_grid->m_gameoverAnimator) m_grid->m_gameoverAnimator->MakeTweens();
    m_brickMoverSwipe->InitBrickMoverSwipe(m_grid, m_grid->m_brickPlace);
    m_brickMoverDown->InitBrickMoverDown(m_grid, m_brickPool->Bricks());

    // The break effect's copies: the picture of the family that draws the single cell.
    const int colours = m_spriteData.empty() ? 1 : int(m_spriteData[0].m_pieces.size());
    // One slot per colour of the first family, or a single null one without families. The first
    // picture found for form 0 keeps its slot, so later families fill just the slots that are
    // still null.
    m_cellSprites.assign(size_t(colours), nullptr);
    for (const BrickSpritesData& family : m_spriteData)
        for (const BrickSpritesData::ItemDataIndex& item : family.m_itemDataIndex)
            if (item.m_index == 0)
                for (size_t c = 0; c < m_cellSprites.size() && c < family.m_pieces.size(); ++c)
                    if (!m_cellSprites[c]) m_cellSprites[c] = family.m_pieces[c].Sprite;

    // Ground bricks, then the first candidates.
    const bool tutorial = m_tutorialController && m_tutorialController->IsNeedTutorial();
    m_game.Start(Deal().seed, tutorial, colours);
    m_game.RecordMovesTo(&m_moves);
    OnPhase();
}

void BricksFallGameController::OnDestroy() {
    // The listener captures this, so it has to go before the object does; a later resize would
    // otherwise call into a destroyed controller.
    if (m_resizeListener != 0) GetWorld().RemoveResizeListener(m_resizeListener);
    m_resizeListener = 0;
    GameController::OnDestroy();
}

void BricksFallGameController::UpdateScene(float dt) {
    // The views play what they were handed...
    if (m_brickMoverSwipe) m_brickMoverSwipe->UpdateBrickMoverSwipe(dt);
    if (m_brickMoverDown) m_brickMoverDown->UpdateBrickMoverDown(dt);
    if (m_grid) m_grid->UpdateGrid(dt);
    if (m_UIController) m_UIController->UpdateUIController(dt);
    if (m_tutorialController) m_tutorialController->UpdatTutorialController(dt);
    // ...then the turn goes on from what they show.
    StepTurn(dt);
}

void BricksFallGameController::StepTurn(float dt) {
    // A brick pushed against what stops it thuds as it nudges.
    if (m_brickMoverSwipe && m_brickMoverSwipe->TakeNudge() && m_gameSfxController) m_gameSfxController->PlaySnapBack();
    SlideRelease release;
    // A release is handled alone: the return leaves the phase for the next frame, so a frame never
    // both ends a swipe and advances a phase.
    if (m_brickMoverSwipe && m_brickMoverSwipe->TakeRelease(release)) {
        OnSwipeReleased(release);
        return;
    }
    BricksFallGameoverAnimator* gameover = m_grid ? m_grid->m_gameoverAnimator : nullptr;
    switch (m_game.Phase()) {
        case BricksPhase::Falling:
            if (!m_brickMoverDown || !m_brickMoverDown->IsMoving()) Advance();
            return;
        case BricksPhase::Breaking:
        case BricksPhase::EmptyWellDrop:
            // A frame's rounding does not cost a frame: 0.5 s is 30 frames at 60 per second.
            m_wait -= dt;
            if (m_wait <= 1e-4f) Advance();
            return;
        case BricksPhase::GameOver:
            // Clearing m_greying before the call makes GameoverGridAnimationDone run once per game
            // over, though this case is reached every frame. Without an animator there is nothing
            // to wait for.
            if (m_greying && !(gameover && gameover->IsGreying())) {
                m_greying = false;
                GameoverGridAnimationDone();
            }
            return;
        case BricksPhase::Continuing:
            if (!(gameover && gameover->IsFlashing())) Advance();
            return;
        case BricksPhase::PlayerTurn:
        case BricksPhase::Settled: return;
    }
}

// Starts the continue without calling OnPhase: StepTurn advances the model from Continuing once
// the flash is over. Input stays blocked from SetGameover until a player turn lifts the block.
void BricksFallGameController::ResetScene() {
    m_game.Continue();
    m_greying = false;
    if (m_grid && m_grid->m_gameoverAnimator) m_grid->m_gameoverAnimator->OnContinueAnim();
    SetIsGameOver(false);
}

// Rebuilds a kept game by replaying its moves in order on m_game, not by loading a stored well.
// Returns false without kept moves or at the first move that does not play.
bool BricksFallGameController::ResumeScene(const KeptGame& kept) {
    const std::optional<MoveRecord> moves = KeptMoves(kept);
    if (!moves) return false;
    BricksMoveReplayer r(m_game);
    for (size_t i = 0; i < moves->moves.size(); ++i) {
        const ReplayError e = r.Apply(moves->moves[i], int(i));
        if (e.fault != ReplayFault::None) {
            Platform::Log::Error("bricks game : kept move " + std::to_string(e.move) + " does not play: " + e.reason);
            return false;
        }
    }
    m_game.Resolve();
    // What the start had under way is dropped; the well shows the model as it is.
    if (m_brickMoverDown) m_brickMoverDown->StopBrickMoverDown();
    m_wait = 0.0f;
    // The replayed rows count as reported, or the next TakePoints would add them to the
    // statistics. If the replay broke 7 rows and the next break adds 1, AddLinesCleared gets 8 - 7
    // = 1.
    m_rowsCounted = m_game.RowsBroken();
    if (Score() > 0) ShowScored(0, Score(), {0.0f, 0.0f}, false);
    // Comes after the mover has been stopped, because SyncBricks leaves the bricks of a running
    // mover where they are drawn.
    OnPhase();
    return true;
}

void BricksFallGameController::SetGameover() {
    SetIsGameOver(true);
    if (m_grid) m_grid->SetBlockInput(true);
    m_greying = true;
    // The pool's own list of bricks in the well.
    if (m_grid && m_grid->m_gameoverAnimator) m_grid->m_gameoverAnimator->InitTween(m_game.OnGridBricks());
}

BricksFallBrick* BricksFallGameController::GetBrick(int indexBrick) const {
    return m_brickPool ? m_brickPool->GetBrick(indexBrick) : nullptr;
}

void BricksFallGameController::OnBrickPressed(int index, Platform::Vector2 tapPosition) {
    // BeginSwipe stands last because it changes the model: a second press while a brick is held
    // must not reach it.
    if (!m_brickMoverSwipe || m_brickMoverSwipe->IsHolding() || !m_game.BeginSwipe(index)) return;
    const BrickRecord& b = m_game.Brick(index);
    m_brickMoverSwipe->SetBrick(GetBrick(index), tapPosition,
                                SlideReach{b.startY, m_game.SwipeStartX(), m_game.MinMoveX(), m_game.MaxMoveX(), b.maxC});
    if (m_grid) m_grid->SyncCells(m_game.Well());
}

void BricksFallGameController::OnSwipeReleased(const SlideRelease& release) {
    if (m_game.HeldBrick() != release.brick) return;
    if (release.cancelled) {
        m_game.CancelSwipe();
        SyncBricks();
        return;
    }
    // Read before EndSwipe, which may move the tutorial on; a different step afterwards means this
    // one is done.
    const int stepBefore = m_game.TutorialStep();
    const SlideOutcome out = m_game.EndSwipe(release.column);
    if (m_tutorialController && m_game.TutorialStep() != stepBefore) m_tutorialController->OnStepDone(!m_game.NeedTutorial());
    if (!out.moved) {
        SyncBricks();
        return;
    }
    if (m_grid) m_grid->SetBlockInput(true);
    // The swipe is done: placement sound, the candidates are submitted, gravity runs.
    if (m_gameSfxController) m_gameSfxController->PlaySelectItemPlaced(false);
    // Has to precede OnPhase, where a Settled phase steps the model again and replaces the points
    // of this step.
    TakePoints();
    OnPhase();
}

void BricksFallGameController::Advance() {
    if (!m_game.Advance()) return;
    TakePoints();
    OnPhase();
}

// Meant to run once after a model step. Rows are taken as a difference, so 5 broken with 3 counted
// adds 2 and a repeat adds none. Points come from LastPoints: a score of 120 with 20 last points
// is shown rising from 100.
void BricksFallGameController::TakePoints() {
    if (m_game.RowsBroken() > m_rowsCounted) AddLinesCleared(m_game.RowsBroken() - m_rowsCounted);
    m_rowsCounted = m_game.RowsBroken();
    // The model has counted them already.
    if (m_game.LastPoints() > 0)
        ShowScored(m_game.Score() - m_game.LastPoints(), m_game.Score(), {0, 0}, m_game.LastPointsSound());
}

void BricksFallGameController::SyncBricks() {
    if (!m_brickPool) return;
    // Bricks the falling mover has under way keep their drawn place; without a mover the span is
    // empty and marks no brick.
    m_brickPool->Sync(m_game.Well(), m_brickMoverDown ? m_brickMoverDown->Moving() : std::span<const bool>{});
    if (m_grid) m_grid->SyncCells(m_game.Well());
}

void BricksFallGameController::OnPhase() {
    // Loops so that Settled, which has nothing to show, is passed within the same call. The other
    // phases return and leave the next step to StepTurn, a release or a continue.
    for (;;) {
        switch (m_game.Phase()) {
            case BricksPhase::PlayerTurn:
                SyncBricks();
                if (m_grid) {
                    m_grid->SetWarning(m_game.Warning());
                    m_grid->SetBlockInput(false);
                }
                if (m_tutorialController) m_tutorialController->OnPlayerTurn(m_game.TutorialStepData(), m_game.TutorialStep());
                return;
            case BricksPhase::Falling:
                if (m_brickMoverDown) {
                    // The bricks above a broken row wait where they stood until its pop is over.
                    const float popLeft = m_grid && m_grid->m_breakAnimator ? m_grid->m_breakAnimator->TimeLeft() : 0.0f;
                    // Started before SyncBricks, which asks the mover which bricks are moving; the
                    // other way round they would jump to their landing cells before the fall.
                    m_brickMoverDown->StartBrickMoverDown(m_game.Well(), m_game.Moves(), popLeft);
                }
                SyncBricks();
                return;
            case BricksPhase::Breaking:
                if (m_grid) {
                    m_grid->PlayBreak(m_game.LastBreak(), m_game.Well(), m_cellSprites);
                    m_grid->SyncCells(m_game.Well());
                }
                m_wait = kBricksBreakDelay;
                return;
            case BricksPhase::Settled:
                // Calls the model directly, since the controller's own Advance would enter OnPhase
                // again from inside it.
                m_game.Advance();
                TakePoints();
                continue;
            case BricksPhase::EmptyWellDrop:
                SyncBricks();
                if (m_grid) m_grid->SetBlockInput(true);
                m_wait = kBricksEmptyDropDelay;
                return;
            case BricksPhase::GameOver:
                SyncBricks();
                if (m_tutorialController) m_tutorialController->HideHand();
                SetGameover();
                return;
            case BricksPhase::Continuing:
                return;
        }
        // Reached just for a value outside the listed phases, where the loop would otherwise never
        // end.
        return;
    }
}

void BricksFallGameController::WarmUpPictures(Platform::AssetStore& assets) {
    // Reads set-up data alone, so it does not depend on InitScene having run.
    for (const BrickSpritesData& kind : m_spriteData)
        for (const auto& piece : kind.m_pieces) assets.WarmUp(piece.Sprite);
}

}  // namespace Fernwick::Blocks
