// Words the player reads that the scenes and the hud make up themselves, in one
// place: the lobby cards' mode names and the continue panel's notes.
#pragma once
#include <array>

#include "game/blocks/rules/Modes.h"

namespace Fernwick::Blocks::Texts {

// The name on each mode's lobby card, in game index order.
inline constexpr std::array<const char*, kModeCount> kModeTitles = {"Flower Blocks", "Hexa", "Glitter", "Flower Hexa",
                                                                    "Bricks Fall"};
inline constexpr const char* ModeTitle(int gameIndex) {
    return gameIndex >= 0 && gameIndex < static_cast<int>(kModeTitles.size()) ? kModeTitles[static_cast<size_t>(gameIndex)] : "";
}

// The continue panel, after an ad that earned nothing.
inline constexpr const char* kRewardNeedsWholeVideo = "The reward needs the whole video";
inline constexpr const char* kNoVideoNow = "No video right now, try again";

}  // namespace Fernwick::Blocks::Texts
