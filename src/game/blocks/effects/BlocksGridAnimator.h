// The board's three animators: a piece placed, lines broken, the game over (and
// undone on continue). The board calls them; only the game-over animator reports
// back, through the board's GameoverAnimationDone. These plain ones finish at
// once; the look of each mode derives its own.
#pragma once
#include <vector>

#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class BlocksGrid;
class BlocksGridItem;

class BlocksGridAnimator : public Platform::SceneComponent {
public:
    // Board set-up: stores the board.
    virtual void InitBlocksGridAnimator(BlocksGrid& board) { m_controller = &board; }
    // Starts the animation of these cells (the board's own cells, in the board's order).
    virtual void AddGrid(const std::vector<BlocksGridItem*>& cells) = 0;
    // Each frame, from the board's UpdateGrid.
    virtual void UpdateAnimator(float /*dt*/) {}

    BlocksGrid* Board() const { return m_controller; }

protected:
    BlocksGrid* m_controller = nullptr;
};

// A piece has been dropped: nothing to show.
class BlocksGridPlaceAnimator : public Platform::Component<BlocksGridPlaceAnimator, BlocksGridAnimator> {
public:
    void AddGrid(const std::vector<BlocksGridItem*>&) override {}
};

// Lines are cleared: the cells are empty already, nothing to show.
class BlocksGridBreakAnimator : public Platform::Component<BlocksGridBreakAnimator, BlocksGridAnimator> {
public:
    void AddGrid(const std::vector<BlocksGridItem*>&) override {}
};

// No piece fits. The animation is done on the next update, however many cells
// (none included) it was given; the board's game flow waits for that report.
class BlocksGridGameoverAnimator : public Platform::Component<BlocksGridGameoverAnimator, BlocksGridAnimator> {
public:
    void AddGrid(const std::vector<BlocksGridItem*>&) override { m_pendingDone = true; }
    void UpdateAnimator(float /*dt*/) override {
        if (!m_pendingDone) return;
        m_pendingDone = false;
        Done();
    }
    // After the board was emptied on continue.
    virtual void OnContinueAnim() {}

protected:
    // Tells the board (and through it the game controller) that the animation ended.
    void Done();

private:
    bool m_pendingDone = false;
};

}  // namespace Fernwick::Blocks
