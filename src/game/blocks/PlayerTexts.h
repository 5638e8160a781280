// Words the player reads that the scenes and the hud make up themselves, in one
// place: the continue panel's notes (and the lobby cards' mode names, from the mode table).
#pragma once
#include <array>

#include "game/blocks/rules/Modes.h"

namespace Fernwick::Blocks::Texts {

// The name on a mode's lobby card; empty for no mode.
inline constexpr const char* ModeTitle(int gameIndex) {
    const ModeInfo* mode = FindMode(gameIndex);
    return mode ? mode->title : "";
}

// The continue panel, after an ad that earned nothing.
inline constexpr const char* kRewardNeedsWholeVideo = "The reward needs the whole video";
inline constexpr const char* kNoVideoNow = "No video right now, try again";

}  // namespace Fernwick::Blocks::Texts
