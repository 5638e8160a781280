/*
 * Draws bricks moving in the well and turns the first touch into a slide request, leaving the
 * outcome of that request to others. SetBrick takes a brick and its reach, UpdateBrickMoverSwipe
 * keeps it under the finger between the ends of that reach, and a release waits in a single slot
 * until TakeRelease collects it. Falls go another way: StartBrickMoverDown plays the tweens of the
 * bricks in a gravity pass and UpdateBrickMoverDown steps them until none is playing. Both movers
 * need their Init call first, because positions come from the grid.
 */
#include "game/bricks/BricksFallMovers.h"

#include <algorithm>
#include <cmath>

#include "game/bricks/BricksFallBrick.h"
#include "game/bricks/BricksFallGrid.h"
#include "game/bricks/rules/BricksGame.h"
#include "platform/Input.h"
#include "platform/World.h"

namespace Fernwick::Blocks {

namespace Tw = Quillon::Tween;
using Platform::Vector2;

// ---- swipe

BricksFallBrickMoverSwipe::~BricksFallBrickMoverSwipe() = default;

void BricksFallBrickMoverSwipe::InitBrickMoverSwipe(BricksFallGrid* grid, Platform::UiRect* brickPlace) {
    m_grid = grid;
    m_brickPlace = brickPlace;
    m_halfPieceSize = m_grid ? m_grid->GetBlockPieceSize() * 0.5f : Vector2{};
    m_released = false;
}

// The reach is stored before the closest column is worked out, because GetClosestGridToPointer
// reads its row. A press let go without a move then reports the column the brick stands in, not
// one left from an earlier slide.
void BricksFallBrickMoverSwipe::SetBrick(BricksFallBrick* brick, Vector2 tapPosition, const SlideReach& reach) {
    if (m_brick || !brick) return;  // one slide at a time
    if (m_nudged) StepNudge(kBrickNudgeTime);  // a nudge left over from the last slide ends
    m_brick = brick;
    m_reach = reach;
    m_pushSide = 0.0f;
    m_closestGridX = GetClosestGridToPointer(brick->ItemRect()->anchoredPosition);
    // Where the finger sits inside the brick. Taking this off the finger's x gives the brick's
    // left edge, so the brick does not jump when the finger moves.
    m_offsetPress = brick->ItemRect()->WorldToLocal(tapPosition);
    if (m_grid) m_grid->SetStartPosIndicator(*brick);
}

void BricksFallBrickMoverSwipe::UpdateBrickMoverSwipe(float dt) {
    // Runs even with no brick held, so a nudge that began just before the release still brings the
    // picture back.
    StepNudge(dt);
    if (!m_brick) return;
    Platform::Input& input = GetWorld().GetInput();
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
    const float wanted = m_brickPlace->WorldToLocal(touch.position).x - m_offsetPress.x;
    const float minX = m_grid->TopLeftOf(m_reach.row, m_reach.minX).x;
    const float maxX = m_grid->TopLeftOf(m_reach.row, m_reach.maxX).x;
    const float x = std::clamp(wanted, minX, maxX);
    // Pushed a quarter cell past what stops it: the brick nudges that way, once a push.
    const float slack = m_halfPieceSize.x * 0.5f;
    const float side = wanted < minX - slack ? -1.0f : wanted > maxX + slack ? 1.0f : 0.0f;
    if (side != 0.0f && side != m_pushSide) Nudge(side);
    // Between the reach and the slack the old side is kept, so a finger trembling at the limit
    // nudges once. With cells 80 wide and minX 0 the slack is 20: -25 nudges, -10 and then -25 do
    // nothing, and 5 arms it again.
    if (side != 0.0f || (wanted >= minX && wanted <= maxX)) m_pushSide = side;
    m_brick->ItemRect()->anchoredPosition.x = x;
    m_closestGridX = GetClosestGridToPointer(m_brick->ItemRect()->anchoredPosition);
    m_grid->SetColIndicator(m_closestGridX, m_reach.maxC);
}

void BricksFallBrickMoverSwipe::Nudge(float direction) {
    if (m_nudged && m_nudged != m_brick) StepNudge(kBrickNudgeTime);
    m_nudged = m_brick;
    m_nudgeDirection = direction;
    m_nudgeLeft = kBrickNudgeTime;
    m_nudgeBegan = true;
}

// Shifts the picture and not the brick's own rect, so the column found from that rect is
// unaffected. With 0.08 s left t is 0.5 and the offset is the full 8 units. A dt of
// kBrickNudgeTime ends a nudge at once, with the offset back at 0.
void BricksFallBrickMoverSwipe::StepNudge(float dt) {
    if (!m_nudged) return;
    m_nudgeLeft = std::max(0.0f, m_nudgeLeft - dt);
    // Out and back: half a sine over the nudge's time.
    const float t = 1.0f - m_nudgeLeft / kBrickNudgeTime;
    const float offset = m_nudgeLeft > 0.0f ? m_nudgeDirection * kBrickNudge * std::sin(3.14159265f * t) : 0.0f;
    if (Platform::UiImage* picture = m_nudged->Picture()) picture->Rect().anchoredPosition.x = offset;
    if (m_nudgeLeft <= 0.0f) m_nudged = nullptr;
}

// Two columns can qualify: the one holding the point and the one holding the point plus a cell's
// width. The nearer left edge wins, and the lower column on a tie. With cells 80 wide starting at
// 0 and 80, x 50 is 50 from the first and 30 from the second, so the result is 1.
int BricksFallBrickMoverSwipe::GetClosestGridToPointer(Vector2 point) const {
    if (!m_grid || m_grid->m_totalCol <= 0) return -1;
    const float h = m_halfPieceSize.x;
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < m_grid->m_totalCol; ++i) {
        const BricksFallGridItem* cell = m_grid->Cell(std::max(m_reach.row, 0), i);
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
    if (!m_brick) return;
    m_release = SlideRelease{m_brick->Index(), cancelled ? -1 : m_closestGridX, cancelled};
    m_released = true;
    m_brick = nullptr;
    m_offsetPress = {};
    m_pushSide = 0.0f;
    if (m_grid) {
        m_grid->SetColIndicator(-1, -1);
        m_grid->HideStartPosIndicator();
    }
}

bool BricksFallBrickMoverSwipe::TakeRelease(SlideRelease& out) {
    if (!m_released) return false;
    m_released = false;
    out = m_release;
    return true;
}

// ---- gravity

BricksFallBrickMoverDown::~BricksFallBrickMoverDown() = default;

void BricksFallBrickMoverDown::InitBrickMoverDown(BricksFallGrid* grid, const std::vector<BricksFallBrick*>& bricks) {
    m_grid = grid;
    m_bricks = bricks;
    m_tweens.clear();
    m_tweens.reserve(bricks.size());
    for (BricksFallBrick* b : bricks) {
        m_tweens.push_back(std::make_unique<Tw::CTween<Tw::TweenMoveData>>(Tw::TargetType::Rect, b->Object(), std::string()));
        m_tweens.back()->ReserveSegments(1);
    }
    m_moving.fill(false);
}

// Rows come from the move and only the column from the well, so the fall is drawn straight down
// whatever row the brick's record holds by now.
void BricksFallBrickMoverDown::StartBrickMoverDown(const BricksWell& well, std::span<const GravityMove> moves, float delay) {
    for (const GravityMove& m : moves) {
        // A negative index becomes a huge size_t, so the one bound check refuses it too.
        const size_t i = size_t(m.brick);
        if (i >= m_tweens.size() || !m_grid) continue;
        BricksFallBrick* b = m_bricks[i];
        const int x = well.Brick(m.brick).startX;
        const Vector2 from = m_grid->TopLeftOf(m.fromY, x);
        const Vector2 target = m_grid->TopLeftOf(m.toY, x);
        b->ItemRect()->anchoredPosition = from;
        m_tweens[i]->Play(Tw::TweenLerpData(Tw::TweenValues(from), Tw::TweenValues(target),
                                           Tw::TweenData(Tw::Easing::OutQuad, Quillon::TimeData(kBricksFallDuration, delay))),
                          Tw::LoopData());
        m_moving[i] = true;
    }
    m_running = !moves.empty();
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
    m_running = playing;
}

}  // namespace Fernwick::Blocks
