/*
 * Builds the well's cells and column indicators from two templates and switches the overlays
 * around them. InitGrid has to run before the rest: it fills m_grids row by row, an order the
 * lookup in Cell rests on, and binds the animators. After that the content comes from outside
 * through SyncCells, PlayBreak and the Set methods, while UpdateGrid moves the effects on each
 * frame.
 */
#include "game/bricks/BricksFallGrid.h"

#include <cmath>
#include <string>

#include "game/bricks/BricksFallAnimators.h"
#include "game/bricks/BricksFallBrick.h"
#include "game/bricks/BricksFallGameController.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace Fernwick::Blocks {

using Platform::Vector2;

namespace {
constexpr float kIndicatorAlpha = 0.2f;
constexpr float kGhostAlpha = 0.5f;
}  // namespace

void BricksFallGridItem::InitGridItem(BricksFallGameController* controller, int r, int c, Vector2 pos) {
    m_gameController = controller;
    m_gridItemData = GridItemData(r, c, false);
    Rect().anchoredPosition = pos;
    const Vector2 size = Rect().sizeDelta;
    // pos is the cell's centre and y grows upwards, so a 100 by 100 cell at (-350, 550) has its
    // corner at (-400, 600).
    TopLeftPos = {pos.x - size.x * 0.5f, pos.y + size.y * 0.5f};
    Object()->SetName("Grid_" + std::to_string(r) + "_" + std::to_string(c));
    m_indexBrick = -1;
}

void BricksFallGridItem::SetFilled(int indexBrick) {
    // SyncCells calls this for all the cells, so an unchanged index returns before a string is
    // built.
    if (indexBrick == m_indexBrick) return;
    m_indexBrick = indexBrick;
    if (m_brickIndexText) m_brickIndexText->text = std::to_string(indexBrick);
}

void BricksFallGrid::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_breakAnimator, "m_breakAnimator");
    v.Ref(m_gameoverAnimator, "m_gameoverAnimator");
    v.Ref(m_cellTemplate, "m_cellTemplate");
    v.Ref(m_brickPlace, "m_brickPlace");
    v.Ref(m_startPosIndicator, "m_startPosIndicator");
    v.Ref(m_inputBlocker, "m_inputBlocker");
    v.Ref(m_colIndicatorTemplate, "m_colIndicatorTemplate");
    v.Ref(m_warningRect, "m_warningRect");
    v.Value(m_totalCol, "m_totalCol");
    v.Value(m_totalRow, "m_totalRow");
}

void BricksFallGrid::InitGrid(BricksFallGameController* controller, Vector2 gridPosOffset, Vector2 gridSpace) {
    m_controller = controller;
    m_colIndicator.clear();
    m_grids.clear();
    if (m_startPosIndicator) {
        if (Platform::SceneObject* child = m_startPosIndicator->Owner()->ChildCount() > 0 ? m_startPosIndicator->Owner()->Child(0) : nullptr)
            m_startPosIndicatorImage = child->GetComponent<Platform::UiImage>();
    }
    // Without a usable template the well stays empty: IsInitialised is false, Cell returns null,
    // and the animators below are not bound.
    if (!m_cellTemplate || !m_cellTemplate->GetComponent<BricksFallGridItem>()) {
        Platform::Log::Error("bricks well : no cell template; the well has no cells");
        return;
    }
    CreateGrids(gridPosOffset, gridSpace);
    if (m_breakAnimator) m_breakAnimator->InitBrickFallsGridAnimator(this);
    if (m_gameoverAnimator) m_gameoverAnimator->InitGameoverAnimator(this, controller ? controller->m_brickPool : nullptr);
    m_blockPieceSize = m_grids.empty() ? Vector2{} : m_grids[0]->Rect().sizeDelta;
    HideStartPosIndicator();
    SetColIndicator(-1, -1);
    SetBlockInput(false);
    SetWarning(false);
}

void BricksFallGrid::CreateGrids(Vector2 gridPosOffset, Vector2 gridSpace) {
    const Vector2 size = Rect().sizeDelta;
    // gridPosOffset runs from the well's top-left corner to the centre of cell (0, 0). In a well
    // 800 wide, with offset 50 and spacing 100, column 0 lies at -400 + 50 = -350 and column 7 at
    // 350.
    const float left = gridPosOffset.x - size.x * 0.5f;
    const float top = gridPosOffset.y + size.y * 0.5f;
    Platform::World& world = GetWorld();
    Platform::SceneObject* parent = m_cellTemplate->Parent();
    m_grids.reserve(size_t(m_totalRow * m_totalCol));
    for (int r = 0; r < m_totalRow; ++r) {
        Vector2 pos{left, top - float(r) * gridSpace.y};
        for (int c = 0; c < m_totalCol; ++c) {
            // The template itself becomes cell (0, 0) and the others are copied from it, so they
            // share its size; InitGridItem then replaces the copied position, name and indices.
            Platform::SceneObject* obj = r == 0 && c == 0 ? m_cellTemplate : world.Instantiate(*m_cellTemplate, parent);
            auto* item = obj->GetComponent<BricksFallGridItem>();
            item->InitGridItem(m_controller, r, c, pos);
            m_grids.push_back(item);
            if (r == 0 && m_colIndicatorTemplate) {
                Platform::SceneObject* ind = c == 0 ? m_colIndicatorTemplate
                                                    : world.Instantiate(*m_colIndicatorTemplate, m_colIndicatorTemplate->Parent());
                ind->Rect().localScale = {1, 1};
                ind->Rect().anchoredPosition.x = pos.x;
                ind->SetName("ColIndicator_" + std::to_string(c));
                if (auto* img = ind->GetComponent<Platform::UiImage>()) {
                    img->color.a = 0.0f;
                    // SetColIndicator takes the place in this list as the column. That holds
                    // because the indicators come from one template, so either all of them have an
                    // image or none has.
                    m_colIndicator.push_back(img);
                }
            }
            pos.x += gridSpace.x;
        }
    }
}

void BricksFallGrid::UpdateGrid(float dt) {
    if (m_breakAnimator) m_breakAnimator->UpdateAnimator(dt);
    if (m_gameoverAnimator) m_gameoverAnimator->UpdateAnimator(dt);
}

void BricksFallGrid::SyncCells(const BricksWell& well) {
    for (BricksFallGridItem* cell : m_grids) cell->SetFilled(well.Cell(cell->m_gridItemData.R, cell->m_gridItemData.C));
}

void BricksFallGrid::PlayBreak(const BreakResult& result, const BricksWell& well,
                               std::span<const Platform::SpritePtr> cellByColour) {
    if (m_breakAnimator) m_breakAnimator->AddRows(result, well, cellByColour);
}

void BricksFallGrid::SetStartPosIndicator(const BricksFallBrick& brick) {
    if (!m_startPosIndicator) return;
    const Platform::UiImage* picture = brick.Picture();
    if (m_startPosIndicatorImage && picture) {
        m_startPosIndicatorImage->sprite = picture->sprite;
        // Set anew on each call, because HideStartPosIndicator leaves the alpha at 0.
        m_startPosIndicatorImage->color = Platform::Color::White().WithAlpha(kGhostAlpha);
        m_startPosIndicatorImage->Rect().anchoredPosition = {0, 0};
        // Whole degrees, halves to even, as the picture's angle reads back.
        m_startPosIndicatorImage->Rect().localRotation = std::nearbyint(picture->Rect().localRotation);
        m_startPosIndicatorImage->Rect().SetSize(picture->Rect().sizeDelta);
    }
    // Takes the brick's place at the moment of the call, so the call has to come before the slide
    // moves the brick.
    m_startPosIndicator->anchoredPosition = brick.ItemRect()->anchoredPosition;
    m_startPosIndicator->SetSize(brick.ItemRect()->sizeDelta);
    m_startPosIndicator->Owner()->SetActive(true);
}

void BricksFallGrid::HideStartPosIndicator() {
    if (m_startPosIndicatorImage) m_startPosIndicatorImage->color.a = 0.0f;
    if (m_startPosIndicator) m_startPosIndicator->Owner()->SetActive(false);
}

void BricksFallGrid::SetColIndicator(int indexCol, int offset) {
    for (size_t i = 0; i < m_colIndicator.size(); ++i) {
        const int c = int(i);
        // Both ends are included: indexCol 3 with offset 2 lights columns 3, 4 and 5. The test for
        // a negative indexCol is needed, as -1 with offset 1 would otherwise light column 0.
        m_colIndicator[i]->color.a = indexCol >= 0 && c >= indexCol && c <= indexCol + offset ? kIndicatorAlpha : 0.0f;
    }
}

void BricksFallGrid::SetBlockInput(bool block) {
    if (!m_inputBlocker) return;
    m_inputBlocker->alpha = block ? 1.0f : 0.0f;
    // InputBlocked reads this value back, so the blocker itself holds the state and there is no
    // second flag to keep in step.
    m_inputBlocker->blocksPointer = block;
    m_inputBlocker->interactable = block;
}

void BricksFallGrid::SetWarning(bool show) {
    if (m_warningRect) m_warningRect->color.a = show ? 1.0f : 0.0f;
}

BricksFallGridItem* BricksFallGrid::Cell(int r, int c) const {
    // Checked before the index is formed: with 8 columns, (2, 3) gives 2 * 8 + 3 = 19, but (0, 8)
    // would give 8, which is cell (1, 0).
    if (r < 0 || r >= m_totalRow || c < 0 || c >= m_totalCol || m_grids.empty()) return nullptr;
    return m_grids[size_t(r * m_totalCol + c)];
}

Vector2 BricksFallGrid::TopLeftOf(int r, int c) const {
    const BricksFallGridItem* cell = Cell(r, c);
    // Outside the well the result is (0, 0), which can also be a real cell's corner, so a caller
    // that needs to tell them apart has to ask Cell.
    return cell ? cell->TopLeftPos : Vector2{};
}

}  // namespace Fernwick::Blocks
