// Rules set-up of each block mode: board shape, catalogue, rotation gauge.
// The scenes and the simulator read the same table.
#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "game/blocks/rules/Pieces.h"

namespace Fernwick::Blocks {

// Scene of each mode; the position is the game index.
inline constexpr std::array<std::string_view, 5> GameName = {"FlowerBlocks", "Hexa", "Glitter", "FlowerHexa", "BricksFall"};

enum class BoardKind { Square, Hexagon };

struct BlockModeRules {
    int gameIndex = 0;
    std::string_view name;
    BoardKind board = BoardKind::Square;
    bool haveRotateFeature = false;
};

inline constexpr std::array<BlockModeRules, 4> kBlockModes = {{
    {0, GameName[0], BoardKind::Square, true},
    {1, GameName[1], BoardKind::Hexagon, false},
    {2, GameName[2], BoardKind::Square, false},
    {3, GameName[3], BoardKind::Hexagon, true},
}};

// The block mode of that name or game index; null for any other (BricksFall included).
constexpr const BlockModeRules* FindBlockMode(std::string_view name) {
    for (const BlockModeRules& m : kBlockModes)
        if (m.name == name) return &m;
    return nullptr;
}
constexpr const BlockModeRules* FindBlockMode(int gameIndex) {
    for (const BlockModeRules& m : kBlockModes)
        if (m.gameIndex == gameIndex) return &m;
    return nullptr;
}

// A new, not yet filled catalogue for the board kind (call InitData).
inline std::unique_ptr<BlocksItemData> MakeCatalogue(BoardKind board) {
    if (board == BoardKind::Hexagon) return std::make_unique<BlocksHexaItemData>();
    return std::make_unique<BlocksFlowersItemData>();
}

}  // namespace Fernwick::Blocks
