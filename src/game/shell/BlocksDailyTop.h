// The lobby's "Today's top ten" panel: one mode at a time (the mode pill moves to the
// next, in the lobby's order), the day's best ten players of that mode as the score
// server answered. Asks the server when shown and on each mode change; the rows stay
// empty offline. The panel's button shows only when a score server is set.
#pragma once
#include <array>

#include "framework/core/ISceneController.h"
#include "platform/SceneObject.h"

namespace Platform {
class UiText;
}

namespace Fernwick::Blocks {

class DailyScores;
struct TopScore;

class BlocksDailyTop final : public Platform::Component<BlocksDailyTop>, public Quillon::Core::ISceneController {
public:
    static constexpr int kRows = 10;

    // Scene set-up: the mode pill's text, each row's name and score, the lobby's button
    // that opens the panel (hidden without a server).
    Platform::UiText* m_txtMode = nullptr;
    std::array<Platform::UiText*, kRows> m_txtNames{};
    std::array<Platform::UiText*, kRows> m_txtScores{};
    Platform::SceneObject* m_openButton = nullptr;

    BlocksDailyTop() = default;
    BlocksDailyTop(const BlocksDailyTop&) = delete;  // a copy is its listed set-up

    void InitSceneController(Quillon::Core::ISceneStarter& sceneStarter) override;
    void StartSceneController(Quillon::Core::ISceneStarter&) override;
    // Fills the rows when the server's answer arrives.
    void UpdateSceneController(float) override;

    // The panel opens: today's top of the shown mode is asked for.
    void Open();
    // The next mode in the lobby's order, round.
    void NextMode();
    void VisitSetup(Platform::SetupVisitor& v) override;

private:
    void Render();

    DailyScores* m_scores = nullptr;
    const void* m_shown = nullptr;  // the answer the rows show
    int m_lobbyPosition = 0;
};

}  // namespace Fernwick::Blocks
