/*
 * Wires the lobby to the engine's systems, fits its canvas to the screen and starts games. Each
 * system found at init is kept as a pointer that may stay null, and the later steps test it before
 * use. A mode button passes through ToMode, which first stores the choice of mode and of normal or
 * daily play in the persisters, then asks for the scene change, so the choice is already there
 * when the next scene starts.
 */
#include "game/shell/BlocksLobby.h"

#include <ctime>

#include "framework/audio/AudioSystem.h"
#include "framework/audio/SfxManager.h"
#include "framework/core/QuillonEngine.h"
#include "framework/serialization/GamePersisters.h"
#include "game/blocks/hud/BlocksUIController.h"
#include "game/blocks/BlocksPersister.h"
#include "game/blocks/Constants.h"
#include "game/blocks/DailyPersister.h"
#include "game/blocks/effects/BlocksParticleController.h"
#include "game/shell/BlocksIntro.h"
#include "game/shell/BlocksSystem.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "scenetransition/SceneTransitionManager.h"

namespace Fernwick::Blocks {

void BlocksLobby::InitSceneController(Quillon::Core::ISceneStarter& sceneStarter) {
    if (Quillon::Core::QuillonEngine* engine = sceneStarter.Engine()) {
        if (auto* audio = engine->GetSystem<Quillon::Audio::AudioSystem>())
            m_sfxManager = audio->GetManager<Quillon::Audio::SfxManager>();
        m_system = engine->GetSystem<BlocksSystem>();
        m_sceneManager = engine->GetSystem<SceneTransition::SceneTransitionManager>();
        m_persisters = engine->GetSystem<Quillon::Serialization::GamePersisters>();
        if (m_persisters) m_persister = m_persisters->GetPersister<BlocksPersister>();
        if (m_persisters) m_daily = m_persisters->GetPersister<DailyPersister>();
    }

    // The built mode is read before FitScreen can replace it with Expand; read later, a resize
    // back to a tall screen would have nothing to return to.
    if (m_mainUiScaler) m_baseMode = m_mainUiScaler->Mode();
    FitScreen();
    // Zero stands for no listener, so a repeated init does not register a second one. The callback
    // captures this object, which is why OnDestroy has to remove it.
    if (m_resizeListener == 0) m_resizeListener = GetWorld().AddResizeListener([this](Platform::Vector2) { FitScreen(); });

    for (BlocksButton* b : m_buttons)
        if (b) b->InitButton();
    if (m_animator) m_animator->InitLobbyAnimationController();
    if (m_particle) m_particle->InitParticleController();
}

void BlocksLobby::FitScreen() {
    // A zero width keeps the mode as it is.
    const Platform::Vector2 screen = GetWorld().ScreenSize();
    if (!m_mainUiScaler || screen.x <= 0.0f) return;
    // For example 1200 x 1600 gives 1.33 and expands, while 1080 x 1920 gives 1.78 and keeps the
    // built mode; exactly 1.5 still expands.
    const Platform::ScaleMode mode = screen.y / screen.x <= kExpandRatio ? Platform::ScaleMode::Expand : m_baseMode;
    if (m_mainUiScaler->Mode() != mode) m_mainUiScaler->SetMode(mode);
}

void BlocksLobby::OnDestroy() {
    if (m_resizeListener != 0) GetWorld().RemoveResizeListener(m_resizeListener);
    m_resizeListener = 0;
}

void BlocksLobby::StartSceneController(Quillon::Core::ISceneStarter& /*sceneStarter*/) {
    if (m_particle) m_particle->StartParticle();
    if (m_sceneManager) m_sceneManager->OnSceneReady();
}

void BlocksLobby::UpdateSceneController(float dt) {
    // The entrance animation is advanced here and nowhere else.
    if (m_animator) m_animator->UpdateLobbyAnimationController(dt);
    if (m_particle) m_particle->UpdateParticleController(dt);
}

void BlocksLobby::ToMode(int gameIndex, bool daily) {
    if (m_sfxManager) m_sfxManager->PlaySound(Constants::SfxButton, 1, 0.0f, false);
    // Tested before anything is stored, so a start that cannot happen leaves the saved mode and
    // the daily choice untouched.
    if (!m_persister || !m_sceneManager) {
        Platform::Log::Error("lobby : no persister or scene transition manager, mode not started");
        return;
    }
    m_persister->SetGameIndex(gameIndex);
    // A mode button starts a normal game, whatever was played before; the daily
    // button today's deal (the wall clock's UTC day, as every player's).
    if (m_daily)
        m_daily->SetPlaying(daily ? std::optional<DailyDate>(DailyDateOfUnixTime(int64_t(std::time(nullptr))))
                                  : std::nullopt);
    // The scene name is looked up from the index read back from the persister, so the scene
    // matches what was stored; SetGameIndex therefore has to come first.
    m_sceneManager->ToScene(Constants::GameName[static_cast<size_t>(m_persister->GameIndex())]);
}

void BlocksLobby::VisitSetup(Platform::SetupVisitor& v) {
    v.Ref(m_buttons, "m_buttons");
    v.Ref(m_particle, "m_particle");
    v.Ref(m_animator, "m_animator");
    v.Ref(m_mainUiScaler, "m_mainUiScaler");
}

}  // namespace Fernwick::Blocks
