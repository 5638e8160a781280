/*
 * Turns a request for a rewarded ad into an answer given on a later frame. AdRewardManager::Show
 * asks its networks one at a time until one starts an ad, passing itself as their listener.
 * AdMobReward and VideoAdReward translate their SDK's events into OnRewarded or OnRewardMissed,
 * which the manager only notes. UpdateAdManager, driven by AdSystem, then passes the result on to
 * the game.
 */
#include "framework/monetization/Monetization.h"

#include <cctype>

#include "platform/Log.h"

namespace Quillon::Monetization {

using Platform::RunningPlatform;

// ---- ListenerRef ----

void ListenerRef::Set(IRewardAdListener* listener) {
    m_ptr = listener;
    // The pointer alone cannot show that its target was destroyed; the weak token can. A null
    // listener gets an empty handle, which reads as expired.
    m_life = listener ? listener->LifeToken() : std::weak_ptr<const int>{};
}

void ListenerRef::Clear() {
    m_ptr = nullptr;
    m_life.reset();
}

IRewardAdListener* ListenerRef::Get() const {
    return (m_ptr && !m_life.expired()) ? m_ptr : nullptr;
}

// ---- records ----

std::string RewardAdmobData::UnitId(RunningPlatform platform) const {
    const std::string& id = platform == RunningPlatform::IOS ? m_unitIdIOS : m_unitIdAndroid;
    // The range [first, last) shrinks from both ends: " x1 " goes from [0, 4) to [1, 3) and yields
    // "x1". An id of white space only gives an empty string.
    size_t first = 0;
    size_t last = id.size();
    while (first < last && std::isspace(static_cast<unsigned char>(id[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(id[last - 1]))) --last;
    return id.substr(first, last - first);
}

const std::string& VideoAdData::GameId(RunningPlatform platform) const {
    return platform == RunningPlatform::IOS ? m_gameIdIOS : m_gameIdAndroid;
}

// ---- AdMobReward ----

AdMobReward::AdMobReward(const RewardAdmobData& admobData, IMobileRewardedVideo& sdk, RunningPlatform platform)
    : m_sdk(&sdk), m_unitId(admobData.UnitId(platform)), m_order(admobData.m_showOrder) {
    m_sdk->Subscribe(this);
    RequestAd();
}

AdMobReward::~AdMobReward() {
    // The SDK was given a raw pointer to this object, so it must let go before the object dies;
    // the SDK has to outlive the reward.
    if (m_sdk) m_sdk->Subscribe(nullptr);
}

void AdMobReward::RequestAd() { m_sdk->Load(m_unitId); }

bool AdMobReward::ShowReward(IRewardAdListener* listener) {
    m_listener.Set(listener);
    m_rewarded = false;
    if (!m_sdk->IsLoaded()) return false;
    m_sdk->Show();
    return true;
}

void AdMobReward::OnAdRewarded() {
    m_rewarded = true;
    if (IRewardAdListener* l = m_listener.Get()) l->OnRewarded();
}

void AdMobReward::OnAdClosed() {
    // The SDK tells of the reward before the close; a close without one was cut short.
    IRewardAdListener* l = m_listener.Get();
    m_listener.Clear();
    // After a reward the close is silent: the listener has already been told, and one show gives
    // one answer.
    if (l && !m_rewarded) l->OnRewardMissed(RewardMiss::ClosedEarly);
    m_rewarded = false;
    RequestAd();
}

// ---- VideoAdReward ----

VideoAdReward::VideoAdReward(const VideoAdData& adData, IVideoAdNetwork& network, RunningPlatform platform)
    : m_network(&network), m_order(adData.m_showOrder) {
    m_network->AddListener(this);
    m_network->Initialize(adData.GameId(platform));
}

VideoAdReward::~VideoAdReward() {
    if (m_network) m_network->RemoveListener(this);
}

bool VideoAdReward::ShowReward(IRewardAdListener* listener) {
    Platform::Log::Info("video ad network : showing rewarded video");
    m_listener.Set(listener);
    if (!m_network->IsReady(kRewardedVideoPlacement)) return false;
    m_network->Show(kRewardedVideoPlacement);
    return true;
}

void VideoAdReward::OnVideoAdFinished(const std::string& /*placementId*/, ShowResult result) {
    IRewardAdListener* l = m_listener.Get();
    m_listener.Clear();
    if (!l) return;
    if (result == ShowResult::Finished) {
        l->OnRewarded();
    } else {
        l->OnRewardMissed(result == ShowResult::Skipped ? RewardMiss::ClosedEarly : RewardMiss::NoAd);
    }
}

// ---- AdRewardManager ----

IReward* AdRewardManager::Add(std::unique_ptr<IReward> reward) {
    if (!reward) return nullptr;
    m_rewards.push_back(std::move(reward));
    return m_rewards.back().get();
}

void AdRewardManager::Show(IRewardAdListener* listener) {
    if (m_rewards.empty()) return;
    m_rewardListener.Set(listener);
    m_missed.reset();  // a new request replaces one not yet told
    m_showing = false;

    m_candidates.clear();
    // Raw pointers into m_rewards, which keeps ownership: a network that refuses is dropped from
    // this list only and stays available to the next request.
    for (const auto& r : m_rewards) m_candidates.push_back(r.get());

    while (!m_candidates.empty()) {
        // The first one, unless a later one has a strictly lower order.
        size_t pick = 0;
        for (size_t i = 1; i < m_candidates.size(); ++i) {
            if (m_candidates[i]->Order() < m_candidates[0]->Order()) {
                pick = i;
                break;
            }
        }
        if (m_candidates[pick]->ShowReward(this)) {
            m_showing = true;
            return;
        }
        m_candidates.erase(m_candidates.begin() + static_cast<long>(pick));
    }
    // Every network refused. The miss is stored, not told here, so the requester is not called
    // back from inside its own Show.
    m_missed = RewardMiss::NoAd;
}

void AdRewardManager::OnRewarded() {
    m_showing = false;
    m_missed.reset();
    m_rewardedTimer.emplace(kRewardDelay);
}

void AdRewardManager::OnRewardMissed(RewardMiss why) {
    m_showing = false;
    // A miss that arrives while a reward waits out its delay is dropped, so an earned reward does
    // not turn into a miss.
    if (!m_rewardedTimer) m_missed = why;
}

void AdRewardManager::UpdateAdManager(float dt) {
    if (m_missed) {
        const RewardMiss why = *m_missed;
        // The request is emptied before the listener is called: it may call Show from inside the
        // callback, and clearing afterwards would wipe that new request.
        m_missed.reset();
        IRewardAdListener* l = m_rewardListener.Get();
        m_rewardListener.Clear();
        if (l) l->OnRewardMissed(why);
        return;
    }
    if (!m_rewardedTimer) return;
    if (m_rewardedTimer->UpdateTimer(dt)) return;
    m_rewardedTimer.reset();
    IRewardAdListener* l = m_rewardListener.Get();
    m_rewardListener.Clear();
    if (l) l->OnRewarded();
}

// ---- AdSystem ----

void AdSystem::InitSystem() {
    // The list is filled here, so GetManager finds nothing before InitSystem has run. The pointers
    // are not owned.
    m_adsManagers.clear();
    if (Object()) Object()->GetComponentsInChildren<IAdsManager>(m_adsManagers, true);
}

void AdSystem::StartSystem(Core::QuillonEngine& /*engine*/) {}

void AdSystem::UpdateSystem(float dt) {
    for (IAdsManager* m : m_adsManagers) m->UpdateAdManager(dt);
}

void AdSystem::OnChangeScene(int /*index*/) {}
void AdSystem::OnApplicationPause(bool /*pause*/) {}

}  // namespace Quillon::Monetization
