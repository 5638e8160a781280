// The settings panel's controller: the two sound switches, the more-games link and
// the support mail. The switches change the volumes at once and are saved at once.
#pragma once
#include "framework/core/ISceneController.h"
#include "platform/SceneObject.h"

namespace Quillon::Serialization {
class GamePersisters;
}  // namespace Quillon::Serialization

namespace Quillon::Audio {
class SfxManager;
class BgmManager;
}  // namespace Quillon::Audio

namespace Fernwick::Blocks {

class BlocksSystem;
class BlocksPersister;

class BlocksSettings final : public Platform::Component<BlocksSettings>, public Quillon::Core::ISceneController {
public:
    // The mail's subject.
    static constexpr const char* kGameTitle = "Tessalune";

    // Scene set-up: the "off" look of the two sound buttons.
    Platform::SceneObject* m_imgSfxOff = nullptr;
    Platform::SceneObject* m_imgBgmOff = nullptr;

    BlocksSettings() = default;
    BlocksSettings(const BlocksSettings& o)
        : Component(o), ISceneController(o), m_imgSfxOff(o.m_imgSfxOff), m_imgBgmOff(o.m_imgBgmOff) {}

    void InitSceneController(Quillon::Core::ISceneStarter&) override {}
    void StartSceneController(Quillon::Core::ISceneStarter& sceneStarter) override;
    void UpdateSceneController(float) override {}

    // The panel's buttons.
    void ToggleSfx();
    void ToggleBgm();
    void OnMoreGames();
    void SendMail();
    // Each "off" image shows exactly when its manager's volume is below 1.
    void RenderSoundButtons();

    void VisitRefs(Platform::RefVisitor& v) override {
        v.Ref(m_imgSfxOff, "m_imgSfxOff");
        v.Ref(m_imgBgmOff, "m_imgBgmOff");
    }

private:
    void SaveSwitches();

    BlocksSystem* m_system = nullptr;
    Quillon::Serialization::GamePersisters* m_persisters = nullptr;
    BlocksPersister* m_persister = nullptr;
    Quillon::Audio::BgmManager* m_bgmManager = nullptr;
    Quillon::Audio::SfxManager* m_sfxManager = nullptr;
};

}  // namespace Fernwick::Blocks
