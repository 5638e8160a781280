// The looks of the modes: which art prefix, board shape and effects each scene uses.
// The flower looks have the rotation gauge and break into blooms; the others pop.
#pragma once
#include <array>
#include <span>

#include "platform/Math.h"

namespace Fernwick::Blocks::Scenes {

struct LookInfo {
    const char* scene = "";  // scene name, as in Constants::GameName
    const char* art = "";    // prefix of the look's pictures
    int gameIndex = 0;
    bool hexagon = false;    // triangles on the hexagon, else squares on 8 x 8
    bool rotation = false;   // the rotation gauge
    bool blooms = false;     // cleared cells bloom into flowers (else they pop)
    Platform::Color accent{};  // outline of the numbers on the top bar
};

// In game index order (Constants::GameName).
inline constexpr std::array<LookInfo, 4> kBlockLooks = {{
    {"FlowerBlocks", "flowerblocks", 0, false, true, true, Platform::Color::Rgb(0xB2563C)},
    {"Hexa", "hexa", 1, true, false, false, Platform::Color::Rgb(0x1F5F66)},
    {"Glitter", "glitter", 2, false, false, false, Platform::Color::Rgb(0x2B1B5C)},
    {"FlowerHexa", "flowerhexa", 3, true, true, true, Platform::Color::Rgb(0x3F7A36)},
}};

inline constexpr LookInfo kBricksLook{"BricksFall", "bricksfall", 4, false, false, false, Platform::Color::Rgb(0x8A4B12)};

// The lobby's cards in the order they are shown: squares first, then triangles, the
// falling bricks last.
inline constexpr std::array<LookInfo, 5> kLobbyModes = {kBlockLooks[0], kBlockLooks[2], kBlockLooks[1], kBlockLooks[3],
                                                        kBricksLook};
inline std::span<const LookInfo> LobbyModes() { return kLobbyModes; }

}  // namespace Fernwick::Blocks::Scenes
