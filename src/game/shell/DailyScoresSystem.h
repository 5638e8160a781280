// The engine's daily-scores service: owns the game's DailyScores (player id, outbox,
// answers) for the whole run and moves it on every frame. The scene's game controller
// hands it a finished daily game; the end screen and the lobby read its answers.
//
// Set-up: m_url, the score server's address (empty: nothing is sent or kept).
#pragma once
#include <memory>
#include <string>

#include "framework/core/ISystem.h"
#include "game/shell/DailyScores.h"
#include "platform/SceneObject.h"

namespace Fernwick::Blocks {

class DailyScoresSystem final : public Platform::Component<DailyScoresSystem>, public Quillon::Core::ISystem {
public:
    std::string m_url;

    DailyScoresSystem() = default;
    DailyScoresSystem(const DailyScoresSystem&) = delete;
    void VisitSetup(Platform::SetupVisitor& v) override { v.Value(m_url, "m_url"); }

    void InitSystem() override {}
    void StartSystem(Quillon::Core::QuillonEngine& gameEngine) override;
    void UpdateSystem(float dt) override;
    void OnChangeScene(int) override {}
    void OnApplicationPause(bool) override {}

    // Null until started.
    DailyScores* Scores() const { return m_scores.get(); }

private:
    std::unique_ptr<DailyScores> m_scores;
    double m_seconds = 0.0;
};

}  // namespace Fernwick::Blocks
