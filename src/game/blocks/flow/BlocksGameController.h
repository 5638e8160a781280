// The game controller of the block modes ("FlowerBlocks", "Glitter", "Hexa",
// "FlowerHexa"): owns the rules' game model (board, tray, dealer, gauge, score; the
// turn of every drop), builds the board, the tutorial and the tray on it when the scene
// starts, drives them every frame and answers their questions (IBlocksGameHost).
//
// Scene start: screen fitting, the catalogue, the board, the tutorial, the tray
// (which deals). Each frame: board, tray, displays, tutorial. A window resize
// re-fits the screen and the board's scale (Refit).
//
// Scene set-up, besides GameController's: m_grid (BlocksRectGrid or
// BlocksHexaGrid), m_itemData (MakeCatalogue of the mode's board kind),
// m_haveRotateFeature (the mode's rotation gauge; see kBlockModes), m_gridPosOffset
// and m_gridSpace (board layout), m_selection (the tray), m_tutorialController,
// m_screenController, m_pieces (the palette: colour and cell picture per entry;
// at least one entry).
#pragma once
#include <memory>
#include <vector>

#include "game/blocks/IBlocksGameHost.h"
#include "game/blocks/flow/GameController.h"
#include "game/blocks/rules/Pieces.h"
#include "platform/Graphics.h"

namespace Fernwick::Blocks {

class BlocksGameScreenController;
class BlocksGrid;
class BlocksSelect;
class BlocksTutorialController;

// A palette entry: a colour and the picture of its cells.
using BlocksPieceData = GridPieceData<Platform::SpritePtr>;

class BlocksGameController : public Platform::Component<BlocksGameController, GameController>,
                             public IBlocksGameHost {
public:
    std::optional<uint64_t> DealSeed() const override { return Deal().seed; }
    static constexpr float m_delayEnd = GameController::m_delayEnd;

    // Scene set-up.
    BlocksGrid* m_grid = nullptr;
    std::unique_ptr<BlocksItemData> m_itemData;
    bool m_haveRotateFeature = false;
    Platform::Vector2 m_gridPosOffset{};
    Platform::Vector2 m_gridSpace{};
    BlocksSelect* m_selection = nullptr;
    BlocksTutorialController* m_tutorialController = nullptr;
    BlocksGameScreenController* m_screenController = nullptr;
    std::vector<BlocksPieceData> m_pieces;

    BlocksGameController() = default;
    // A copy takes the set-up (a fresh catalogue of the same kind).
    BlocksGameController(const BlocksGameController&) = delete;
    void VisitSetup(Platform::SetupVisitor& v) override;

    // IBlocksGameHost
    void OnScored(int score, Platform::Vector2 pos, bool playSfx) override { GameController::OnScored(score, pos, playSfx); }
    void OnAddRotate(float inc) override;
    // The rules' game model of the mode's board (made on first use).
    BlocksGame& Game() override;
    bool CanRotate() const override;
    bool OnSelectItemDragged(BlocksSelectItem& item) override;
    void OnSelectItemDragging(BlocksSelectItem& item) override;
    bool CanPlaceOnGrid(BlocksSelectItem& item) override;
    Platform::Vector2 GetBlockPieceSize() const override;
    float GetGridRatio() const override;
    Platform::SpritePtr RandomSprite(GridColor& color) override;
    void SetGameover() override;
    bool IsGameOver() const override { return GameController::IsGameOver(); }
    void GameoverGridAnimationDone() override { GameController::GameoverGridAnimationDone(); }
    IBlocksTutorialHost* GetTutorialController() override;

    // The picture of the first palette entry of that colour; none when there is none.
    Platform::SpritePtr GetPieceSprite(GridColor color) const;
    float GetGridSize() const;
    const std::vector<BlocksPieceData>& Pieces() const { return m_pieces; }
    BlocksTutorialController* TutorialController() const { return m_tutorialController; }

    // A resized window re-fits the running game as its start did: screen fit, board
    // and tray scale, the dragged piece's scale.
    void Refit();
    void OnDestroy() override;

protected:
    void InitScene(Quillon::Core::ISceneStarter& sceneStarter) override;
    void WarmUpPictures(Platform::AssetStore& assets) override;
    void UpdateScene(float dt) override;
    void ResetScene() override;
    bool ResumeScene(const KeptGame& kept) override;
    void KeepState(KeptGame& kept) const override;
    bool TutorialRuns() const override;
    IGameModel* Model() override { return &Game(); }
    const IGameModel* Model() const override { return m_model.get(); }

private:
    // Hands a played turn to the board, the HUD, the statistics and the gauge.
    void ShowTurn(const BlocksSelectItem& item, const BlocksTurn& turn);

    std::unique_ptr<BlocksGame> m_model;
    int m_resizeListener = 0;
};

}  // namespace Fernwick::Blocks
