// What the board and the tray ask of the block game controller and of its
// tutorial. The controller implements both; tests use small fakes.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "game/blocks/rules/BlocksGame.h"
#include "game/blocks/rules/Pieces.h"
#include "platform/Graphics.h"
#include "platform/Math.h"

namespace Fernwick::Blocks {

class BlocksGridItem;
class BlocksSelectItem;

class IBlocksTutorialHost {
public:
    virtual ~IBlocksTutorialHost() = default;
    // The mode's tutorial has not been finished yet.
    virtual bool IsNeedTutorial() const = 0;
    // The board asks before it accepts a drop on these cells; true when no tutorial runs.
    virtual bool IsValidTutorialGridPlacement(const std::vector<BlocksGridItem*>& formed) = 0;
    // The tray deals these instead of drawing while the tutorial is needed. `pool` is the
    // idle pieces in pool order; the chosen ones are moved from it into the result.
    virtual std::vector<BlocksSelectItem*> GetTutorialSelectItems(std::vector<BlocksSelectItem*>& pool) = 0;
};

class IBlocksGameHost {
public:
    virtual ~IBlocksGameHost() = default;

    // The seed of this game's deal (the day's in a daily game); none draws a fresh game.
    virtual std::optional<uint64_t> DealSeed() const { return std::nullopt; }

    // Points won outside a turn: added to the game model's score, then shown.
    virtual void OnScored(int score, Platform::Vector2 pos, bool playSfx) = 0;
    // Feeds the rotation gauge (only in modes that have it).
    virtual void OnAddRotate(float inc) = 0;
    // The game model: board, tray, dealer and gauge the components work on, and the turn.
    virtual BlocksGame& Game() = 0;
    // At least one rotation is held.
    virtual bool CanRotate() const = 0;

    // The drop, one way: the board gives the placement it previewed, the game model
    // plays the turn, and the board, HUD, statistics and gauge show the turn's result
    // (none of them calls back); then the drop or snap-back sound. True when placed.
    virtual bool OnSelectItemDragged(BlocksSelectItem& item) = 0;
    // One drag step: the board previews the piece.
    virtual void OnSelectItemDragging(BlocksSelectItem& item) = 0;
    // The board's fit test (may show a rotation hint).
    virtual bool CanPlaceOnGrid(BlocksSelectItem& item) = 0;
    // Size of a board cell's picture: tray pieces draw their cells at this size.
    virtual Platform::Vector2 GetBlockPieceSize() const = 0;
    // Scale of a dragged piece's cells (the screen controller's grid scale).
    virtual float GetGridRatio() const = 0;

    // A palette entry drawn uniformly: its picture, and its colour through `color`.
    virtual Platform::SpritePtr RandomSprite(GridColor& color) = 0;

    // No tray piece fits: stop the game and hand the board to the game-over animation.
    virtual void SetGameover() = 0;
    virtual bool IsGameOver() const = 0;
    // The board's game-over animation has ended.
    virtual void GameoverGridAnimationDone() = 0;

    // The mode's tutorial, or null when the scene has none.
    virtual IBlocksTutorialHost* GetTutorialController() = 0;
};

}  // namespace Fernwick::Blocks
