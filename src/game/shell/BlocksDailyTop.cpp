/*
 * Shows today's best scores for one mode at a time and steps through the modes in lobby order. The
 * score source comes from an engine system and may be absent, in which case the rows stay empty.
 * Opening or switching mode requests a list and draws what is there; the per-frame update redraws
 * once a different list turns up.
 */
#include "game/shell/BlocksDailyTop.h"

#include <ctime>

#include "framework/core/QuillonEngine.h"
#include "framework/locale/LocalizationManager.h"
#include "game/blocks/PlayerTexts.h"
#include "game/blocks/rules/Daily.h"
#include "game/blocks/rules/Modes.h"
#include "game/shell/DailyScoresSystem.h"
#include "platform/Graphics.h"

namespace Fernwick::Blocks {

namespace {

// Read afresh on each call, so lookups follow the date when the day changes while the scene runs.
DailyDate Today() { return DailyDateOfUnixTime(int64_t(std::time(nullptr))); }

}  // namespace

void BlocksDailyTop::InitSceneController(Quillon::Core::ISceneStarter& sceneStarter) {
    if (Quillon::Core::QuillonEngine* engine = sceneStarter.Engine())
        if (auto* system = engine->GetSystem<DailyScoresSystem>()) m_scores = system->Scores();
}

void BlocksDailyTop::StartSceneController(Quillon::Core::ISceneStarter&) {
    if (m_openButton) m_openButton->SetActive(m_scores && m_scores->Enabled());
    Render();
}

void BlocksDailyTop::Open() {
    if (m_scores) m_scores->RequestTop(Today(), kLobbyOrder[size_t(m_lobbyPosition)]);
    Render();
}

void BlocksDailyTop::NextMode() {
    m_lobbyPosition = (m_lobbyPosition + 1) % int(kLobbyOrder.size());
    Open();
}

void BlocksDailyTop::UpdateSceneController(float) {
    if (!m_scores) return;
    const void* top = m_scores->Top(Today(), kLobbyOrder[size_t(m_lobbyPosition)]);
    // m_shown is only compared, not read through, so it does not matter whether the old list still
    // exists.
    if (top != m_shown) Render();
}

void BlocksDailyTop::Render() {
    const int gameIndex = kLobbyOrder[size_t(m_lobbyPosition)];
    if (m_txtMode) Quillon::Locale::SetLocalizedText(*m_txtMode, Texts::ModeTitleId(gameIndex), Texts::ModeTitle(gameIndex));
    const std::vector<TopScore>* top = m_scores ? m_scores->Top(Today(), gameIndex) : nullptr;
    m_shown = top;
    for (size_t i = 0; i < size_t(kRows); ++i) {
        // Rows beyond the end of the list are blanked, otherwise names from the previous mode
        // would remain.
        const bool has = top && i < top->size();
        if (m_txtNames[i]) m_txtNames[i]->text = has ? std::to_string(i + 1) + ". " + (*top)[i].name : std::string();
        if (m_txtScores[i]) m_txtScores[i]->text = has ? std::to_string((*top)[i].score) : std::string();
    }
}

void BlocksDailyTop::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_txtMode, "m_txtMode");
    for (Platform::UiText*& t : m_txtNames) v.Ref(t, "m_txtNames");
    for (Platform::UiText*& t : m_txtScores) v.Ref(t, "m_txtScores");
    v.Ref(m_openButton, "m_openButton");
}

}  // namespace Fernwick::Blocks
