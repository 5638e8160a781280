// Moving bricks in the well: the player's sideways slide (BricksFallBrickMoverSwipe,
// polling the first touch as the finger moves) and the gravity pass's falls
// (BricksFallBrickMoverDown, one move tween per fallen brick, all together). The
// rules model decides where bricks go; these draw them getting there.
#pragma once
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "framework/tween/CTween.h"
#include "game/bricks/rules/BricksWell.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class BricksFallBrick;
class BricksFallGameController;
class BricksFallGrid;

class BricksFallBrickMoverSwipe : public Platform::Component<BricksFallBrickMoverSwipe> {
public:
    BricksFallBrickMoverSwipe() = default;
    // A copy holds no brick; InitBrickMoverSwipe binds it to its game.
    BricksFallBrickMoverSwipe(const BricksFallBrickMoverSwipe&) = delete;
    void InitBrickMoverSwipe(BricksFallGameController* controller, Platform::UiRect* brickPlace);
    // A counted press on a settled brick starts its slide.
    void SetBrick(BricksFallBrick* brick, Platform::Vector2 tapPosition);
    void UpdateBrickMoverSwipe(float dt);
    // The column whose left edge is nearest to the point (the brick's left edge), -1
    // when none is within half a cell.
    int GetClosestGridToPointer(Platform::Vector2 point) const;
    void OnReleaseSwipe(bool cancelled);

private:
    BricksFallGameController* m_controller = nullptr;
    BricksFallGrid* m_grid = nullptr;
    Platform::UiRect* m_brickPlace = nullptr;
    BricksFallBrick* m_brick = nullptr;
    int m_startX = -1;
    int m_closestGridX = -1;
    int m_currentGridY = -1;
    Platform::Vector2 m_halfPieceSize{};
    Platform::Vector2 m_offsetPress{};
};

class BricksFallBrickMoverDown : public Platform::Component<BricksFallBrickMoverDown> {
public:
    BricksFallBrickMoverDown() = default;
    BricksFallBrickMoverDown(const BricksFallBrickMoverDown&) = delete;  // a copy is its listed set-up
    ~BricksFallBrickMoverDown() override;

    void InitBrickMoverDown(BricksFallGameController* controller, const std::vector<BricksFallBrick*>& bricks);
    // Animates the falls of one pass (0.2 s, OutQuad); Done() the frame after the last ends.
    void StartBrickMoverDown(std::span<const GravityMove> moves);
    void UpdateBrickMoverDown(float dt);
    // Drops the falls under way where they stand (the well is laid out anew after).
    void StopBrickMoverDown() {
        m_moving.fill(false);
        m_running = false;
    }
    // Bricks being moved keep their drawn position while the pool syncs.
    std::span<const bool> Moving() const { return m_moving; }

private:
    BricksFallGameController* m_controller = nullptr;
    std::vector<BricksFallBrick*> m_bricks;
    std::vector<std::unique_ptr<Quillon::Tween::CTween<Quillon::Tween::TweenMoveData>>> m_tweens;
    std::array<bool, kBrickPoolSize> m_moving{};
    bool m_running = false;
};

}  // namespace Fernwick::Blocks
