// The modes of the game, one table: game index, scene name, the name on its card, board
// kind (or the bricks well) and the rotation gauge. Everything else about a mode (its
// look, its lobby card and what the card does, its tutorial, its scene and music, the
// simulator's modes, the state dump's names, the tests that run every mode) is derived
// from this table or checked against it at compile time; src/game/blocks/SETUP.md lists
// the steps of a new mode.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "game/blocks/rules/Pieces.h"

namespace Fernwick::Blocks {

// Square: 8 x 8 squares; Hexagon: the hexagon of 96 triangles; Bricks: the falling well.
enum class BoardKind { Square, Hexagon, Bricks };

struct ModeInfo {
    int gameIndex = 0;
    std::string_view name;  // the scene's name; a literal, so name.data() ends in a NUL
    const char* title = "";  // the name the player reads on the mode's lobby card
    BoardKind board = BoardKind::Square;
    bool haveRotateFeature = false;

    constexpr bool IsBlockMode() const { return board != BoardKind::Bricks; }
};

// The position is the game index.
inline constexpr auto kModes = std::to_array<ModeInfo>({
    {0, "FlowerBlocks", "Flower Blocks", BoardKind::Square, true},
    {1, "Hexa", "Hexa", BoardKind::Hexagon, false},
    {2, "Glitter", "Glitter", BoardKind::Square, false},
    {3, "FlowerHexa", "Flower Hexa", BoardKind::Hexagon, true},
    {4, "BricksFall", "Bricks Fall", BoardKind::Bricks, false},
});
inline constexpr size_t kModeCount = kModes.size();

static_assert([] {
    for (size_t i = 0; i < kModes.size(); ++i)
        if (kModes[i].gameIndex != static_cast<int>(i)) return false;
    return true;
}(), "a mode's game index is its position in kModes");
static_assert([] {
    for (size_t i = 0; i < kModes.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (kModes[i].name == kModes[j].name) return false;
    return true;
}(), "every mode has a scene of its own");

// Scene name of each mode, by game index.
inline constexpr std::array<std::string_view, kModeCount> GameName = [] {
    std::array<std::string_view, kModeCount> names{};
    for (size_t i = 0; i < kModes.size(); ++i) names[i] = kModes[i].name;
    return names;
}();

// The drag-three-pieces modes (every mode but the bricks), in game index order.
using BlockModeRules = ModeInfo;
inline constexpr size_t kBlockModeCount =
    static_cast<size_t>(std::count_if(kModes.begin(), kModes.end(), [](const ModeInfo& m) { return m.IsBlockMode(); }));
inline constexpr std::array<ModeInfo, kBlockModeCount> kBlockModes = [] {
    std::array<ModeInfo, kBlockModeCount> modes{};
    size_t n = 0;
    for (const ModeInfo& m : kModes)
        if (m.IsBlockMode()) modes[n++] = m;
    return modes;
}();

// The lobby's order of the modes: squares first, then triangles, the falling bricks
// last; the game index orders modes of one kind.
inline constexpr std::array<int, kModeCount> kLobbyOrder = [] {
    std::array<int, kModeCount> order{};
    size_t n = 0;
    for (BoardKind kind : {BoardKind::Square, BoardKind::Hexagon, BoardKind::Bricks})
        for (const ModeInfo& m : kModes)
            if (m.board == kind) order[n++] = m.gameIndex;
    return order;
}();

// The mode of that name or game index; null for any other.
constexpr const ModeInfo* FindMode(std::string_view name) {
    for (const ModeInfo& m : kModes)
        if (m.name == name) return &m;
    return nullptr;
}
constexpr const ModeInfo* FindMode(int gameIndex) {
    if (gameIndex < 0 || gameIndex >= static_cast<int>(kModeCount)) return nullptr;
    return &kModes[static_cast<size_t>(gameIndex)];
}

// The block mode of that name or game index; null for any other (BricksFall included).
constexpr const ModeInfo* FindBlockMode(std::string_view name) {
    for (const ModeInfo& m : kBlockModes)
        if (m.name == name) return &m;
    return nullptr;
}
constexpr const ModeInfo* FindBlockMode(int gameIndex) {
    for (const ModeInfo& m : kBlockModes)
        if (m.gameIndex == gameIndex) return &m;
    return nullptr;
}

// A new, not yet filled catalogue for a block board kind (call InitData).
inline std::unique_ptr<BlocksItemData> MakeCatalogue(BoardKind board) {
    if (board == BoardKind::Hexagon) return std::make_unique<BlocksHexaItemData>();
    return std::make_unique<BlocksFlowersItemData>();
}

}  // namespace Fernwick::Blocks
