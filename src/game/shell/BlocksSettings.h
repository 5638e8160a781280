// The settings panel's controller: the two sound switches, the more-games link,
// the support mail, the language row and the analytics switch. The switches change the volumes at once
// and are saved at once.
#pragma once
#include "framework/core/ISceneController.h"
#include "platform/SceneObject.h"

namespace Quillon::Serialization {
class GamePersisters;
class SettingsPersister;
}  // namespace Quillon::Serialization

namespace Quillon::Audio {
class SfxManager;
class BgmManager;
}  // namespace Quillon::Audio

namespace Quillon::Locale {
class LocaleText;
}
namespace Quillon::Analytic {
class LocalAnalyticsSdk;
}
namespace Platform {
class UiImage;
}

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
    // The analytics switch: its picture (greyed when off) and its "on" / "off" label.
    Platform::UiImage* m_imgAnalytics = nullptr;
    Quillon::Locale::LocaleText* m_txtAnalytics = nullptr;

    BlocksSettings() = default;
    BlocksSettings(const BlocksSettings&) = delete;  // a copy is its listed set-up

    void InitSceneController(Quillon::Core::ISceneStarter&) override {}
    void StartSceneController(Quillon::Core::ISceneStarter& sceneStarter) override;
    void UpdateSceneController(float) override {}

    // The panel's buttons.
    void ToggleSfx();
    void ToggleBgm();
    void OnMoreGames();
    void SendMail();
    // The next language with a table, kept as the player's choice; every label of
    // the scene changes at once.
    void NextLanguage();
    // Switches the local analytics record on or off (kept at once).
    void ToggleAnalytics();
    void RenderAnalyticsSwitch();
    // Each "off" image shows exactly when its manager's volume is below 1.
    void RenderSoundButtons();

    void VisitSetup(Platform::SetupVisitor& v) override;

private:
    void SaveSwitches();

    BlocksSystem* m_system = nullptr;
    Quillon::Serialization::GamePersisters* m_persisters = nullptr;
    BlocksPersister* m_persister = nullptr;
    Quillon::Serialization::SettingsPersister* m_settings = nullptr;
    Quillon::Audio::BgmManager* m_bgmManager = nullptr;
    Quillon::Audio::SfxManager* m_sfxManager = nullptr;
    Quillon::Analytic::LocalAnalyticsSdk* m_analytics = nullptr;
};

}  // namespace Fernwick::Blocks
