// The game's own engine system: at start it applies the saved sound switches and
// registers the configured rewarded-ad placements; it holds the outside links.
//
// Set-up (all configured values): the more-games and rate links per platform, the
// support mail address, the two rewarded placements. The video-ad network and the
// mobile ads SDK are found under the ad system's object (AdSystem::GetNetwork); the
// mobile SDK has no implementation here, so with m_rewardAdmob.m_shouldLoad set and
// no SDK present the placement is skipped with a warning.
#pragma once
#include <string>

#include "framework/core/ISystem.h"
#include "framework/monetization/Monetization.h"
#include "platform/SceneObject.h"

namespace Quillon::Audio {
class SfxManager;
class BgmManager;
}  // namespace Quillon::Audio

namespace Fernwick::Blocks {

class BlocksPersister;

class BlocksSystem final : public Platform::Component<BlocksSystem>, public Quillon::Core::ISystem {
public:
    // Scene set-up.
    std::string m_moreGamesIOS;
    std::string m_moreGamesAndroid;
    std::string m_moreGamesWeb;  // a device without an app store
    Quillon::Monetization::VideoAdData m_rewardVideo;
    Quillon::Monetization::RewardAdmobData m_rewardAdmob;
    std::string m_emailTo;
    std::string m_rateGameUrlIOS;
    std::string m_rateGameUrlAndroid;

    BlocksSystem() = default;
    // A copy takes the set-up; the run-time references are fetched by its StartSystem.
    BlocksSystem(const BlocksSystem&) = delete;
    void VisitSetup(Platform::SetupVisitor& v) override {
        v.Value(m_moreGamesIOS, "m_moreGamesIOS");
        v.Value(m_moreGamesAndroid, "m_moreGamesAndroid");
        v.Value(m_moreGamesWeb, "m_moreGamesWeb");
        v.Value(m_rewardVideo, "m_rewardVideo");
        v.Value(m_rewardAdmob, "m_rewardAdmob");
        v.Value(m_emailTo, "m_emailTo");
        v.Value(m_rateGameUrlIOS, "m_rateGameUrlIOS");
        v.Value(m_rateGameUrlAndroid, "m_rateGameUrlAndroid");
    }

    void InitSystem() override {}
    void StartSystem(Quillon::Core::QuillonEngine& gameEngine) override;
    void UpdateSystem(float) override {}
    void OnChangeScene(int) override {}
    void OnApplicationPause(bool) override {}

    // Opens the running platform's more-games link.
    void MoreGamesLink();
    // The running platform's values.
    const std::string& MoreGamesUrl();
    const std::string& RateGameUrl();
    const std::string& EmailTo() const { return m_emailTo; }

    Quillon::Audio::SfxManager* SfxManager() const { return m_sfxManager; }
    Quillon::Audio::BgmManager* BgmManager() const { return m_bgmManager; }

private:
    Quillon::Audio::SfxManager* m_sfxManager = nullptr;
    Quillon::Audio::BgmManager* m_bgmManager = nullptr;
    BlocksPersister* m_persister = nullptr;
};

}  // namespace Fernwick::Blocks
