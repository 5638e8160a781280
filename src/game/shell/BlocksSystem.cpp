/*
 * Brings the game's saved and configured values into the engine's systems at start, then answers
 * requests for links. Start fetches the persisters first, as the volumes come from the settings,
 * and registers the ad placements last, since it returns early when there is no reward manager. A
 * missing system disables only the part that needs it.
 */
#include "game/shell/BlocksSystem.h"

#include <memory>

#include "framework/serialization/SettingsPersister.h"
#include "framework/audio/AudioSystem.h"
#include "framework/audio/BgmManager.h"
#include "framework/audio/SfxManager.h"
#include "framework/core/QuillonEngine.h"
#include "framework/serialization/GamePersisters.h"
#include "game/blocks/BlocksPersister.h"
#include "game/shell/Links.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace Fernwick::Blocks {

using namespace Quillon::Monetization;

void BlocksSystem::StartSystem(Quillon::Core::QuillonEngine& gameEngine) {
    const Quillon::Serialization::SettingsPersister* settings = nullptr;
    if (auto* persisters = gameEngine.GetSystem<Quillon::Serialization::GamePersisters>()) {
        m_persister = persisters->GetPersister<BlocksPersister>();
        settings = persisters->GetPersister<Quillon::Serialization::SettingsPersister>();
    }
    if (!m_persister) Platform::Log::Error("blocks system : no BlocksPersister");

    if (auto* audio = gameEngine.GetSystem<Quillon::Audio::AudioSystem>()) {
        m_sfxManager = audio->GetManager<Quillon::Audio::SfxManager>();
        m_bgmManager = audio->GetManager<Quillon::Audio::BgmManager>();
    }
    // Without saved settings the managers keep the volume they already have.
    if (settings && m_sfxManager) m_sfxManager->SetVolume(settings->SfxOn() ? 1.0f : 0.0f);
    if (settings && m_bgmManager) m_bgmManager->SetVolume(settings->BgmOn() ? 1.0f : 0.0f);

    auto* ads = gameEngine.GetSystem<AdSystem>();
    AdRewardManager* rewards = ads ? ads->GetManager<AdRewardManager>() : nullptr;
    if (!rewards) {
        // An error is logged only if a placement was asked for; a set-up without ads starts
        // quietly.
        if (m_rewardVideo.m_shouldLoad || m_rewardAdmob.m_shouldLoad)
            Platform::Log::Error("blocks system : no rewarded-ad manager, placements not registered");
        return;
    }
    const Platform::RunningPlatform platform = GetWorld().GetServices().platform;

    if (m_rewardVideo.m_shouldLoad) {
        if (auto* network = ads->GetNetwork<IVideoAdNetwork>()) {
            // The network receives the game id for the running platform before the placement that
            // uses it is created and handed to the reward manager, which then owns it.
            network->Initialize(m_rewardVideo.GameId(platform));
            rewards->Add(std::make_unique<VideoAdReward>(m_rewardVideo, *network, platform));
        } else {
            Platform::Log::Warning("blocks system : no video-ad network, rewarded video skipped");
        }
    }
    // Independent of the block above: either placement can be registered without the other, and a
    // missing SDK costs only this one.
    if (m_rewardAdmob.m_shouldLoad) {
        if (auto* sdk = ads->GetNetwork<IMobileRewardedVideo>()) {
            rewards->Add(std::make_unique<AdMobReward>(m_rewardAdmob, *sdk, platform));
        } else {
            Platform::Log::Warning("blocks system : no mobile ads SDK, rewarded placement skipped");
        }
    }
}

// The web link is used only when the device has no store and the link is filled in. A device
// without a store but with an empty web link gets the per-platform choice, as store devices do.
const std::string& BlocksSystem::MoreGamesUrl() {
    if (!GetWorld().GetServices().storeOnDevice && !m_moreGamesWeb.empty()) return m_moreGamesWeb;
    return ForPlatform(GetWorld(), m_moreGamesAndroid, m_moreGamesIOS);
}

const std::string& BlocksSystem::RateGameUrl() {
    return ForPlatform(GetWorld(), m_rateGameUrlAndroid, m_rateGameUrlIOS);
}

void BlocksSystem::MoreGamesLink() { OpenLink(GetWorld(), MoreGamesUrl()); }

}  // namespace Fernwick::Blocks
