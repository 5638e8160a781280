// The lobby's scene controller: a button per mode, each storing its game index and
// changing to the mode's scene behind the transition cover.
//
// Set-up: m_buttons (press feedback, may be empty), m_particle, m_animator (the
// entrance animation, advanced here once per frame), m_mainUiScaler (the lobby
// canvas's scaler, switched to expand on screens of height / width at most 1.5).
// A mode card's click calls ToMode with the card's game index (ToFlower, ToHex,
// ToGlitter, ToFlowersHexa and ToBricksFall are the same for the five first modes).
#pragma once
#include <vector>

#include "framework/core/ISceneController.h"
#include "platform/Graphics.h"
#include "platform/SceneObject.h"

namespace Quillon::Audio {
class SfxManager;
}
namespace Quillon::Serialization {
class GamePersisters;
}
namespace SceneTransition {
class SceneTransitionManager;
}

namespace Fernwick::Blocks {

class BlocksButton;
class BlocksParticleController;
class BlocksLobbyAnimationController;
class BlocksPersister;
class DailyPersister;
class BlocksSystem;

class BlocksLobby final : public Platform::Component<BlocksLobby>, public Quillon::Core::ISceneController {
public:
    // Scene set-up.
    std::vector<BlocksButton*> m_buttons;
    BlocksParticleController* m_particle = nullptr;
    BlocksLobbyAnimationController* m_animator = nullptr;
    Platform::UiScaler* m_mainUiScaler = nullptr;

    // Screens no taller than this (height / width) show the whole layout (expand).
    static constexpr float kExpandRatio = 1.5f;

    BlocksLobby() = default;
    BlocksLobby(const BlocksLobby&) = delete;  // a copy is its listed set-up

    void InitSceneController(Quillon::Core::ISceneStarter& sceneStarter) override;
    void StartSceneController(Quillon::Core::ISceneStarter& sceneStarter) override;
    void UpdateSceneController(float dt) override;

    // Starts the mode of that game index (kModes); daily: the deal of the current UTC day.
    void ToMode(int gameIndex, bool daily = false);
    void ToFlower() { ToMode(0); }
    void ToHex() { ToMode(1); }
    void ToGlitter() { ToMode(2); }
    void ToFlowersHexa() { ToMode(3); }
    void ToBricksFall() { ToMode(4); }
    void ToDaily(int gameIndex) { ToMode(gameIndex, true); }

    void VisitSetup(Platform::SetupVisitor& v) override;
    void OnDestroy() override;

private:
    // Expands the canvas on a wide window, else keeps the built mode; again on resize.
    void FitScreen();

    Quillon::Serialization::GamePersisters* m_persisters = nullptr;
    BlocksPersister* m_persister = nullptr;
    DailyPersister* m_daily = nullptr;
    BlocksSystem* m_system = nullptr;
    Quillon::Audio::SfxManager* m_sfxManager = nullptr;
    SceneTransition::SceneTransitionManager* m_sceneManager = nullptr;
    Platform::ScaleMode m_baseMode = Platform::ScaleMode::MatchWidthOrHeight;
    int m_resizeListener = 0;
};

}  // namespace Fernwick::Blocks
