// Words the player reads that the scenes and the hud make up themselves, in one
// place: the continue panel's notes and the mode names (from the mode table), each
// with the id of its text in the locale tables.
#pragma once
#include <array>
#include <string>

#include "game/blocks/rules/Modes.h"

namespace Fernwick::Blocks::Texts {

// The name on a mode's lobby card; empty for no mode.
inline constexpr const char* ModeTitle(int gameIndex) {
    const ModeInfo* mode = FindMode(gameIndex);
    return mode ? mode->title : "";
}

// The locale table's id of a mode's name ("mode_FlowerBlocks"); the title above is
// its English text.
inline std::string ModeTitleId(int gameIndex) {
    const ModeInfo* mode = FindMode(gameIndex);
    return mode ? "mode_" + std::string(mode->name) : std::string();
}

// The continue panel, after an ad that earned nothing: a table id and its English text.
struct Note {
    const char* id;
    const char* english;
};
inline constexpr Note kRewardNeedsWholeVideo{"ad_note_whole", "The reward needs the whole video"};
inline constexpr Note kNoVideoNow{"ad_note_none", "No video right now, try again"};

}  // namespace Fernwick::Blocks::Texts
