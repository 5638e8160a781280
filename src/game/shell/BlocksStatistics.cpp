/*
 * Shows one mode's figures and steps through the modes. The mode index is the only state that
 * changes: start takes it from the save, NextMode moves it, and both then call Render, which
 * rewrites the whole panel from it. Render uses the index to look into the mode table, so it must
 * be in range before each call.
 */
#include "game/shell/BlocksStatistics.h"

#include <algorithm>
#include <cstdio>

#include "framework/core/QuillonEngine.h"
#include "framework/locale/LocalizationManager.h"
#include "framework/locale/LocaleText.h"
#include "framework/serialization/GamePersisters.h"
#include "game/blocks/BlocksPersister.h"
#include "game/blocks/PlayerTexts.h"
#include "game/blocks/StatisticsPersister.h"
#include "game/blocks/rules/Modes.h"
#include "platform/Graphics.h"

namespace Fernwick::Blocks {

void BlocksStatistics::StartSceneController(Quillon::Core::ISceneStarter& sceneStarter) {
    if (Quillon::Core::QuillonEngine* engine = sceneStarter.Engine()) {
        if (auto* persisters = engine->GetSystem<Quillon::Serialization::GamePersisters>()) {
            m_statistics = persisters->GetPersister<StatisticsPersister>();
            if (auto* blocks = persisters->GetPersister<BlocksPersister>()) m_gameIndex = blocks->GameIndex();
        }
    }
    // An index outside the mode table falls back to the first mode, since Render indexes kModes
    // with it unchecked.
    if (m_gameIndex < 0 || m_gameIndex >= static_cast<int>(kModeCount)) m_gameIndex = 0;
    Render();
}

void BlocksStatistics::NextMode() {
    // The search works on positions in the lobby's order, not on the index itself. The last
    // position wraps: with five entries, position 4 gives 5 % 5 = 0. A mode missing from the order
    // also continues at position 0.
    const auto* at = std::find(kLobbyOrder.begin(), kLobbyOrder.end(), m_gameIndex);
    const size_t next = at == kLobbyOrder.end() ? 0 : static_cast<size_t>(at - kLobbyOrder.begin() + 1) % kLobbyOrder.size();
    m_gameIndex = kLobbyOrder[next];
    Render();
}

// 3725 seconds give h = 1, m = 62 % 60 = 2 and s = 5, so "1:02:05"; 65 give "1:05". A negative
// value counts as zero and reads "0:00".
std::string BlocksStatistics::Duration(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const long long h = seconds / 3600;
    const int m = static_cast<int>(seconds / 60 % 60);
    const int s = static_cast<int>(seconds % 60);
    char buf[32] = {};
    if (h > 0) {
        std::snprintf(buf, sizeof buf, "%lld:%02d:%02d", h, m, s);
    } else {
        std::snprintf(buf, sizeof buf, "%d:%02d", m, s);
    }
    return buf;
}

void BlocksStatistics::Render() {
    const ModeStatistics s = m_statistics ? m_statistics->Of(m_gameIndex) : ModeStatistics{};
    if (m_txtMode) Quillon::Locale::SetLocalizedText(*m_txtMode, Texts::ModeTitleId(m_gameIndex), Texts::ModeTitle(m_gameIndex));
    // The order must match the Row enum, because a value's position here selects its text field
    // below.
    const std::array<std::string, RowCount> values = {
        std::to_string(s.games), std::to_string(s.totalScore), std::to_string(s.MeanScore()), std::to_string(s.best),
        std::to_string(s.lines), std::to_string(s.continues),  Duration(s.longestSeconds)};
    for (size_t i = 0; i < values.size(); ++i)
        if (m_txtValues[i]) m_txtValues[i]->text = values[i];
    if (m_txtLinesLabel) {
        m_txtLinesLabel->m_textId = kModes[static_cast<size_t>(m_gameIndex)].IsBlockMode() ? "stats_lines" : "stats_rows";
        m_txtLinesLabel->Refresh();
    }
}

void BlocksStatistics::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_txtMode, "m_txtMode");
    for (Platform::UiText*& t : m_txtValues) v.Ref(t, "m_txtValues");
    v.Ref(m_txtLinesLabel, "m_txtLinesLabel");
}

}  // namespace Fernwick::Blocks
