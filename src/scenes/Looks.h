// The looks of the modes: which art prefix and effects each scene uses. A look refers
// to its mode in the rules' mode table by game index; board kind, scene name and the
// rotation gauge come from there. The flower looks break into blooms; the others pop.
#pragma once
#include <array>
#include <span>

#include "game/blocks/rules/Modes.h"
#include "platform/Math.h"

namespace Fernwick::Blocks::Scenes {

struct LookInfo {
    int gameIndex = 0;       // the mode in kModes
    const char* art = "";    // prefix of the look's pictures
    bool blooms = false;     // cleared cells bloom into flowers (else they pop)
    Platform::Color accent{};  // outline of the numbers on the top bar

    constexpr const ModeInfo& Mode() const { return kModes[static_cast<size_t>(gameIndex)]; }
    constexpr const char* Scene() const { return Mode().name.data(); }
    constexpr bool Hexagon() const { return Mode().board == BoardKind::Hexagon; }  // else squares on 8 x 8
    constexpr bool Rotation() const { return Mode().haveRotateFeature; }            // the rotation gauge
};

// One look per mode, in game index order.
inline constexpr std::array<LookInfo, kModeCount> kLooks = {{
    {0, "flowerblocks", true, Platform::Color::Rgb(0xB2563C)},
    {1, "hexa", false, Platform::Color::Rgb(0x1F5F66)},
    {2, "glitter", false, Platform::Color::Rgb(0x2B1B5C)},
    {3, "flowerhexa", true, Platform::Color::Rgb(0x3F7A36)},
    {4, "bricksfall", false, Platform::Color::Rgb(0x8A4B12)},
}};
static_assert([] {
    for (size_t i = 0; i < kLooks.size(); ++i)
        if (kLooks[i].gameIndex != static_cast<int>(i)) return false;
    return true;
}(), "one look per mode, in game index order");

// The looks of the block modes (built by BuildBlockScene), in game index order.
inline constexpr std::array<LookInfo, kBlockModeCount> kBlockLooks = [] {
    std::array<LookInfo, kBlockModeCount> looks{};
    for (size_t i = 0; i < kBlockModes.size(); ++i) looks[i] = kLooks[static_cast<size_t>(kBlockModes[i].gameIndex)];
    return looks;
}();

// The lobby's cards in the order they are shown (kLobbyOrder).
inline constexpr std::array<LookInfo, kModeCount> kLobbyModes = [] {
    std::array<LookInfo, kModeCount> looks{};
    for (size_t i = 0; i < kLobbyOrder.size(); ++i) looks[i] = kLooks[static_cast<size_t>(kLobbyOrder[i])];
    return looks;
}();
inline std::span<const LookInfo> LobbyModes() { return kLobbyModes; }

}  // namespace Fernwick::Blocks::Scenes
