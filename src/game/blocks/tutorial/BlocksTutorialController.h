// The scripted first game of a block mode. While the mode's tutorial flag is set
// it fills each step's cells, has the tray deal exactly the step's piece, points
// the hand from the tray to the target and accepts a drop only on the step's
// target cells. One second after a step's placement the next step's cells appear;
// drops are refused until then. After the last step it clears the flag and saves.
//
// A legal drop off the target is refused (the lesson is the lines it completes)
// and says so: m_refusedHint shows for kRefusedHintSeconds.
//
// Scene set-up: m_tutorialHand, the hand's rect (hidden by default); m_refusedHint,
// the hidden hint shown on a refused drop. The scripts'
// hand positions are anchored positions in the hand's parent. The block game
// controller calls InitTutorialController after building the board and before
// the tray, and UpdatTutorialController every frame.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "framework/generic/Random.h"
#include "framework/generic/Timer.h"
#include "framework/tween/CTweens.h"
#include "framework/tween/TweenChainer.h"
#include "game/blocks/IBlocksGameHost.h"
#include "game/blocks/tutorial/BlocksTutorialData.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class BlocksGameController;
class BlocksGrid;
class BlocksPersister;

class BlocksTutorialController : public Platform::Component<BlocksTutorialController>, public IBlocksTutorialHost {
public:
    // Wait between a step's placement and the next step's cells.
    static constexpr float kStepDelay = 1.0f;
    static constexpr const char* kHandTweenId = "hand";
    static constexpr float kRefusedHintSeconds = 2.5f;

    // Scene set-up.
    Platform::UiRect* m_tutorialHand = nullptr;
    Platform::SceneObject* m_refusedHint = nullptr;

    BlocksTutorialController() = default;
    BlocksTutorialController(const BlocksTutorialController&) = delete;  // a copy is its listed set-up
    ~BlocksTutorialController() override;
    void VisitSetup(Platform::SetupVisitor& v) override;

    // Starts step 0 (its cells are filled now) when the mode still needs its tutorial.
    void InitTutorialController(BlocksGameController& controller, BlocksPersister* persister, BlocksGrid& grid);
    // The step timer (the next step's cells when it runs out), then the hand.
    void UpdatTutorialController(float dt);

    // IBlocksTutorialHost
    bool IsNeedTutorial() const override;
    std::vector<BlocksSelectItem*> GetTutorialSelectItems(std::vector<BlocksSelectItem*>& pool) override;
    bool IsValidTutorialGridPlacement(const std::vector<BlocksGridItem*>& formed) override;

    // Fills the current step's cells with random palette pictures.
    void InitTutorialGrid();
    // The step was placed: on to the next, or done.
    void AddIndex();

    // Current step; -1 when no tutorial runs.
    int TutorialIndex() const { return tutorialIndex; }
    bool IsStepTimerRunning() const { return m_timer.has_value(); }
    const Quillon::Tween::CTweenChainer* Chainer() const { return m_chainer.get(); }

private:
    const std::vector<TutorialData>& Script() const;
    const TutorialData* CurrentStep() const;
    void HideHand();
    void ShowRefusedHint(bool shown);

    BlocksGameController* m_gameController = nullptr;
    BlocksPersister* m_persister = nullptr;
    BlocksGrid* m_grid = nullptr;
    std::optional<Quillon::Chrono::Timer> m_timer;
    float m_refusedHintLeft = 0.0f;  // seconds the refused drop's hint still shows
    std::unique_ptr<Quillon::Tween::CTweenChainer> m_chainer;
    std::optional<Quillon::Tween::CTweenMove> m_handTween;
    Quillon::Random m_rand;
    int tutorialIndex = -1;
};

}  // namespace Fernwick::Blocks
