/*
 * Moves the drawn bricks while the rules model decides where they belong. A press reaches
 * SetBrick, which lifts the brick out of the well through BeginSwipe; the per-frame update then
 * drags it within the model's reach, and OnReleaseSwipe hands the nearest column to the
 * controller. For gravity, StartBrickMoverDown plays one tween per move, and its update calls
 * OnFallsDone once none is playing. Both init methods must run first, as they bind the controller
 * and build the tweens.
 */
#include "game/bricks/BricksFallMovers.h"

#include <algorithm>
#include <cmath>

#include "game/bricks/BricksFallBrick.h"
#include "game/bricks/BricksFallGameController.h"
#include "game/bricks/BricksFallGrid.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace Fernwick::Blocks {

namespace Tw = Quillon::Tween;
using Platform::Vector2;

// ---- swipe

void BricksFallBrickMoverSwipe::InitBrickMoverSwipe(BricksFallGameController* controller, Platform::UiRect* brickPlace) {
    m_controller = controller;
    m_grid = controller->m_grid;
    m_brickPlace = brickPlace;
    m_halfPieceSize = m_grid ? m_grid->GetBlockPieceSize() * 0.5f : Vector2{};
    m_startX = -1;
}

void BricksFallBrickMoverSwipe::SetBrick(BricksFallBrick* brick, Vector2 tapPosition) {
    if (m_brick || !brick || !m_controller) return;  // one slide at a time
    BricksFallGame& game = m_controller->GameForSwipe();
    // BeginSwipe takes the brick out of the well, so nothing is stored until it has agreed; a
    // refusal leaves the mover idle.
    if (!game.BeginSwipe(brick->Index())) return;
    m_brick = brick;
    // The row must be set before GetClosestGridToPointer, which looks along it. The column found
    // here also serves a release without any movement.
    m_currentGridY = game.Brick(brick->Index()).startY;
    m_closestGridX = GetClosestGridToPointer(brick->ItemRect()->anchoredPosition);
    m_startX = game.SwipeStartX();
    // Where on the brick the finger landed; the drag subtracts it so that the brick does not jump
    // to the finger.
    m_offsetPress = brick->ItemRect()->WorldToLocal(tapPosition);
    if (m_grid) {
        m_grid->SetStartPosIndicator(*brick);
        m_grid->SyncCells();
    }
}

void BricksFallBrickMoverSwipe::UpdateBrickMoverSwipe(float) {
    Platform::Input& input = GetWorld().GetInput();
    if (!m_brick) return;
    if (input.TouchCount() == 0) {
        // The touch ended between polls (a press and release in one frame).
        OnReleaseSwipe(false);
        return;
    }
    const Platform::Touch& touch = input.GetTouch(0);
    if (touch.phase == Platform::TouchPhase::Ended) {
        OnReleaseSwipe(false);
        return;
    }
    if (touch.phase == Platform::TouchPhase::Canceled) {
        OnReleaseSwipe(true);
        return;
    }
    if (touch.phase != Platform::TouchPhase::Moved || !m_brickPlace || !m_grid) return;
    const BricksFallGame& game = m_controller->Game();
    float x = m_brickPlace->WorldToLocal(touch.position).x - m_offsetPress.x;
    const float minX = m_grid->TopLeftOf(m_currentGridY, game.MinMoveX()).x;
    const float maxX = m_grid->TopLeftOf(m_currentGridY, game.MaxMoveX()).x;
    if (x <= minX) {
        x = minX;
    } else if (x >= maxX) {
        x = maxX;
    }
    m_brick->ItemRect()->anchoredPosition.x = x;
    m_closestGridX = GetClosestGridToPointer(m_brick->ItemRect()->anchoredPosition);
    // maxC is the offset of the form's last column: a form two wide has maxC 1 and lights its own
    // column and the next.
    m_grid->SetColIndicator(m_closestGridX, game.Brick(m_brick->Index()).maxC);
}

// Considers the cell under the brick's left edge and the one under a point a cell further right,
// then takes the one whose left edge is nearer. With cells 100 wide starting at 0, an edge at 160
// lies in column 1 and 260 in column 2; the distances are 60 and 40, so column 2 wins.
int BricksFallBrickMoverSwipe::GetClosestGridToPointer(Vector2 point) const {
    if (!m_grid || m_grid->m_totalCol <= 0) return -1;
    const float h = m_halfPieceSize.x;
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < m_grid->m_totalCol; ++i) {
        const BricksFallGridItem* cell = m_grid->Cell(std::max(m_currentGridY, 0), i);
        if (!cell) continue;
        const float cx = cell->Rect().anchoredPosition.x;
        const bool in = (cx - h <= point.x && point.x <= cx + h) || (cx - h <= point.x + 2 * h && point.x + 2 * h <= cx + h);
        if (!in) continue;
        const float d = std::fabs(cell->TopLeftPos.x - point.x);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

void BricksFallBrickMoverSwipe::OnReleaseSwipe(bool cancelled) {
    if (!m_brick || !m_controller) return;
    BricksFallBrick* brick = m_brick;
    m_brick = nullptr;
    m_offsetPress = {};
    if (m_grid) {
        m_grid->SetColIndicator(-1, -1);
        m_grid->HideStartPosIndicator();
    }
    // The brick is already let go when the controller hears of the release. EndSwipe reads a
    // negative column as the start column.
    m_controller->OnSwipeReleased(brick->Index(), cancelled ? -1 : m_closestGridX, cancelled);
    m_startX = -1;
}

// ---- gravity

BricksFallBrickMoverDown::~BricksFallBrickMoverDown() = default;

void BricksFallBrickMoverDown::InitBrickMoverDown(BricksFallGameController* controller,
                                                  const std::vector<BricksFallBrick*>& bricks) {
    m_controller = controller;
    m_bricks = bricks;
    m_tweens.clear();
    m_tweens.reserve(bricks.size());
    for (BricksFallBrick* b : bricks) {
        m_tweens.push_back(std::make_unique<Tw::CTween<Tw::TweenMoveData>>(Tw::TargetType::Rect, b->Object(), std::string()));
        m_tweens.back()->ReserveSegments(1);
    }
    m_moving.fill(false);
}

void BricksFallBrickMoverDown::StartBrickMoverDown(std::span<const GravityMove> moves) {
    BricksFallGrid* grid = m_controller ? m_controller->m_grid : nullptr;
    for (const GravityMove& m : moves) {
        const size_t i = size_t(m.brick);
        // A negative index becomes a huge size_t, so the one comparison rejects it too.
        if (i >= m_tweens.size() || !grid) continue;
        BricksFallBrick* b = m_bricks[i];
        const int x = m_controller->Game().Brick(m.brick).startX;
        const Vector2 from = grid->TopLeftOf(m.fromY, x);
        const Vector2 target = grid->TopLeftOf(m.toY, x);
        b->ItemRect()->anchoredPosition = from;
        m_tweens[i]->Play(Tw::TweenLerpData(Tw::TweenValues(from), Tw::TweenValues(target),
                                           Tw::TweenData(Tw::Easing::OutQuad, Quillon::TimeData(kBricksFallDuration, 0.0f))),
                          Tw::LoopData());
        m_moving[i] = true;
    }
    // Set even when no move was given, so the next update still reports the falls as done.
    m_running = true;
}

void BricksFallBrickMoverDown::UpdateBrickMoverDown(float dt) {
    if (!m_running) return;
    bool playing = false;
    for (size_t i = 0; i < m_tweens.size(); ++i) {
        if (!m_moving[i]) continue;
        if (m_tweens[i]->IsPlaying() && m_tweens[i]->UpdateTween(dt)) {
            playing = true;
        } else {
            m_moving[i] = false;
        }
    }
    if (playing) return;
    // Cleared before the call, because a pass started from inside OnFallsDone sets it again and
    // that must not be undone.
    m_running = false;
    if (m_controller) m_controller->OnFallsDone();
}

}  // namespace Fernwick::Blocks
