// Rewarded ads: up to two ad networks behind one manager, reached through AdSystem.
//
//   auto* ads = engine.GetSystem<AdSystem>()->GetManager<AdRewardManager>();
//   ads->Show(this);   // later, from the frame loop: this->OnRewarded(), once,
//                      // or this->OnRewardMissed(why) when none was earned
//
// Network results only start a 0.1 s timer; the game's listener is called from
// UpdateAdManager, never from inside a network callback. The manager holds a weak
// handle on the listener, so a listener destroyed meanwhile (a scene change) is
// never called.
//
// The ad SDKs are not part of this program: each sits behind a small interface
// below (IMobileRewardedVideo, IVideoAdNetwork). The product carries one
// implementation, Quillon::Pretend::PretendVideoAdNetwork; tests use fakes. An SDK
// adapter is a component under the ad system's object and is found with GetNetwork.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/ISystem.h"
#include "framework/generic/Timer.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

namespace Quillon::Monetization {

// Someone who wants to hear of an earned reward.
//
// Every listener carries a life token that expires when it is destroyed; holders
// keep a weak handle on it and never call a listener that is gone. A copy (a
// cloned component) is a new listener with a token of its own.
// Why a requested reward did not come: no network had an ad, or the video was
// closed (or broke off) before its end.
enum class RewardMiss { NoAd, ClosedEarly };

class IRewardAdListener {
public:
    virtual void OnRewarded() = 0;
    // The request ended without a reward; the game may offer it again.
    virtual void OnRewardMissed(RewardMiss /*why*/) {}
    std::weak_ptr<const int> LifeToken() const { return m_life; }

protected:
    IRewardAdListener() = default;
    IRewardAdListener(const IRewardAdListener&) : IRewardAdListener() {}
    IRewardAdListener& operator=(const IRewardAdListener&) { return *this; }
    ~IRewardAdListener() = default;

private:
    std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
};

// A listener pointer that reads as null once its listener is destroyed.
class ListenerRef {
public:
    void Set(IRewardAdListener* listener);
    void Clear();
    IRewardAdListener* Get() const;  // null when unset or gone

private:
    IRewardAdListener* m_ptr = nullptr;
    std::weak_ptr<const int> m_life;
};

// One ad network's rewarded placement.
class IReward {
public:
    virtual ~IReward() = default;
    // Lower is tried first.
    virtual int Order() const = 0;
    // True when an ad is being shown; the network reports the reward to listener.
    virtual bool ShowReward(IRewardAdListener* listener) = 0;
};

// A per-frame ad service under the ad system.
class IAdsManager {
public:
    virtual ~IAdsManager() = default;
    virtual void UpdateAdManager(float dt) = 0;
};

// ---- set-up records (fields of BlocksSystem) ----

struct RewardAdmobData {
    std::string m_unitIdIOS;
    std::string m_unitIdAndroid;
    int m_showOrder = 0;
    bool m_shouldLoad = false;

    // The running platform's unit id, surrounding white space removed.
    std::string UnitId(Platform::RunningPlatform platform) const;
};

struct VideoAdData {
    std::string m_gameIdIOS;
    std::string m_gameIdAndroid;
    int m_showOrder = 0;
    bool m_shouldLoad = false;

    // The running platform's game id, unchanged.
    const std::string& GameId(Platform::RunningPlatform platform) const;
};

// ---- the mobile advertising SDK, rewarded video ----

// Events of the SDK's single rewarded-video object.
class IRewardedVideoEvents {
public:
    virtual void OnAdRewarded() = 0;
    virtual void OnAdClosed() = 0;

protected:
    ~IRewardedVideoEvents() = default;
};

class IMobileRewardedVideo {
public:
    virtual ~IMobileRewardedVideo() = default;
    // One subscriber; null unsubscribes.
    virtual void Subscribe(IRewardedVideoEvents* events) = 0;
    // Loads an ad for the unit id with a request that carries no options.
    virtual void Load(const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

// ---- the video-ad network ----

enum class ShowResult { Failed, Skipped, Finished };

class IVideoAdNetworkListener {
public:
    virtual void OnVideoAdReady(const std::string& placementId) = 0;
    virtual void OnVideoAdError(const std::string& message) = 0;
    virtual void OnVideoAdStarted(const std::string& placementId) = 0;
    virtual void OnVideoAdFinished(const std::string& placementId, ShowResult result) = 0;

protected:
    ~IVideoAdNetworkListener() = default;
};

class IVideoAdNetwork {
public:
    virtual ~IVideoAdNetwork() = default;
    virtual void Initialize(const std::string& gameId) = 0;
    virtual void AddListener(IVideoAdNetworkListener* listener) = 0;
    virtual void RemoveListener(IVideoAdNetworkListener* listener) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId) = 0;
};

// The placement the game shows.
inline constexpr const char* kRewardedVideoPlacement = "rewardedVideo";

// ---- the two rewards ----

// Rewarded video of the mobile advertising SDK. Keeps one ad loaded; loads the next
// after every close. A failed load is not retried.
class AdMobReward final : public IReward, public IRewardedVideoEvents {
public:
    AdMobReward(const RewardAdmobData& admobData, IMobileRewardedVideo& sdk, Platform::RunningPlatform platform);
    AdMobReward(const AdMobReward&) = delete;
    AdMobReward& operator=(const AdMobReward&) = delete;
    ~AdMobReward() override;

    int Order() const override { return m_order; }
    bool ShowReward(IRewardAdListener* listener) override;

    void OnAdRewarded() override;
    void OnAdClosed() override;

private:
    void RequestAd();

    IMobileRewardedVideo* m_sdk = nullptr;
    std::string m_unitId;
    ListenerRef m_listener;
    bool m_rewarded = false;  // this show earned its reward before the close
    int m_order = 0;
};

// Rewarded placement of the video-ad network. Only a video watched to the end
// (ShowResult::Finished) earns the reward, once per show.
class VideoAdReward final : public IReward, public IVideoAdNetworkListener {
public:
    VideoAdReward(const VideoAdData& adData, IVideoAdNetwork& network, Platform::RunningPlatform platform);
    VideoAdReward(const VideoAdReward&) = delete;
    VideoAdReward& operator=(const VideoAdReward&) = delete;
    ~VideoAdReward() override;

    int Order() const override { return m_order; }
    bool ShowReward(IRewardAdListener* listener) override;

    void OnVideoAdReady(const std::string&) override {}
    void OnVideoAdError(const std::string&) override {}
    void OnVideoAdStarted(const std::string&) override {}
    void OnVideoAdFinished(const std::string& placementId, ShowResult result) override;

private:
    IVideoAdNetwork* m_network = nullptr;
    ListenerRef m_listener;
    int m_order = 0;
};

// ---- the manager and the system ----

// Shows one rewarded ad per request through the first network, by show order, that
// has one ready, and hands the reward to the requester 0.1 s later from the frame loop.
// Owns the rewards added to it.
class AdRewardManager final : public Platform::Component<AdRewardManager>,
                              public IAdsManager,
                              public IRewardAdListener {
public:
    static constexpr float kRewardDelay = 0.1f;

    AdRewardManager() = default;
    // A copy (an instantiated template) starts with no rewards and no request.
    AdRewardManager(const AdRewardManager&) = delete;

    // Adds a network's placement; returns it (still owned here), null for null.
    IReward* Add(std::unique_ptr<IReward> reward);
    size_t RewardCount() const { return m_rewards.size(); }
    const std::vector<std::unique_ptr<IReward>>& Rewards() const { return m_rewards; }

    // Shows one rewarded ad; listener->OnRewarded() follows once if it is earned,
    // else listener->OnRewardMissed(): NoAd when no network has one ready (nothing
    // happens at all while no network was added), ClosedEarly when it was cut short.
    void Show(IRewardAdListener* listener);

    // From a network adapter: the ad earned its reward, or did not.
    void OnRewarded() override;
    void OnRewardMissed(RewardMiss why) override;
    void UpdateAdManager(float dt) override;

    bool HasPendingReward() const { return m_rewardedTimer.has_value(); }
    // An ad is on screen for a request: from a successful show until its reward or
    // miss is known. The game leaves the back key to the ad meanwhile.
    bool IsShowingAd() const { return m_showing; }

    // Rewards unsubscribe from their networks while those still exist.
    void OnDestroy() override { m_rewards.clear(); }

private:
    std::vector<std::unique_ptr<IReward>> m_rewards;  // insertion order
    ListenerRef m_rewardListener;
    std::optional<Chrono::Timer> m_rewardedTimer;
    std::optional<RewardMiss> m_missed;  // told on the next frame
    bool m_showing = false;
    std::vector<IReward*> m_candidates;  // working copy of one Show
};

// The engine system of rewarded ads: drives every IAdsManager under its object.
class AdSystem final : public Platform::Component<AdSystem>, public Core::ISystem {
public:
    void InitSystem() override;
    void StartSystem(Core::QuillonEngine& engine) override;
    void UpdateSystem(float dt) override;
    void OnChangeScene(int index) override;
    void OnApplicationPause(bool pause) override;

    // The first manager that is a T, or null.
    template <class T>
    T* GetManager() const {
        for (IAdsManager* m : m_adsManagers)
            if (T* t = dynamic_cast<T*>(m)) return t;
        return nullptr;
    }
    // The first SDK adapter (any component) under this system's object that is a T, or null.
    template <class T>
    T* GetNetwork() const {
        return Object() ? Object()->GetComponentInChildren<T>(true) : nullptr;
    }

    // The managers are gathered again by the copy's InitSystem.
    AdSystem() = default;
    AdSystem(const AdSystem&) = delete;  // a copy is its listed set-up

private:
    std::vector<IAdsManager*> m_adsManagers;
};

}  // namespace Quillon::Monetization
