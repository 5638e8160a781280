// Moving bricks in the well: the player's sideways slide (BricksFallBrickMoverSwipe,
// polling the first touch as the finger moves, nudging the brick when the finger
// pushes it against what stops it) and the gravity pass's falls
// (BricksFallBrickMoverDown, one move tween per fallen brick, all together). The
// rules model decides where bricks go and the game controller hands it over; these
// draw them getting there and report what the finger did, never calling back.
#pragma once
#include <array>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "framework/tween/CTween.h"
#include "game/bricks/rules/BricksWell.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class BricksFallBrick;
class BricksFallGrid;

// Where a held brick may go: its row, its start column, the columns it reaches and
// its width in cells less one.
struct SlideReach {
    int row = -1;
    int startX = -1;
    int minX = -1;
    int maxX = -1;
    int maxC = 0;
};

// The held brick was let go at a column (-1: none), or its touch was cancelled.
struct SlideRelease {
    int brick = -1;
    int column = -1;
    bool cancelled = false;
};

// How far a pushed brick nudges (units) and for how long (seconds).
inline constexpr float kBrickNudge = 8.0f;
inline constexpr float kBrickNudgeTime = 0.16f;

class BricksFallBrickMoverSwipe : public Platform::Component<BricksFallBrickMoverSwipe> {
public:
    BricksFallBrickMoverSwipe() = default;
    // A copy holds no brick; InitBrickMoverSwipe binds it to its well.
    BricksFallBrickMoverSwipe(const BricksFallBrickMoverSwipe&) = delete;
    ~BricksFallBrickMoverSwipe() override;
    void InitBrickMoverSwipe(BricksFallGrid* grid, Platform::UiRect* brickPlace);
    // A counted press: the brick follows the finger within its reach.
    void SetBrick(BricksFallBrick* brick, Platform::Vector2 tapPosition, const SlideReach& reach);
    void UpdateBrickMoverSwipe(float dt);
    // The column whose left edge is nearest to the point (the brick's left edge), -1
    // when none is within half a cell.
    int GetClosestGridToPointer(Platform::Vector2 point) const;
    // The release of this frame, once.
    bool TakeRelease(SlideRelease& out);
    bool IsHolding() const { return m_brick != nullptr; }
    // The held brick's picture is off its place by a nudge.
    bool IsNudging() const { return m_nudgeLeft > 0.0f; }
    // A nudge began since the last call, once.
    bool TakeNudge() { return std::exchange(m_nudgeBegan, false); }

private:
    void OnReleaseSwipe(bool cancelled);
    void Nudge(float direction);
    void StepNudge(float dt);

    BricksFallGrid* m_grid = nullptr;
    Platform::UiRect* m_brickPlace = nullptr;
    BricksFallBrick* m_brick = nullptr;
    BricksFallBrick* m_nudged = nullptr;
    SlideReach m_reach;
    SlideRelease m_release;
    bool m_released = false;
    int m_closestGridX = -1;
    float m_pushSide = 0.0f;  // -1 or 1 while the finger pushes past the reach, else 0
    float m_nudgeDirection = 0.0f;
    float m_nudgeLeft = 0.0f;
    bool m_nudgeBegan = false;
    Platform::Vector2 m_halfPieceSize{};
    Platform::Vector2 m_offsetPress{};
};

class BricksFallBrickMoverDown : public Platform::Component<BricksFallBrickMoverDown> {
public:
    BricksFallBrickMoverDown() = default;
    BricksFallBrickMoverDown(const BricksFallBrickMoverDown&) = delete;  // a copy is its listed set-up
    ~BricksFallBrickMoverDown() override;

    void InitBrickMoverDown(BricksFallGrid* grid, const std::vector<BricksFallBrick*>& bricks);
    // Animates the falls of one pass (0.2 s, OutQuad) after `delay` seconds, in
    // which the bricks wait where they stood.
    void StartBrickMoverDown(const BricksWell& well, std::span<const GravityMove> moves, float delay);
    void UpdateBrickMoverDown(float dt);
    // Drops the falls under way where they stand (the well is laid out anew after).
    void StopBrickMoverDown() {
        m_moving.fill(false);
        m_running = false;
    }
    // Some brick still falls (or waits to).
    bool IsMoving() const { return m_running; }
    // Bricks being moved keep their drawn position while the pool syncs.
    std::span<const bool> Moving() const { return m_moving; }

private:
    BricksFallGrid* m_grid = nullptr;
    std::vector<BricksFallBrick*> m_bricks;
    std::vector<std::unique_ptr<Quillon::Tween::CTween<Quillon::Tween::TweenMoveData>>> m_tweens;
    std::array<bool, kBrickPoolSize> m_moving{};
    bool m_running = false;
};

}  // namespace Fernwick::Blocks
