/*
 * Binds the tray's dealing component to the game's dealer and starts that dealer from the given
 * seed or from a freshly drawn one.
 */
#include "game/blocks/tray/BlocksSelectRandom.h"

#include "framework/generic/MathExtensions.h"

namespace Fernwick::Blocks {

void BlocksSelectRandom::InitBlockSelectRandom(BlocksSelect& controller, Dealer& dealer, int maxActive,
                                               std::optional<uint64_t> seed) {
    m_controller = &controller;
    m_dealer = &dealer;
    Quillon::Random seeds = Quillon::MathExtensions::GetRandom();
    // The widening cast must come before the shift, as shifting a 32-bit value by 32 is undefined.
    m_dealer->InitBlockSelectRandom(maxActive, seed ? *seed : (uint64_t(seeds.NextU32()) << 32) | seeds.NextU32());
}

}  // namespace Fernwick::Blocks
