// Names and numbers shared by every mode: sound names, the save file, the mode
// scenes (the position in GameName is the mode's game index), screens, line score.
#pragma once
#include <array>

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

    static constexpr std::array<const char*, 5> GameName = {"FlowerBlocks", "Hexa", "Glitter", "FlowerHexa", "BricksFall"};
    static constexpr const char* SceneLobby = "Lobby";

    static constexpr int GridLineScore = 10;

    static constexpr const char* ScreenGameOver = "end";
    static constexpr const char* ScreenGameContinue = "continue";
};

}  // namespace Fernwick::Blocks
