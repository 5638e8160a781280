// The game controller of "BricksFall": owns the rules model of the game (the well,
// the bricks, the spawner, the turn), builds the well, the bricks, the movers and
// the tutorial when the scene starts, and plays each phase of a turn: the slide,
// the falls (0.2 s), a break (0.2 s, then points and the falls again), the empty
// well's drop (0.5 s), the game over with its grey-out and the continue that
// breaks rows 5 to 8. The model keeps the score; the shared GameController shows
// and saves it and owns the best, the HUD, the continue and end screens.
//
// Scene set-up, besides GameController's: m_grid, m_tutorialController,
// m_brickMoverSwipe, m_brickMoverDown, m_screenController, m_gridPosOffset and
// m_gridSpace (the well's layout), m_brickPool, m_spriteData (the picture
// families; at least one, its first listing form 0 gives the break pictures).
#pragma once
#include <vector>

#include "game/blocks/flow/BlocksGameScreenController.h"
#include "game/blocks/flow/GameController.h"
#include "game/bricks/BricksFallBrick.h"
#include "game/bricks/rules/BrickForms.h"
#include "game/bricks/rules/BricksGame.h"

namespace Fernwick::Blocks {

class BricksFallBrickMoverDown;
class BricksFallBrickMoverSwipe;
class BricksFallGrid;
class BricksFallTutorialController;

// Screen fitting of the bricks scene: the block modes' fitting, the well in the
// place of the board.
class BricksFallGameScreenController
    : public Platform::Component<BricksFallGameScreenController, BlocksGameScreenController> {};

class BricksFallGameController : public Platform::Component<BricksFallGameController, GameController> {
public:
    static constexpr int kGameIndex = kBricksGameIndex;

    // Scene set-up.
    BricksFallGrid* m_grid = nullptr;
    BricksFallTutorialController* m_tutorialController = nullptr;
    BricksFallBrickMoverSwipe* m_brickMoverSwipe = nullptr;
    BricksFallBrickMoverDown* m_brickMoverDown = nullptr;
    BricksFallGameScreenController* m_screenController = nullptr;
    Platform::Vector2 m_gridPosOffset{};
    Platform::Vector2 m_gridSpace{};
    BricksFallBrickPool* m_brickPool = nullptr;
    std::vector<BrickSpritesData> m_spriteData;

    BricksFallGameController() = default;
    BricksFallGameController(const BricksFallGameController&) = delete;  // a copy is its listed set-up
    void VisitSetup(Platform::SetupVisitor& v) override;

    const BricksFallGame& Game() const { return m_game; }
    // The model, for the swipe mover's press and release only.
    BricksFallGame& GameForSwipe() { return m_game; }
    BricksFallBrick* GetBrick(int indexBrick) const;
    // The single-cell picture of the brick's colour (the break effect's copies).
    Platform::SpritePtr CellSprite(int indexBrick) const;

    // A press on a brick: starts its slide when the model allows it.
    void OnBrickPressed(int index, Platform::Vector2 tapPosition);
    // The slid brick is let go at a column (-1: no column); a cancelled touch puts it back.
    void OnSwipeReleased(int index, int column, bool cancelled);
    // The falls of a gravity pass have been drawn.
    void OnFallsDone();
    // The continue's flash is over: rows 5 to 8 break.
    void ContinueDone();
    void SetGameover();
    void OnDestroy() override;

protected:
    void InitScene(Quillon::Core::ISceneStarter& sceneStarter) override;
    void UpdateScene(float dt) override;
    void ResetScene() override;
    bool ResumeScene(const KeptGame& kept) override;
    void KeepState(KeptGame&) const override {}
    bool TutorialRuns() const override { return m_game.NeedTutorial(); }
    IGameModel* Model() override { return &m_game; }
    const IGameModel* Model() const override { return &m_game; }

private:
    // Goes on with the model and plays what the new phase needs.
    void Advance();
    void OnPhase();
    void TakePoints();
    void SyncBricks();

    BricksFallItemData m_itemData;
    BricksFallGame m_game;
    int m_rowsCounted = 0;  // rows of m_game already given to the statistics
    float m_wait = -1.0f;   // seconds left of a break delay or the empty well's drop
    bool m_advanceNextFrame = false;
    int m_resizeListener = 0;  // a resized window re-fits the screen as the start did
};

}  // namespace Fernwick::Blocks
