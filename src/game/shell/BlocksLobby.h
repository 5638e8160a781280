// The lobby's scene controller: five mode buttons, each storing its game index and
// changing to the mode's scene behind the transition cover.
//
// Set-up: m_buttons (press feedback, may be empty), m_particle, m_animator (the
// entrance animation, advanced here once per frame), m_mainUiScaler (the lobby
// canvas's scaler, switched to expand on screens of height / width at most 1.5).
// The mode buttons' click events call ToFlower, ToHex, ToGlitter, ToFlowersHexa and
// ToBricksFall.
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

    // The mode buttons: game index 0 to 4, in the order of Constants::GameName.
    void ToFlower() { ToGame(0); }
    void ToHex() { ToGame(1); }
    void ToGlitter() { ToGame(2); }
    void ToFlowersHexa() { ToGame(3); }
    void ToBricksFall() { ToGame(4); }
    // A mode's daily game: the deal of the current UTC day.
    void ToDaily(int gameIndex);

    void VisitSetup(Platform::SetupVisitor& v) override;
    void OnDestroy() override;

private:
    void ToGame(int gameIndex, bool daily = false);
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
