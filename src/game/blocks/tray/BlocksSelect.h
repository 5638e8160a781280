// The piece tray. Works on the game model's tray (pool of three copies per shape
// plus the bomb, the dealt pieces in tray order, rotation and bomb modes) and keeps
// one piece object per model piece; deals into the tray strip, shows a turn's
// result (pieces taken back, a new deal, the pieces that fit nowhere faded, game
// over when no dealt piece fits). One piece is dragged at a time.
//
// Scene set-up: m_initialItemScale, m_maxColRowPerBlock, m_parentPool (hidden),
// m_parentActive (the strip), m_parentBomb, m_templateItem (a piece object with a
// BlocksSelectRectItem or BlocksSelectHexItem), m_dragArea (drawn above the board),
// m_blocker (an alpha group with a graphic over the tray), m_rotator, m_animator,
// m_randomer.
#pragma once
#include <memory>
#include <vector>

#include "game/blocks/rules/Tray.h"
#include "platform/Graphics.h"
#include "platform/SceneObject.h"

namespace Quillon::Core {
class ISceneStarter;
}
namespace Quillon::Audio {
class SfxManager;
}

namespace Fernwick::Blocks {

class BlocksSelectAnimator;
class BlocksSelectItem;
class BlocksSelectRandom;
class BlocksSelectRotator;
class IBlocksGameHost;
class IBlocksTutorialHost;

class BlocksSelect : public Platform::Component<BlocksSelect> {
public:
    static constexpr int m_maxClonedPerItem = TrayModel::m_maxClonedPerItem;

    // Scene set-up.
    float m_initialItemScale = 1.0f;   // a resting piece's cell group scale
    float m_maxColRowPerBlock = 0.0f;  // a piece's box is this many cells wide and high
    Platform::UiRect* m_parentPool = nullptr;
    Platform::UiRect* m_parentActive = nullptr;
    Platform::UiRect* m_parentBomb = nullptr;
    BlocksSelectRotator* m_rotator = nullptr;
    Platform::SceneObject* m_templateItem = nullptr;
    Platform::UiAlphaGroup* m_blocker = nullptr;
    BlocksSelectAnimator* m_animator = nullptr;
    Platform::SceneObject* m_dragArea = nullptr;
    BlocksSelectRandom* m_randomer = nullptr;

    BlocksSelect() = default;
    // A copy takes the set-up; InitSelect builds its own pieces.
    BlocksSelect(const BlocksSelect&) = delete;
    void VisitSetup(Platform::SetupVisitor& v) override;

    // Builds the pool after the board exists, then deals the first pieces.
    void InitSelect(Quillon::Core::ISceneStarter& sceneStarter, IBlocksGameHost& controller, BlocksItemData& itemData);
    // Dealt pieces in tray order, the rotator, the bomb, the deal animation.
    void UpdateSelect(float dt);
    // After a successful drop: shows the board's last turn (the model's tray already
    // took the piece back and dealt).
    void OnPlaced(BlocksSelectItem& item);
    // The board's fit test of dealt piece `id` (the turn asks it of every dealt piece).
    bool FitTest(int id);
    // Continue after game over: rotation marks off, every dealt piece back, a new deal.
    void Reset();
    // The same when the game model has continued already: shows its new deal.
    void ShowContinued() { ShowModel(); }
    // The tray as the model has it after moves played on it directly (a resumed game).
    void ShowResumed();
    void SetBombMode(bool flag);
    // Turns rotation mode on; false when it already was.
    bool OnRotate();
    bool CanRotate() const;
    void OnAddRotate(float inc);
    // A turn fed the gauge: it pulses.
    void ShowGaugeStep();
    // The board's scale changed (a resized window).
    void OnGridRatioChanged(float ratio);
    void OnGaugeFull();
    // The deal animation has ended: the tray takes input again.
    void OnActivateAnimationDone();

    // One drag at a time: false while another piece is dragged.
    bool BeginDrag(BlocksSelectItem& item);
    void EndDrag(BlocksSelectItem& item);
    BlocksSelectItem* DraggedItem() const { return m_dragged; }

    // Plays a sound effect by name (silent without an audio system).
    void PlaySfx(const char* name) const;

    // Dealt pieces in tray order.
    std::vector<BlocksSelectItem*> GetActives() const;
    // Idle pieces in pool order.
    std::vector<BlocksSelectItem*> GetPool();
    BlocksSelectItem* GetBomb() const { return m_bomb; }
    BlocksSelectItem* Item(int id) const;
    const std::vector<BlocksSelectItem*>& Items() const { return m_items; }
    bool IsBombMode() const { return m_model->IsBombMode(); }
    bool IsRotateMode() const { return m_model->IsRotateMode(); }
    TrayModel& Model() { return *m_model; }

private:
    // Shows what the model did: pieces it took back go to the pool, a deal not shown
    // yet is placed in its slots and animated, the bomb and strip parents follow the mode.
    void ShowModel();
    void ShowDeal();
    void ShowFits();
    bool TutorialDeal(std::vector<int>& deal);
    bool IsDealt(int id) const;

    Quillon::Audio::SfxManager* m_sfxManager = nullptr;
    IBlocksGameHost* m_controller = nullptr;
    IBlocksTutorialHost* m_tutorialController = nullptr;
    // The game model's tray from InitSelect on; an idle one of its own before.
    TrayModel m_idleModel;
    TrayModel* m_model = &m_idleModel;
    int m_shownDeals = 0;  // the model's deal count when the tray last showed a deal
    std::vector<BlocksSelectItem*> m_items;  // by model piece id
    BlocksSelectItem* m_bomb = nullptr;
    BlocksSelectItem* m_dragged = nullptr;
};

}  // namespace Fernwick::Blocks
