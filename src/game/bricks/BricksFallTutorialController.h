// The scripted first game of BricksFall, as the player sees it: the hand that
// slides from the step's brick to its target column, again and again, until the
// step is done; a second's pause after each accepted step. The script itself (the
// ground, the candidates, which brick may move where) is the rules model's
// (BricksFallTutorialData); this reads whether it is still pending from the
// persister and clears the flag when the last step is done (saved with the game).
//
// Scene set-up: m_tutorialHand (the hand, inactive; its parent's coordinates are
// the script's hand positions).
#pragma once
#include <memory>

#include "framework/tween/CTween.h"
#include "game/bricks/rules/BricksTutorialData.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class BlocksPersister;
class BricksFallGameController;
class BricksFallGrid;

class BricksFallTutorialController : public Platform::Component<BricksFallTutorialController> {
public:
    // Scene set-up.
    Platform::UiRect* m_tutorialHand = nullptr;

    BricksFallTutorialController() = default;
    BricksFallTutorialController(const BricksFallTutorialController&) = delete;  // a copy is its listed set-up
    ~BricksFallTutorialController() override;
    void VisitSetup(Platform::SetupVisitor& v) override;

    void InitTutorialController(BricksFallGameController* controller, BlocksPersister* persister, BricksFallGrid* grid);
    void UpdatTutorialController(float dt);
    bool IsNeedTutorial() const;
    // The player's turn began: the step's hand plays (again); no step hides it.
    void OnPlayerTurn(const BricksTutorialSpawnData* step, int index);
    // A step was accepted; `finished` after the last one.
    void OnStepDone(bool finished);
    void HideHand();

    bool HandShown() const;

private:
    void PlayHand(const BricksTutorialSpawnData& step);

    BricksFallGameController* m_gameController = nullptr;
    BlocksPersister* m_persister = nullptr;
    BricksFallGrid* m_grid = nullptr;
    std::unique_ptr<Quillon::Tween::CTween<Quillon::Tween::TweenMoveData>> m_hand;
    float m_timer = 0.0f;
    int m_shownStep = -1;
};

}  // namespace Fernwick::Blocks
