// One board cell: the face of one cell of the board's model. Whether the cell is
// empty, playable, pointing up and its colour are read from the model; the cell
// shows them and carries the drag marks (preview, line highlight, rotation hint).
#pragma once
#include <string>

#include "game/blocks/rules/Pieces.h"
#include "platform/Graphics.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class BlocksGrid;
class IBlocksGameHost;

class BlocksGridItem : public Platform::Component<BlocksGridItem> {
public:
    // Scene set-up: the cell's pictures, children of the cell object.
    Platform::UiImage* m_imgFilled = nullptr;         // the piece cell filling it; shown only while filled
    Platform::UiImage* m_imgCanFill = nullptr;        // preview of the dragged piece
    Platform::UiImage* m_imgHelper = nullptr;         // rotation hint
    Platform::UiImage* m_imgHighlight = nullptr;      // under a previewed cell, with m_imgCanFill
    Platform::UiImage* m_imgLineHighlight = nullptr;  // a cell of a line the preview would complete
    Platform::UiText* m_text = nullptr;               // "row,column" on the hexagon; optional

    BlocksGridItem() = default;
    // Kept by hand: a copy is a still picture of the cell (the animators' copies): set-up,
    // coordinates and a snapshot of the state, bound to no board until a board binds it.
    BlocksGridItem(const BlocksGridItem& other);
    void VisitSetup(Platform::SetupVisitor& v) override;

    // The board binds each of its cells to its model cell before InitGridItem.
    void BindToBoard(BlocksGrid* board, int cell);
    // Coordinates, position, name "Grid_r_c", and empty. `playable` only matters for
    // a cell that belongs to no board; a board cell takes it from the model.
    void InitGridItem(IBlocksGameHost* gameController, int r, int c, Platform::Vector2 pos, bool playable = true);

    void SetFilled(bool flag, Platform::SpritePtr filled, GridColor color = GridColor::Blue);
    void SetCanFill(bool flag, Platform::SpritePtr filled);
    void SetLineHighlight(bool flag);
    void SetHelper(bool flag);
    // Empties a filled cell at once; the visible break is the break animator's.
    void SetScored();
    void Reset() { SetFilled(false, nullptr); }
    void ClearCandidate() { m_isCandidate = false; }
    void UpdateGridItem(float /*dt*/) {}

    GridColor GetColor() const;
    void SetColor(GridColor color);

    bool Playable() const;
    bool IsAvailable() const;
    // The same fact as IsAvailable: a cleared cell is usable at once.
    bool IsAvailableSoon() const { return IsAvailable(); }
    bool IsCandidate() const { return m_isCandidate; }
    bool IsYScale() const;
    bool IsLineHighlighted() const;
    bool IsHelperShown() const;

    const GridItemData& GetGridItemData() const { return m_gridItemData; }
    Platform::UiRect* ItemRect() const { return Object() ? &Object()->Rect() : nullptr; }
    BlocksGrid* Board() const { return m_board; }
    int CellIndex() const { return m_cell; }
    IBlocksGameHost* GameController() const { return m_gameController; }

    // Pictures only, after the board's model changed the cell: filled with that picture
    // (flag) or empty.
    void ShowFilled(bool flag, Platform::SpritePtr filled);
    // Picture of a cell just cleared: back to full alpha and no rotation, then empty.
    void ShowScored();

private:
    IBlocksGameHost* m_gameController = nullptr;
    BlocksGrid* m_board = nullptr;
    int m_cell = -1;
    GridItemData m_gridItemData;
    bool m_isCandidate = false;
    // State of a cell that belongs to no board (a still picture).
    GridColor m_color = GridColor::Blue;
    bool m_isPlayable = true;
    bool m_isAvailable = true;
    bool m_isYScale = false;
};

}  // namespace Fernwick::Blocks
