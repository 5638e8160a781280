// The game controller of "BricksFall": owns the rules model of the game (the well,
// the bricks, the spawner, the turn), builds the well, the bricks, the movers and
// the tutorial when the scene starts, and plays each phase of a turn: the slide,
// the falls (0.2 s), a break (0.2 s, then points; the bricks above fall once the
// row's pop is over), the empty well's drop (0.5 s), the game over with its
// grey-out and the continue that breaks rows 5 to 8. The model keeps the score; the
// shared GameController shows and saves it and owns the best, the HUD, the continue
// and end screens.
//
// The turn flows one way: each frame the views (movers, well, effects, HUD,
// tutorial) play what they were handed, then the controller takes the finger's
// release or sees that the phase's views are done or its delay is over, runs the
// model's next step and hands its result to the views. What a step starts plays
// from the next frame on; no view calls back into the controller.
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
#include "game/bricks/BricksFallMovers.h"
#include "game/bricks/rules/BrickForms.h"
#include "game/bricks/rules/BricksGame.h"

namespace Fernwick::Blocks {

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
    BricksFallBrick* GetBrick(int indexBrick) const;

    // A press on a brick (from its pointer trigger): starts its slide when the model allows it.
    void OnBrickPressed(int index, Platform::Vector2 tapPosition);
    // Enters the game over: input blocked, the bricks grey, then the HUD's game over.
    void SetGameover();
    void OnDestroy() override;

protected:
    void InitScene(Quillon::Core::ISceneStarter& sceneStarter) override;
    void WarmUpPictures(Platform::AssetStore& assets) override;
    void UpdateScene(float dt) override;
    void ResetScene() override;
    bool ResumeScene(const KeptGame& kept) override;
    void KeepState(KeptGame&) const override {}
    bool TutorialRuns() const override { return m_game.NeedTutorial(); }
    IGameModel* Model() override { return &m_game; }
    const IGameModel* Model() const override { return &m_game; }

private:
    // The release of this frame, or the phase whose views are done: the model's next step.
    void StepTurn(float dt);
    void OnSwipeReleased(const SlideRelease& release);
    // Goes on with the model and plays what the new phase needs.
    void Advance();
    void OnPhase();
    void TakePoints();
    void SyncBricks();

    BricksFallItemData m_itemData;
    BricksFallGame m_game;
    std::vector<Platform::SpritePtr> m_cellSprites;  // the single-cell picture of each colour
    int m_rowsCounted = 0;      // rows of m_game already given to the statistics
    float m_wait = 0.0f;        // seconds left of a break's delay or the self-acting drop's
    bool m_greying = false;     // the game over's grey-out is on show
    int m_resizeListener = 0;   // a resized window re-fits the screen as the start did
};

}  // namespace Fernwick::Blocks
