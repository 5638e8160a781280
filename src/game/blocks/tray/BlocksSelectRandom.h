// The dealer component: owns the dealer model (level window widening every eleven
// placements, draws by level from the tray's pool). The tray model deals through it.
#pragma once
#include "game/blocks/rules/Dealer.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class BlocksSelect;

class BlocksSelectRandom : public Platform::Component<BlocksSelectRandom> {
public:
    // Levels, window and count back to 0; a fresh generator.
    void InitBlockSelectRandom(BlocksSelect& controller, int maxActive);

    void SetHardestLevel(int level) { m_dealer.SetHardestLevel(level); }
    void AddCurrentMax(int additional) { m_dealer.AddCurrentMax(additional); }
    void AddPlacedCount() { m_dealer.AddPlacedCount(); }

    int MinHardest() const { return m_dealer.MinHardest(); }
    int MaxHardest() const { return m_dealer.MaxHardest(); }
    int CurrentMin() const { return m_dealer.CurrentMin(); }
    int CurrentMax() const { return m_dealer.CurrentMax(); }
    int PlacedCount() const { return m_dealer.PlacedCount(); }
    int MaxActiveItem() const { return m_dealer.MaxActiveItem(); }

    Dealer& Model() { return m_dealer; }
    const Dealer& Model() const { return m_dealer; }
    BlocksSelect* Controller() const { return m_controller; }

private:
    BlocksSelect* m_controller = nullptr;
    Dealer m_dealer;
};

}  // namespace Fernwick::Blocks
