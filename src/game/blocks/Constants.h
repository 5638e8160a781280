// Names and numbers shared by every mode: sound names, the save file, the mode
// scenes (from the mode table, rules/Modes.h), screens, line score.
//
// Naming: the project's constants (constexpr anywhere; const at namespace, class or
// function-static scope) are kCamelCase. The names in this struct, and the few m_ and
// plain-named constants elsewhere (m_delayEnd, GridLineScore, ...), are the design's
// own names and keep their spelling.
#pragma once
#include <array>

#include "game/blocks/rules/Modes.h"

namespace Fernwick::Blocks {

struct Constants {
    // Sound-effect clip names.
    static constexpr const char* SfxButton = "button";
    static constexpr const char* SfxDrop = "drop";
    static constexpr const char* SfxSparkle = "sparkle";
    static constexpr const char* SfxVictory = "victory";
    static constexpr const char* SfxScoring = "scoring";
    static constexpr const char* SfxEndScore = "end_score";
    static constexpr const char* SfxNewHighScore = "big_win";
    static constexpr const char* SfxObtainCrown = "rotate_upgrade";
    static constexpr const char* SfxButtonRotate = "button_rotate";
    static constexpr const char* SfxBlockRotate = "block_rotate";
    static constexpr const char* SfxLineComplete = "line_complete";
    static constexpr const char* SfxSnapBack = "snap_back";
    static constexpr const char* SfxGaugeRotateFull = "gauge_rotate";
    static constexpr const char* SfxGameOver = "game_over";

    static constexpr const char* SavedFileName = "blocksdata.txt";

    // Scene of each mode, by game index (the mode table's names).
    static constexpr std::array<const char*, kModeCount> GameName = [] {
        std::array<const char*, kModeCount> names{};
        for (size_t i = 0; i < kModes.size(); ++i) names[i] = kModes[i].name.data();
        return names;
    }();
    static constexpr const char* SceneLobby = "Lobby";

    static constexpr int GridLineScore = 10;

    static constexpr const char* ScreenGameOver = "end";
    static constexpr const char* ScreenGameContinue = "continue";
};

}  // namespace Fernwick::Blocks
