// The well as the player sees it: the 8 x 12 cells with their centres and corners,
// the column indicators lit over a slid brick's columns, the ghost where the slide
// started, the blocker that takes every touch while a turn resolves, and the warning
// highlight when settled bricks stand in the top three rows. The cells' contents
// live in the rules model (BricksFallGame); the cells here mirror it for their label.
//
// Scene set-up of BricksFallGrid: m_cellTemplate (the cell at (0, 0), with a
// BricksFallGridItem), m_totalCol, m_totalRow, m_brickPlace (parent of the bricks,
// laid over the well), m_startPosIndicator (with a child image), m_inputBlocker,
// m_colIndicatorTemplate (column 0's indicator), m_warningRect, m_breakAnimator,
// m_gameoverAnimator.
#pragma once
#include <array>
#include <span>
#include <vector>

#include "game/blocks/rules/Pieces.h"
#include "platform/Graphics.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class BricksFallBrick;
class BricksFallGameController;
class BricksFallGameoverAnimator;
class BricksFallGridBreakAnimator;
struct BreakResult;
class BricksWell;

class BricksFallGridItem : public Platform::Component<BricksFallGridItem> {
public:
    // Scene set-up: a label showing the covering brick (kept hidden in play).
    Platform::UiText* m_brickIndexText = nullptr;
    void VisitSetup(Platform::SetupVisitor& v) override { v.Ref(m_brickIndexText, "m_brickIndexText"); }

    void InitGridItem(BricksFallGameController* controller, int r, int c, Platform::Vector2 pos);
    void SetFilled(int indexBrick);

    GridItemData m_gridItemData;
    Platform::Vector2 TopLeftPos{};
    Platform::UiRect* ItemRect() const { return &Rect(); }

private:
    BricksFallGameController* m_gameController = nullptr;
    int m_indexBrick = -1;
};

class BricksFallGrid : public Platform::Component<BricksFallGrid> {
public:
    // Scene set-up.
    BricksFallGridBreakAnimator* m_breakAnimator = nullptr;
    BricksFallGameoverAnimator* m_gameoverAnimator = nullptr;
    Platform::SceneObject* m_cellTemplate = nullptr;
    int m_totalCol = 8;
    int m_totalRow = 12;
    Platform::UiRect* m_brickPlace = nullptr;
    Platform::UiRect* m_startPosIndicator = nullptr;
    Platform::UiAlphaGroup* m_inputBlocker = nullptr;
    Platform::SceneObject* m_colIndicatorTemplate = nullptr;
    Platform::UiImage* m_warningRect = nullptr;

    BricksFallGrid() = default;
    // A copy takes the set-up; it builds its own cells in InitGrid.
    BricksFallGrid(const BricksFallGrid&) = delete;
    void VisitSetup(Platform::SetupVisitor& v) override;

    void InitGrid(BricksFallGameController* controller, Platform::Vector2 gridPosOffset, Platform::Vector2 gridSpace);
    bool IsInitialised() const { return !m_grids.empty(); }
    // Each frame: the break and game-over effects.
    void UpdateGrid(float dt);

    // Every cell's label from the model's well.
    void SyncCells(const BricksWell& well);
    // The broken rows go to the break effect: each covered cell pops in the
    // single-cell picture of its brick's colour.
    void PlayBreak(const BreakResult& result, const BricksWell& well, std::span<const Platform::SpritePtr> cellByColour);

    void SetStartPosIndicator(const BricksFallBrick& brick);
    void HideStartPosIndicator();
    // Indicators indexCol .. indexCol + offset lit; indexCol < 0 hides all.
    void SetColIndicator(int indexCol, int offset);
    void SetBlockInput(bool block);
    void SetWarning(bool show);

    BricksFallGridItem* Cell(int r, int c) const;
    // Top-left corner of a cell in the brick place's coordinates.
    Platform::Vector2 TopLeftOf(int r, int c) const;
    const std::vector<BricksFallGridItem*>& Grids() const { return m_grids; }
    Platform::Vector2 GetBlockPieceSize() const { return m_blockPieceSize; }
    int GetTotalGrids() const { return int(m_grids.size()); }
    const std::vector<Platform::UiImage*>& ColIndicators() const { return m_colIndicator; }
    bool InputBlocked() const { return m_inputBlocker && m_inputBlocker->blocksPointer; }
    bool WarningShown() const { return m_warningRect && m_warningRect->color.a > 0.0f; }

private:
    void CreateGrids(Platform::Vector2 gridPosOffset, Platform::Vector2 gridSpace);

    BricksFallGameController* m_controller = nullptr;
    Platform::UiImage* m_startPosIndicatorImage = nullptr;
    std::vector<BricksFallGridItem*> m_grids;
    std::vector<Platform::UiImage*> m_colIndicator;
    Platform::Vector2 m_blockPieceSize{};
};

}  // namespace Fernwick::Blocks
