/*
 * Turns the game model's board into cells on screen and carries a drag from hit test to finished
 * turn. InitGrid comes first: it takes the model, then has the subclass create the cells so that a
 * cell's place in m_grids equals its model index. ProcessDraggingItem stores the preview in
 * m_formed and m_formedPlacement, ProcessDraggedItem hands that placement out, and ShowTurn draws
 * the played turn on the same cells and then forgets them. Fit tests and line searches go to
 * BoardRules, whose masks and indices are mapped back through m_grids.
 */
#include "game/blocks/board/BlocksGrid.h"

#include <string>

#include "game/blocks/IBlocksGameHost.h"
#include "game/blocks/effects/BlocksGridAnimator.h"
#include "game/blocks/tray/BlocksSelect.h"
#include "game/blocks/tray/BlocksSelectItem.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace Fernwick::Blocks {

using Platform::Vector2;

void BlocksGrid::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_cellTemplate, "m_cellTemplate", true);
    v.Ref(m_breakAnimator, "m_breakAnimator");
    v.Ref(m_gameoverAnimator, "m_gameoverAnimator");
    v.Ref(m_placeAnimator, "m_placeAnimator");
    v.Value(m_totalCol, "m_totalCol");
    v.Value(m_totalRow, "m_totalRow");
}

void BlocksGrid::InitGrid(IBlocksGameHost& controller, Vector2 gridPosOffset, Vector2 gridSpace) {
    m_controller = &controller;
    m_tutorialController = controller.GetTutorialController();
    m_rect = Object() ? &Object()->Rect() : nullptr;
    // Only a pointer is kept, so the controller's game must outlive its use by this board.
    m_rules = &controller.Game().Board();
    // The model's shape is fixed; a scene that asks for another size gets the model's.
    if (m_totalRow != m_rules->Rows() || m_totalCol != m_rules->Cols()) {
        Platform::Log::Error("board : " + std::to_string(m_totalRow) + " x " + std::to_string(m_totalCol) +
                             " is not this board's shape; using " + std::to_string(m_rules->Rows()) + " x " +
                             std::to_string(m_rules->Cols()));
        m_totalRow = m_rules->Rows();
        m_totalCol = m_rules->Cols();
    }
    m_grids.clear();
    m_grids.reserve(static_cast<size_t>(m_rules->Cells()));
    m_formed.reserve(static_cast<size_t>(m_rules->Cells()));
    m_cellScratch.reserve(static_cast<size_t>(m_rules->Cells()));
    m_itemScratch.reserve(static_cast<size_t>(m_rules->Cells()));
    m_gridSize = m_cellTemplate ? m_cellTemplate->Rect().Size().x : 0.0f;
    if (!m_cellTemplate || !m_cellTemplate->GetComponent<BlocksGridItem>()) {
        Platform::Log::Error("board : the cell template has no BlocksGridItem; the board stays empty");
        return;
    }
    CreateGrids(gridPosOffset, gridSpace);
    if (!m_grids.empty() && m_grids.front()->m_imgFilled)
        m_blockPieceSize = m_grids.front()->m_imgFilled->Rect().Size();
    // The animators are given the board last, when its cells and piece size are already in place.
    if (m_breakAnimator) m_breakAnimator->InitBlocksGridAnimator(*this);
    if (m_gameoverAnimator) m_gameoverAnimator->InitBlocksGridAnimator(*this);
    if (m_placeAnimator) m_placeAnimator->InitBlocksGridAnimator(*this);
}

Vector2 BlocksGrid::LayoutOrigin(Vector2 gridPosOffset) const {
    const Vector2 size = m_rect ? m_rect->Size() : Vector2{};
    // Positions count from the rect's centre with y upwards. A 400 x 400 rect and no offset give
    // (-200, 200), the top-left corner.
    return {gridPosOffset.x - size.x * 0.5f, gridPosOffset.y + size.y * 0.5f};
}

BlocksGridItem* BlocksGrid::MakeCell(int r, int c, Vector2 pos) {
    Platform::SceneObject* obj = m_cellTemplate;
    // Cell (0, 0) has to be made first: it is the template itself, and the later cells are copied
    // from it after it was bound and initialised. Each copy is therefore bound and initialised
    // again with its own index and position.
    if (r != 0 || c != 0) obj = GetWorld().Instantiate(*m_cellTemplate, m_cellTemplate->Parent());
    BlocksGridItem* cell = obj->GetComponent<BlocksGridItem>();
    cell->BindToBoard(this, m_rules->IndexOf(r, c));
    cell->InitGridItem(m_controller, r, c, pos, true);
    m_grids.push_back(cell);
    return cell;
}

void BlocksGrid::UpdateGrid(float dt) {
    if (m_breakAnimator) m_breakAnimator->UpdateAnimator(dt);
    if (m_gameoverAnimator) m_gameoverAnimator->UpdateAnimator(dt);
    if (m_placeAnimator) m_placeAnimator->UpdateAnimator(dt);
}

BlocksGridItem* BlocksGrid::JaggedGrid(int row, int col) const {
    // Row and column are checked separately because the index alone would not show a column
    // overrun: on an 8 x 8 board (0, 8) would give 8, which is cell (1, 0).
    if (!m_rules || row < 0 || col < 0 || row >= m_totalRow || col >= m_totalCol) return nullptr;
    const size_t i = static_cast<size_t>(m_rules->IndexOf(row, col));
    return i < m_grids.size() ? m_grids[i] : nullptr;
}

// Leaves m_hasFormed, m_formed and the stored placement alone. ProcessDraggedItem relies on this,
// as it clears the marks before it reads the last preview.
void BlocksGrid::Clear() {
    m_helperShowing = false;
    for (BlocksGridItem* cell : m_grids) {
        cell->SetCanFill(false, nullptr);
        cell->SetHelper(false);
        cell->SetLineHighlight(false);
    }
}

void BlocksGrid::ClearCandidate() {
    if (!m_hasFormed) return;
    for (BlocksGridItem* cell : m_formed) cell->ClearCandidate();
}

BoardRules::Placement BlocksGrid::Collide(const GridSelectData& data, const Platform::UiRect& rect,
                                          bool shouldAvailable) {
    Clear();
    if (!m_rules || m_grids.empty()) return {};
    // The anchor: the nearest playable cell within the capture radius, the earliest on ties.
    const Vector2 point = rect.WorldPosition();
    BlocksGridItem* anchor = nullptr;
    const float scale = Object()->Rect().LossyScale().x;
    // The radius follows the board's scale on screen: at 0.5 it is 25. A scale of zero or less
    // counts as 1, so the radius never drops to nothing.
    float best = kCaptureRadius * (scale > 0.0f ? scale : 1.0f);
    for (BlocksGridItem* cell : m_grids) {
        if (!cell->Playable()) continue;
        const float d = Vector2::Distance(cell->ItemRect()->WorldPosition(), point);
        if (d < best) {
            best = d;
            anchor = cell;
        }
    }
    if (!anchor) return {};
    return m_rules->Collide(data, anchor->CellIndex(), shouldAvailable);
}

void BlocksGrid::CellsOf(BoardRules::Mask cells, std::vector<BlocksGridItem*>& out) const {
    out.clear();
    Bits::ForEach(cells, [&](int cell) { out.push_back(m_grids[static_cast<size_t>(cell)]); });
}

void BlocksGrid::PieceCells(const GridSelectData& data, const BoardRules::Placement& p,
                            std::vector<BlocksGridItem*>& out) const {
    out.clear();
    if (!p.ok) return;
    // Splits the anchor's index into row and column: with 8 columns, 19 is row 2, column 3, and a
    // piece cell at offset (1, 0) lands on (3, 3). Keeping the order of data.Cells keeps the
    // result in piece order.
    const int r0 = p.anchor / m_totalCol, c0 = p.anchor % m_totalCol;
    for (const GridItemData& d : data.Cells) out.push_back(JaggedGrid(r0 + d.R, c0 + d.C));
}

bool BlocksGrid::GetCollidedItems(const GridSelectData& data, const Platform::UiRect& rect, bool shouldAvailable,
                                  std::vector<BlocksGridItem*>& out, BoardRules::Placement* placement) {
    const BoardRules::Placement p = Collide(data, rect, shouldAvailable);
    PieceCells(data, p, out);
    if (placement) *placement = p;
    return p.ok;
}

void BlocksGrid::DropFormed() {
    m_hasFormed = false;
    m_formedPlacement = {};
    m_formedItem = nullptr;
    m_formed.clear();
}

void BlocksGrid::ProcessDraggingItem(BlocksSelectItem& item) {
    // Has to run before the hit test, which overwrites m_formed; afterwards the previous step's
    // cells could no longer be found through it.
    ClearCandidate();
    const Platform::UiRect* first = item.FirstChildRect();
    if (!first) {
        DropFormed();
        return;
    }
    // A bomb passes false for shouldAvailable, as it may lie over filled cells; ShowTurn empties
    // those.
    m_hasFormed = GetCollidedItems(item.CurrentGridData(), *first, !item.IsBombMode(), m_formed, &m_formedPlacement);
    m_formedItem = m_hasFormed ? &item : nullptr;
    // One copy on screen: the preview where it lands, or else the float.
    item.SetSnapped(m_hasFormed);
    if (!m_hasFormed) return;
    for (BlocksGridItem* cell : m_formed) cell->SetCanFill(true, item.Sprite());
    // The lines the drop would complete: filled cells and the previewed ones count.
    if (!m_previewFilled)
        m_previewFilled = [this](const BlocksGridItem& cell) {
            return m_rules->IsFilled(cell.CellIndex()) || BoardRules::Has(m_formedPlacement.cells, cell.CellIndex());
        };
    GetPossibleLines(m_previewFilled, m_itemScratch);
    for (BlocksGridItem* cell : m_itemScratch) cell->SetLineHighlight(true);
}

std::optional<BoardRules::Placement> BlocksGrid::ProcessDraggedItem(BlocksSelectItem& item) {
    Clear();
    // Only the dropped piece's own preview counts (one drag at a time).
    if (!m_hasFormed || m_formedItem != &item) {
        DropFormed();
        return std::nullopt;
    }
    if (m_tutorialController && !m_tutorialController->IsValidTutorialGridPlacement(m_formed)) {
        DropFormed();
        return std::nullopt;
    }
    // The preview is kept on success, since ShowTurn still needs m_formed to draw the piece; the
    // refusals above drop it at once.
    return m_formedPlacement;
}

std::optional<Vector2> BlocksGrid::ShowTurn(const BlocksSelectItem& item, const BlocksTurn& turn) {
    const BoardRules::Drop& d = turn.drop;
    std::optional<Vector2> linesAt;
    for (BlocksGridItem* cell : m_formed) {
        if (!item.IsBombMode()) {
            cell->ShowFilled(true, item.Sprite());
        } else if (BoardRules::Has(turn.filledBefore, cell->CellIndex())) {
            cell->ShowScored();
        }
    }
    // Comes after the piece is drawn, so that its cells on a completed line are first filled and
    // then scored like the rest of the line.
    if (d.lines > 0) {
        m_rules->LineCellsInOrder(d.cleared, m_cellScratch);
        m_itemScratch.clear();
        for (int cell : m_cellScratch) m_itemScratch.push_back(m_grids[static_cast<size_t>(cell)]);
        linesAt = m_itemScratch.front()->ItemRect()->anchoredPosition;
        for (BlocksGridItem* cell : m_itemScratch) cell->ShowScored();
        if (m_breakAnimator) m_breakAnimator->AddGrid(m_itemScratch);
    }
    // The place animator needs the cells before DropFormed empties the list.
    if (m_placeAnimator) m_placeAnimator->AddGrid(m_formed);
    DropFormed();
    return linesAt;
}

bool BlocksGrid::CanPlaceOnGrid(BlocksSelectItem& selectItem) {
    if (!m_rules) return false;
    const BoardRules::Fit fit =
        m_rules->CanPlaceOnGrid(selectItem.SelectsData(), selectItem.RotationIndex(), m_controller->CanRotate());
    if (!fit.fits) return false;
    // One hint is shown at a time: once a piece has put its hint on the board, other pieces that
    // need a turn still count as playable but mark nothing. Clear resets the flag, and the next
    // test may show a hint again.
    if (!fit.hint || m_helperShowing) return true;
    m_helperShowing = true;
    Bits::ForEach(fit.cells, [&](int cell) { m_grids[static_cast<size_t>(cell)]->SetHelper(true); });
    return true;
}

void BlocksGrid::Gameover() {
    if (!m_rules) return;
    CellsOf(m_rules->Filled(), m_itemScratch);
    if (m_gameoverAnimator) m_gameoverAnimator->AddGrid(m_itemScratch);
}

void BlocksGrid::Reset() {
    Clear();
    // Clear removes only passing marks, so the placed blocks are emptied here.
    for (BlocksGridItem* cell : m_grids) cell->SetFilled(false, nullptr);
    if (m_gameoverAnimator) m_gameoverAnimator->OnContinueAnim();
}

std::vector<BlocksGridItem*> BlocksGrid::GetPossibleLines(const PredicateLine& predicate) const {
    std::vector<BlocksGridItem*> out;
    GetPossibleLines(predicate, out);
    return out;
}

void BlocksGrid::GetPossibleLines(const PredicateLine& predicate, std::vector<BlocksGridItem*>& out) const {
    out.clear();
    if (!m_rules) return;
    BoardRules::Mask counted = 0;
    for (BlocksGridItem* cell : m_grids)
        if (predicate(*cell)) counted |= Bits::One<BoardRules::Mask>(cell->CellIndex());
    m_rules->LineCellsInOrder(counted, m_cellScratch);
    for (int cell : m_cellScratch) out.push_back(m_grids[static_cast<size_t>(cell)]);
}

void BlocksGrid::GameoverAnimationDone() {
    if (m_controller) m_controller->GameoverGridAnimationDone();
}

// ---- square board ----


void BlocksRectGrid::CreateGrids(Vector2 gridPosOffset, Vector2 gridSpace) {
    // Rows run downwards, so y falls while x restarts at the left. From (-200, 200) with a spacing
    // of 50, cell (1, 2) sits at (-100, 150).
    const Vector2 start = LayoutOrigin(gridPosOffset);
    float y = start.y;
    for (int r = 0; r < m_totalRow; ++r) {
        float x = start.x;
        for (int c = 0; c < m_totalCol; ++c) {
            MakeCell(r, c, {x, y});
            x += gridSpace.x;
        }
        y -= gridSpace.y;
    }
}

// ---- hexagon board ----


void BlocksHexaGrid::CreateGrids(Vector2 gridPosOffset, Vector2 gridSpace) {
    const Vector2 origin = LayoutOrigin(gridPosOffset);
    for (int r = 0; r < m_totalRow; ++r) {
        Vector2 pos{origin.x, origin.y - static_cast<float>(r) * gridSpace.y};
        for (int c = 0; c < m_totalCol; ++c) {
            // Cells outside the hexagon are created too, because leaving them out would shift
            // m_grids against the model's indices.
            BlocksGridItem* cell = MakeCell(r, c, pos);
            // Upward triangles (odd creation index) are the template mirrored.
            const bool up = cell->IsYScale();
            // Set for both directions, since the copies come from cell (0, 0) after it has been
            // through this loop. With 15 columns the direction also alternates down a column:
            // index 0 starts row 0 and the odd index 15 starts row 1.
            cell->ItemRect()->localScale = {1.0f, up ? -1.0f : 1.0f};
            // The pictures sit towards the triangle's base.
            if (cell->m_imgHighlight) {
                Platform::UiRect& hl = cell->m_imgHighlight->Rect();
                hl.anchoredPosition.y = m_imageOffset;
                for (Platform::UiImage* img : {cell->m_imgFilled, cell->m_imgCanFill, cell->m_imgHelper})
                    if (img) img->Rect().anchoredPosition = hl.anchoredPosition;
            }
            if (cell->m_text) {
                cell->m_text->text = std::to_string(r) + "," + std::to_string(c);
                // The label sits on a mirrored cell, so mirroring it once more makes it read
                // upright.
                if (up) cell->m_text->Rect().localScale = {1.0f, -1.0f};
            }
            pos.x += gridSpace.x;
            cell->Object()->SetActive(cell->Playable());
        }
    }
}

}  // namespace Fernwick::Blocks
