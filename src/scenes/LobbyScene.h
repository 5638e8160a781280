// The "Lobby" scene (build index 0): the engine object with every system, the
// intro overlay, the mode cards with a preview of each look and the mode's best
// score, the settings panel (sound and music switches, more games, support mail)
// and the statistics panel.
#pragma once
#include <string>
#include <vector>

#include "platform/World.h"
#include "scenes/EngineSetup.h"

namespace Fernwick::Blocks::Scenes {

// Names of the lobby's buttons (scene objects), for tests and tools.
inline constexpr const char* kSettingsButton = "settings";
inline constexpr const char* kDailyStreakLine = "daily_streak_line";
inline constexpr const char* kSfxButton = "sfx";
inline constexpr const char* kBgmButton = "bgm";
inline constexpr const char* kMailButton = "mail";
inline constexpr const char* kMoreGamesButton = "more_games";
inline constexpr const char* kCloseSettingsButton = "close_settings";
inline constexpr const char* kLanguageButton = "language";
inline constexpr const char* kAnalyticsButton = "analytics";
inline constexpr const char* kSettingsScreen = "settings";        // the screen's id
inline constexpr const char* kSettingsPanel = "SettingsScreen";  // its object
inline constexpr const char* kStatisticsButton = "statistics";
inline constexpr const char* kStatisticsModeButton = "statistics_mode";
inline constexpr const char* kCloseStatisticsButton = "close_statistics";
inline constexpr const char* kStatisticsScreen = "statistics";        // the screen's id
inline constexpr const char* kStatisticsPanel = "StatisticsScreen";  // its object
inline constexpr const char* kDailyTopButton = "daily_top";
inline constexpr const char* kDailyTopModeButton = "daily_top_mode";
inline constexpr const char* kCloseDailyTopButton = "close_daily_top";
inline constexpr const char* kDailyTopScreen = "daily_top";        // the screen's id
inline constexpr const char* kDailyTopPanel = "DailyTopScreen";    // its object
// How long the intro covers the lobby.
inline constexpr float kIntroSeconds = 1.6f;

// The options apply when the lobby builds the engine (its first entry).
void BuildLobby(Platform::World& world, const SetupOptions& options = {});

}  // namespace Fernwick::Blocks::Scenes
