/*
 * Shows the tray model's pieces as scene objects and keeps the two in step. One object is built
 * per piece id, and from then on the model decides what is dealt, pooled or playable. After a
 * model change the scene catches up by comparing: pieces no longer dealt are retired, and a
 * changed deal count makes the new deal be laid out behind an input blocker. InitSelect has to run
 * first, since the other methods use the model and the id-indexed item list it sets up.
 */
#include "game/blocks/tray/BlocksSelect.h"

#include <algorithm>

#include "framework/audio/AudioSystem.h"
#include "framework/audio/SfxManager.h"
#include "framework/core/ISceneController.h"
#include "framework/core/QuillonEngine.h"
#include "framework/generic/MathExtensions.h"
#include "game/blocks/Constants.h"
#include "game/blocks/IBlocksGameHost.h"
#include "game/blocks/effects/BlocksSelectAnimator.h"
#include "game/blocks/tray/BlocksSelectItem.h"
#include "game/blocks/tray/BlocksSelectRandom.h"
#include "game/blocks/tray/BlocksSelectRotator.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace Fernwick::Blocks {

using Platform::Vector2;

void BlocksSelect::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_parentPool, "m_parentPool");
    v.Ref(m_parentActive, "m_parentActive");
    v.Ref(m_parentBomb, "m_parentBomb");
    v.Ref(m_rotator, "m_rotator");
    v.Ref(m_templateItem, "m_templateItem", true);
    v.Ref(m_blocker, "m_blocker");
    v.Ref(m_animator, "m_animator");
    v.Ref(m_dragArea, "m_dragArea");
    v.Ref(m_randomer, "m_randomer", true);
    v.Value(m_initialItemScale, "m_initialItemScale");
    v.Value(m_maxColRowPerBlock, "m_maxColRowPerBlock");
}

// The order matters: the dealer is set up before the model, which keeps its address and sets
// levels on it at once. The items must exist before the first deal, which is the last step.
void BlocksSelect::InitSelect(Quillon::Core::ISceneStarter& sceneStarter, IBlocksGameHost& controller,
                              BlocksItemData& itemData) {
    if (Quillon::Core::QuillonEngine* engine = sceneStarter.Engine())
        if (auto* audio = engine->GetSystem<Quillon::Audio::AudioSystem>())
            m_sfxManager = audio->GetManager<Quillon::Audio::SfxManager>();
    m_controller = &controller;
    BlocksGame& game = controller.Game();
    m_model = &game.Tray();
    if (m_rotator) m_rotator->InitRotator(*this, game.Gauge());
    if (m_animator) m_animator->InitBlocksSelectAnimator(*this);
    if (!m_randomer) {
        Platform::Log::Error("tray : no dealer set; using one of its own");
        m_randomer = Object()->AddComponent<BlocksSelectRandom>();
    }
    // The game's deal seeds the dealer and the tray as the rules' game model does, so
    // the scene deals what the simulator (or a replay) deals for that seed.
    const std::optional<uint64_t> deal = controller.DealSeed();
    m_randomer->InitBlockSelectRandom(*this, game.DealerModel(), TrayModel::kPiecesPerDeal,
                                      deal ? std::optional<uint64_t>(Quillon::Random::Mix(*deal, 1)) : std::nullopt);
    m_tutorialController = controller.GetTutorialController();

    Quillon::Random seeds = Quillon::MathExtensions::GetRandom();
    // Without a deal seed, two 32-bit draws form the upper and lower halves of one 64-bit seed:
    // halves 1 and 2 give 0x0000000100000002. The dealer mixes with 1 and the tray with 2, so one
    // deal seed feeds two separate streams.
    const uint64_t seed = deal ? Quillon::Random::Mix(*deal, 2) : (uint64_t(seeds.NextU32()) << 32) | seeds.NextU32();
    m_model->InitSelect(itemData, m_randomer->Model(), seed);
    // Must be in place before the first deal below, or the dealer would draw the tutorial's
    // opening pieces. The lambda holds `this`, so the model must not deal once this component is
    // gone.
    m_model->SetDealSource([this](std::vector<int>& deal) { return TutorialDeal(deal); });
    // The model's count runs on from game to game, so the present value is noted here; the first
    // deal then differs from it and gets shown.
    m_shownDeals = m_model->DealCount();

    m_items.clear();
    m_bomb = nullptr;
    // Leaving here means nothing is dealt: the model's active list stays empty, so loops over it
    // never index the empty item list.
    if (!m_templateItem || !m_templateItem->GetComponent<BlocksSelectItem>()) {
        Platform::Log::Error("tray : the piece template has no BlocksSelectItem; no pieces");
        return;
    }
    const Vector2 boxSize = controller.GetBlockPieceSize() * m_maxColRowPerBlock;
    m_items.reserve(static_cast<size_t>(m_model->PieceCount()));
    for (int id = 0; id < m_model->PieceCount(); ++id) {
        const bool bomb = m_model->IsBomb(id);
        Platform::UiRect* parent = bomb ? m_parentBomb : m_parentPool;
        Platform::SceneObject* obj = GetWorld().Instantiate(*m_templateItem, parent ? parent->Owner() : nullptr);
        BlocksSelectItem* item = obj->GetComponent<BlocksSelectItem>();
        if (!bomb) obj->Rect().SetSize(boxSize);
        item->InitSelectItem(sceneStarter, controller, *this, id, m_dragArea);
        if (bomb) {
            item->SetParent(m_parentBomb ? m_parentBomb->Owner() : nullptr);
            m_bomb = item;
        } else {
            item->Retire(m_parentPool);
        }
        // Pushed in id order, bomb included, so an item's index is its piece id; the lookups by id
        // rely on this.
        m_items.push_back(item);
    }
    // Every piece may stand in the tray, be dragged or wait in the pool at once.
    const size_t pieces = m_items.size();
    for (Platform::UiRect* place : {m_parentActive, m_parentPool, m_parentBomb})
        if (place && place->Owner()) place->Owner()->ReserveChildren(pieces);
    if (m_dragArea) m_dragArea->ReserveChildren(pieces);
    // Leaving bomb mode is what makes the model deal, so this starts the game's first deal.
    SetBombMode(false);
}

// The bomb is never among the dealt pieces, so it is updated separately, and only once per frame.
void BlocksSelect::UpdateSelect(float dt) {
    for (int id : m_model->Actives()) m_items[static_cast<size_t>(id)]->UpdateSelectItem(dt);
    if (m_rotator) m_rotator->UpdateRotator(dt);
    if (m_bomb) m_bomb->UpdateSelectItem(dt);
    if (m_animator) m_animator->UpdateSelectAnimator(dt);
}

bool BlocksSelect::IsDealt(int id) const {
    for (int a : m_model->Actives())
        if (a == id) return true;
    return false;
}

// Retiring comes before the layout. A piece that was placed and dealt again in the same turn
// counts as dealt, so it is skipped here and set up afresh by ShowDeal. The bomb is left to its
// callers.
void BlocksSelect::ShowModel() {
    for (BlocksSelectItem* item : m_items) {
        if (item == m_bomb || !item->Object()->ActiveSelf() || IsDealt(item->Id())) continue;
        item->Retire(m_parentPool);
    }
    const bool bombMode = m_model->IsBombMode();
    if (m_parentBomb) m_parentBomb->Owner()->SetActive(bombMode);
    if (m_parentActive) m_parentActive->Owner()->SetActive(!bombMode);
    if (m_model->DealCount() != m_shownDeals) {
        m_shownDeals = m_model->DealCount();
        ShowDeal();
    }
}

void BlocksSelect::ShowResumed() {
    // Deal counts start at 0 and only grow, so -1 never matches.
    m_shownDeals = -1;  // the deal is laid out again, whatever was shown
    ShowModel();
}

// Blocks input until OnActivateAnimationDone; with no animator that is called straight away.
void BlocksSelect::ShowDeal() {
    if (m_animator) m_animator->Reset();
    if (m_blocker) {
        m_blocker->blocksPointer = true;
        m_blocker->interactable = true;
    }
    const std::vector<int>& actives = m_model->Actives();
    // Each piece at its place in the deal; a deal shown part-played (a resumed game)
    // keeps the places of a whole one.
    int places = static_cast<int>(actives.size());
    for (int id : actives) places = std::max(places, m_model->PieceAt(id).slot + 1);
    const float n = static_cast<float>(places);
    const float width = m_parentActive ? m_parentActive->Size().x : 0.0f;
    for (size_t i = 0; i < actives.size(); ++i) {
        BlocksSelectItem* item = m_items[static_cast<size_t>(actives[i])];
        const float at = static_cast<float>(places == static_cast<int>(actives.size()) ? static_cast<int>(i)
                                                                                       : m_model->PieceAt(actives[i]).slot);
        // Centres each piece in its share of the width. With width 300 and three places, x is
        // -100, 0 and 100; if the piece of slot 0 is gone, slots 1 and 2 still give three places
        // and stay at 0 and 100. An empty deal skips the loop, so n = 0 never divides.
        item->Activate(m_parentActive, {-width * 0.5f + width / n * (at + 0.5f), 0.0f});
        if (m_animator) m_animator->AddBlock(*item);
    }
    if (m_animator) {
        m_animator->StartAnim();
    } else {
        OnActivateAnimationDone();
    }
}

void BlocksSelect::ShowFits() {
    for (int id : m_model->Actives()) {
        BlocksSelectItem* item = m_items[static_cast<size_t>(id)];
        item->SetCanPlaceOnGrid(m_model->PieceAt(id).canPlace);
    }
}

// Called by the model in the middle of a deal. False lets the dealer draw; true makes the model
// use just these ids, even if the list is empty.
bool BlocksSelect::TutorialDeal(std::vector<int>& deal) {
    if (!m_tutorialController || !m_tutorialController->IsNeedTutorial()) return false;
    std::vector<BlocksSelectItem*> pool;
    for (int id : m_model->Pool()) pool.push_back(m_items[static_cast<size_t>(id)]);
    for (BlocksSelectItem* item : m_tutorialController->GetTutorialSelectItems(pool))
        if (item) deal.push_back(item->Id());
    return true;
}

bool BlocksSelect::FitTest(int id) { return m_controller->CanPlaceOnGrid(*m_items[static_cast<size_t>(id)]); }

// The model has already taken the turn, so this only catches up. ShowModel passes over the bomb,
// which is why it goes back to its parent here. Game over is announced last, once the new deal and
// its fits are showing.
void BlocksSelect::OnPlaced(BlocksSelectItem& item) {
    const bool over = m_controller->Game().LastTurn().gameOver;
    if (&item == m_bomb) item.SetParent(m_parentBomb ? m_parentBomb->Owner() : nullptr);
    ShowModel();
    ShowFits();
    if (over) m_controller->SetGameover();
}

void BlocksSelect::Reset() {
    m_model->Reset();
    ShowModel();
}

// Passing false deals even when bomb mode was already off, so the tray must be empty then. Passing
// true deals nothing, so the deal count stays put and the bomb has to be activated by hand.
void BlocksSelect::SetBombMode(bool flag) {
    m_model->SetBombMode(flag);
    if (flag && m_bomb) m_bomb->Activate(m_parentBomb, {0.0f, 0.0f});
    ShowModel();
}

bool BlocksSelect::OnRotate() {
    if (!m_model->OnRotate()) return false;
    PlaySfx(Constants::SfxButtonRotate);
    return true;
}

bool BlocksSelect::CanRotate() const { return m_rotator && m_rotator->CanRotate(); }

void BlocksSelect::OnGridRatioChanged(float ratio) {
    // Resting pieces read the scale when their drag starts.
    if (m_dragged) m_dragged->OnGridRatioChanged(ratio);
}

void BlocksSelect::OnAddRotate(float inc) {
    if (m_rotator) m_rotator->AddGauge(inc);
}

void BlocksSelect::ShowGaugeStep() {
    if (m_rotator) m_rotator->ShowGaugeStep();
}

void BlocksSelect::OnGaugeFull() { PlaySfx(Constants::SfxGaugeRotateFull); }

void BlocksSelect::OnActivateAnimationDone() {
    if (!m_blocker) return;
    m_blocker->blocksPointer = false;
    m_blocker->interactable = false;
}

// One piece at a time holds the drag; the holder may ask again and still gets true.
bool BlocksSelect::BeginDrag(BlocksSelectItem& item) {
    if (m_dragged && m_dragged != &item) return false;
    m_dragged = &item;
    return true;
}

void BlocksSelect::EndDrag(BlocksSelectItem& item) {
    if (m_dragged == &item) m_dragged = nullptr;
}

void BlocksSelect::PlaySfx(const char* name) const {
    if (m_sfxManager) m_sfxManager->PlaySound(name, 1, 0.0f, false);
}

// In tray order; empty in bomb mode, as the bomb is not a dealt piece.
std::vector<BlocksSelectItem*> BlocksSelect::GetActives() const {
    std::vector<BlocksSelectItem*> out;
    for (int id : m_model->Actives()) out.push_back(m_items[static_cast<size_t>(id)]);
    return out;
}

// Each call reshuffles with the tray's own random stream, so two calls in a row may differ in
// order.
std::vector<BlocksSelectItem*> BlocksSelect::GetPool() {
    std::vector<BlocksSelectItem*> out;
    for (int id : m_model->Pool()) out.push_back(m_items[static_cast<size_t>(id)]);
    return out;
}

BlocksSelectItem* BlocksSelect::Item(int id) const {
    return id >= 0 && id < static_cast<int>(m_items.size()) ? m_items[static_cast<size_t>(id)] : nullptr;
}

}  // namespace Fernwick::Blocks
