// The block boards. BlocksGrid is the shared board: hit test under the finger,
// drag preview with line highlights, the drop (the placement it previewed, then the
// game controller's turn shown on the cells), fit test with the rotation hint,
// game-over collection and reset, all on the game model's board (BoardRules, from
// the host's Game()).
// BlocksRectGrid (8 x 8 squares) and BlocksHexaGrid (a hexagon of 96 triangles in
// an 8 x 15 array) lay out the cells.
//
// Scene set-up: m_cellTemplate (a cell object with a BlocksGridItem whose pictures
// are set and start hidden; it becomes cell (0, 0) and is copied under its parent
// for the others), m_totalRow and m_totalCol (8 x 8, or 8 x 15 for the hexagon: the
// models' shapes), and the three animators. Cells are placed at anchored positions
// in the template's parent, from the top-left corner of the board object's own rect
// shifted by gridPosOffset, gridSpace apart.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/blocks/board/BlocksGridItem.h"
#include "game/blocks/rules/BlocksGame.h"
#include "game/blocks/rules/BoardRules.h"
#include "game/blocks/rules/BoardGeometry.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class BlocksGridBreakAnimator;
class BlocksGridGameoverAnimator;
class BlocksGridPlaceAnimator;
class BlocksSelectItem;
class IBlocksGameHost;
class IBlocksTutorialHost;

// Which cells count as filled for a line search.
using PredicateLine = std::function<bool(const BlocksGridItem&)>;

class BlocksGrid : public Platform::SceneComponent {
public:
    // A piece's first cell must come this close (strictly) to a cell: reference-canvas
    // units, scaled on screen with the board.
    static constexpr float kCaptureRadius = 50.0f;

    // Scene set-up.
    Platform::SceneObject* m_cellTemplate = nullptr;
    BlocksGridBreakAnimator* m_breakAnimator = nullptr;
    BlocksGridGameoverAnimator* m_gameoverAnimator = nullptr;
    BlocksGridPlaceAnimator* m_placeAnimator = nullptr;
    int32_t m_totalCol = 0;
    int32_t m_totalRow = 0;

    BlocksGrid() = default;
    // A copy takes the listed set-up; it builds its own cells in InitGrid.
    BlocksGrid(const BlocksGrid&) = delete;
    void VisitSetup(Platform::SetupVisitor& v) override;

    // Takes the game model's board, builds the cells, then initialises the animators.
    void InitGrid(IBlocksGameHost& controller, Platform::Vector2 gridPosOffset, Platform::Vector2 gridSpace);
    // Each frame: the break, game-over and place animators.
    void UpdateGrid(float dt);

    // One drag step: previews the piece where it hangs and marks the lines it would complete.
    void ProcessDraggingItem(BlocksSelectItem& item);
    // The drop: clears the marks and gives the placement the last drag step previewed
    // for this piece; none when there is none or the tutorial refuses it (the piece
    // snaps back). The game controller then plays the turn and hands it to ShowTurn.
    std::optional<BoardRules::Placement> ProcessDraggedItem(BlocksSelectItem& item);
    // The turn of that drop on the cells: the piece drawn (or the cells under the bomb
    // emptied), complete lines scored and broken, the place animation. Gives the
    // anchored position of the first cleared cell, where the lines' points show;
    // none when no line was cleared.
    std::optional<Platform::Vector2> ShowTurn(const BlocksSelectItem& item, const BlocksTurn& turn);
    // Whether the tray piece can still be played; shows a rotation hint when only
    // another orientation fits and a rotation is held.
    bool CanPlaceOnGrid(BlocksSelectItem& selectItem);
    // The hit test: the cells under a piece whose first cell picture is `rect`, in
    // piece order; false (and `out` empty) when it does not fit there. The model's
    // placement goes to `placement` when given (the drag preview keeps it for the drop).
    bool GetCollidedItems(const GridSelectData& data, const Platform::UiRect& rect, bool shouldAvailable,
                          std::vector<BlocksGridItem*>& out, BoardRules::Placement* placement = nullptr);
    // Hands the filled cells, row by row, to the game-over animator.
    void Gameover();
    // Empties the board (continue after game over).
    void Reset();
    // Drops every mark: previews, line highlights, the hint.
    void Clear();
    void ClearCandidate();

    // The line search: cells on complete lines when `predicate` tells the filled ones,
    // each once, in the line search's order.
    std::vector<BlocksGridItem*> GetPossibleLines(const PredicateLine& predicate) const;
    // The same into `out` (kept by the caller: a drag allocates nothing).
    void GetPossibleLines(const PredicateLine& predicate, std::vector<BlocksGridItem*>& out) const;

    float GetGridSize() const { return m_gridSize; }
    Platform::Vector2 GetBlockPieceSize() const { return m_blockPieceSize; }
    // Cell at (row, column), or null off the array.
    BlocksGridItem* JaggedGrid(int row, int col) const;
    int GetTotalGrids() const { return static_cast<int>(m_grids.size()); }
    static bool IsEqual(const std::vector<BlocksGridItem*>& cells, const std::vector<GridItemData>& data) {
        return cells.size() == data.size();
    }
    // From the game-over animator.
    void GameoverAnimationDone();

    // Every cell in creation order (row by row).
    const std::vector<BlocksGridItem*>& Grids() const { return m_grids; }
    // The cells under the dragged piece from the last drag step, in piece order;
    // null when it does not fit where it hangs.
    const std::vector<BlocksGridItem*>* Formed() const { return m_hasFormed ? &m_formed : nullptr; }
    bool IsHelperShowing() const { return m_helperShowing; }
    BoardRules& Rules() const { return *m_rules; }
    bool IsInitialised() const { return m_rules != nullptr; }

protected:
    // Creates and lays out every cell of the array (see MakeCell).
    virtual void CreateGrids(Platform::Vector2 gridPosOffset, Platform::Vector2 gridSpace) = 0;

    // Cell (r, c) at anchored position pos: the template itself for (0, 0), else a
    // copy of it under the template's parent; bound, initialised and registered.
    BlocksGridItem* MakeCell(int r, int c, Platform::Vector2 pos);
    // Top-left of the layout: the board rect's corner shifted by gridPosOffset.
    Platform::Vector2 LayoutOrigin(Platform::Vector2 gridPosOffset) const;

    IBlocksGameHost* m_controller = nullptr;
    IBlocksTutorialHost* m_tutorialController = nullptr;
    Platform::UiRect* m_rect = nullptr;
    std::vector<BlocksGridItem*> m_grids;  // row by row; index = model cell
    float m_gridSize = 0.0f;
    Platform::Vector2 m_blockPieceSize{};
    bool m_helperShowing = false;

private:
    // The model's placement for the piece under the finger; anchor -1 when none is near.
    BoardRules::Placement Collide(const GridSelectData& data, const Platform::UiRect& rect, bool shouldAvailable);
    void CellsOf(BoardRules::Mask cells, std::vector<BlocksGridItem*>& out) const;
    void PieceCells(const GridSelectData& data, const BoardRules::Placement& p, std::vector<BlocksGridItem*>& out) const;
    void DropFormed();

    BoardRules* m_rules = nullptr;  // the game model's board
    // The last drag step's answer: the placement for the model, its cells in piece
    // order for the tutorial and the animators, and whose piece it is.
    bool m_hasFormed = false;
    BoardRules::Placement m_formedPlacement;
    std::vector<BlocksGridItem*> m_formed;
    const BlocksSelectItem* m_formedItem = nullptr;
    // Scratch lists, kept to avoid allocating during drags.
    mutable std::vector<int> m_cellScratch;
    std::vector<BlocksGridItem*> m_itemScratch;
    PredicateLine m_previewFilled;  // filled, or under the previewed piece
};

// The square board: rows and columns of equal cells.
class BlocksRectGrid : public Platform::Component<BlocksRectGrid, BlocksGrid> {
protected:
    void CreateGrids(Platform::Vector2 gridPosOffset, Platform::Vector2 gridSpace) override;
};

// The hexagon of triangles. Cells outside the hexagon exist but stay inactive;
// every other cell of the array (odd creation index) is an upward triangle, drawn
// mirrored. Lines run along the rows and two diagonal families; their start cells
// are the geometry's start lists.
class BlocksHexaGrid : public Platform::Component<BlocksHexaGrid, BlocksGrid> {
public:
    // How far a cell's pictures move towards the triangle's base.
    static constexpr float m_imageOffset = 2.0f;

protected:
    void CreateGrids(Platform::Vector2 gridPosOffset, Platform::Vector2 gridSpace) override;
};

}  // namespace Fernwick::Blocks
