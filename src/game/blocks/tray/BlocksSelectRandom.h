// The dealer component: works on the game model's dealer (level window widening
// every eleven placements, draws by level from the tray's pool). The tray model
// deals through it.
#pragma once
#include <cstdint>
#include <optional>

#include "game/blocks/rules/Dealer.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class BlocksSelect;

class BlocksSelectRandom : public Platform::Component<BlocksSelectRandom> {
public:
    BlocksSelectRandom() = default;
    // A copy takes no dealer: InitBlockSelectRandom hands it the game's.
    BlocksSelectRandom(const BlocksSelectRandom&) = delete;

    // The game's dealer: levels, window and count back to 0; a fresh generator.
    // `seed` set: the dealer draws from it (a daily deal), else from a fresh one.
    void InitBlockSelectRandom(BlocksSelect& controller, Dealer& dealer, int maxActive,
                               std::optional<uint64_t> seed = std::nullopt);

    void SetHardestLevel(int level) { m_dealer->SetHardestLevel(level); }
    void AddCurrentMax(int additional) { m_dealer->AddCurrentMax(additional); }
    void AddPlacedCount() { m_dealer->AddPlacedCount(); }

    int CurrentMax() const { return m_dealer->CurrentMax(); }
    int PlacedCount() const { return m_dealer->PlacedCount(); }

    Dealer& Model() { return *m_dealer; }

private:
    BlocksSelect* m_controller = nullptr;
    Dealer m_idleDealer;  // until InitBlockSelectRandom
    Dealer* m_dealer = &m_idleDealer;
};

}  // namespace Fernwick::Blocks
