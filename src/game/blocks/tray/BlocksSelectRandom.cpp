#include "game/blocks/tray/BlocksSelectRandom.h"

#include "framework/generic/MathExtensions.h"

namespace Fernwick::Blocks {

void BlocksSelectRandom::InitBlockSelectRandom(BlocksSelect& controller, int maxActive) {
    m_controller = &controller;
    Quillon::Random seeds = Quillon::MathExtensions::GetRandom();
    m_dealer.InitBlockSelectRandom(maxActive, (uint64_t(seeds.NextU32()) << 32) | seeds.NextU32());
}

}  // namespace Fernwick::Blocks
