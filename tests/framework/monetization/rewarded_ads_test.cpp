// Rewarded ads: which network is tried, when the reward reaches the game, and that a
// listener that is gone is never called.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/QuillonEngine.h"
#include "framework/monetization/Monetization.h"
#include "framework/monetization/PretendVideoAdNetwork.h"
#include "platform/Graphics.h"
#include "platform/World.h"

using namespace Quillon::Monetization;
using Platform::RunningPlatform;

namespace {

// Frame counts in these tests turn into seconds through this step: 6 frames are 0.1 s and 180
// frames are 3 s.
constexpr float kFrame = 1.0f / 60.0f;

struct CountingListener : IRewardAdListener {
    int rewards = 0;
    std::vector<RewardMiss> misses;
    void OnRewarded() override { ++rewards; }
    void OnRewardMissed(RewardMiss why) override { misses.push_back(why); }
};

// A network placement that records the order in which it is asked.
struct FakeReward : IReward {
    FakeReward(std::string name_, int order_, bool ready_, std::vector<std::string>* log_)
        : name(std::move(name_)), order(order_), ready(ready_), log(log_) {}
    int Order() const override { return order; }
    // The request is logged even when the placement is not ready, and false sends the manager on
    // to the next one. The listener is kept so that a test can play the network's part later by
    // calling it.
    bool ShowReward(IRewardAdListener* l) override {
        log->push_back(name);
        listener = l;
        return ready;
    }
    std::string name;
    int order = 0;
    bool ready = false;
    std::vector<std::string>* log = nullptr;
    IRewardAdListener* listener = nullptr;
};

// Show only records the placement. The ad ends when the test calls Report, which lets a test place
// the end of a video before, after or between frames.
struct FakeVideoNetwork : IVideoAdNetwork {
    void Initialize(const std::string& id) override { gameIds.push_back(id); }
    void AddListener(IVideoAdNetworkListener* l) override { listeners.push_back(l); }
    void RemoveListener(IVideoAdNetworkListener* l) override { std::erase(listeners, l); }
    // Any placement name other than this one counts as not ready, so the name the reward code
    // passes is checked as well.
    bool IsReady(const std::string& placement) const override { return ready && placement == "rewardedVideo"; }
    void Show(const std::string& placement) override { shown.push_back(placement); }
    void Report(ShowResult r) {
        for (IVideoAdNetworkListener* l : listeners) l->OnVideoAdFinished("rewardedVideo", r);
    }
    bool ready = true;
    std::vector<std::string> gameIds, shown;
    std::vector<IVideoAdNetworkListener*> listeners;
};

// Neither Load nor Show changes loaded; the test sets it by hand and fires the events through the
// stored subscriber.
struct FakeMobileAds : IMobileRewardedVideo {
    void Subscribe(IRewardedVideoEvents* e) override { events = e; }
    void Load(const std::string& unitId) override { loads.push_back(unitId); }
    bool IsLoaded() const override { return loaded; }
    void Show() override { ++shows; }
    IRewardedVideoEvents* events = nullptr;
    std::vector<std::string> loads;
    bool loaded = true;
    int shows = 0;
};

// Drives the manager directly, without a world, so time passes only where a test asks for it.
void Step(AdRewardManager& m, int frames) {
    for (int i = 0; i < frames; ++i) m.UpdateAdManager(kFrame);
}

}  // namespace

// The expected list ends at the first network that could show, since the manager stops asking
// there. With video at order 1 and mobile at 0 but empty, the log reads mobile, then video, all
// inside one Show call.
TEST(AdRewardManager, TriesNetworksInShowOrderWithinOneRequest) {
    struct Case {
        const char* what;
        int videoOrder, mobileOrder;
        bool videoReady, mobileReady;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"lower order first", 1, 0, true, true, {"mobile"}},
        {"lower order empty, the other in the same call", 1, 0, true, false, {"mobile", "video"}},
        {"equal order: the one added first", 0, 0, true, true, {"video"}},
        {"equal order, first empty", 0, 0, false, true, {"video", "mobile"}},
        {"none ready: each asked once", 2, 1, false, false, {"mobile", "video"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        AdRewardManager manager;
        // Video is added first in every case, which is what decides the two cases with equal
        // order.
        manager.Add(std::make_unique<FakeReward>("video", c.videoOrder, c.videoReady, &log));
        manager.Add(std::make_unique<FakeReward>("mobile", c.mobileOrder, c.mobileReady, &log));
        CountingListener game;
        manager.Show(&game);
        EXPECT_EQ(log, c.asked) << c.what;
        Step(manager, 30);
        EXPECT_EQ(game.rewards, 0) << c.what << ": showing is not earning";
        // Only a request no network could show is told at once that no ad came.
        const bool shown = (c.videoReady && c.asked.back() == "video") || (c.mobileReady && c.asked.back() == "mobile");
        EXPECT_EQ(game.misses, shown ? std::vector<RewardMiss>{} : std::vector<RewardMiss>{RewardMiss::NoAd}) << c.what;
    }
}

// With no network added the request is dropped silently: not even NoAd arrives, unlike a manager
// whose networks all turned it down.
TEST(AdRewardManager, EmptyManagerDoesNothing) {
    AdRewardManager manager;
    CountingListener game;
    manager.Show(&game);
    manager.OnRewarded();  // a stray report: nobody asked
    Step(manager, 30);
    EXPECT_EQ(game.rewards, 0);
    EXPECT_TRUE(game.misses.empty());
    EXPECT_FALSE(manager.HasPendingReward());
}

TEST(AdRewardManager, RewardReachesTheGameOnceFromTheFrameLoopAfterTheDelay) {
    std::vector<std::string> log;
    AdRewardManager manager;
    // The manager takes ownership, and the returned pointer stays usable for as long as the
    // manager keeps the placement.
    auto* reward = static_cast<FakeReward*>(manager.Add(std::make_unique<FakeReward>("video", 0, true, &log)));
    CountingListener game;
    manager.Show(&game);
    ASSERT_NE(reward->listener, nullptr);

    reward->listener->OnRewarded();  // the network's report
    EXPECT_EQ(game.rewards, 0) << "never from inside the network callback";
    // Five frames come to 0.083 s and seven to 0.117 s, so the two checks stand on either side of
    // the 0.1 s delay.
    Step(manager, 5);  // 0.083 s
    EXPECT_EQ(game.rewards, 0);
    Step(manager, 2);  // past 0.1 s
    EXPECT_EQ(game.rewards, 1);

    reward->listener->OnRewarded();  // a late second report for the same show
    Step(manager, 30);
    EXPECT_EQ(game.rewards, 1) << "at most once per Show";
}

TEST(AdRewardManager, ListenerThatIsGoneIsNeverCalled) {
    std::vector<std::string> log;
    AdRewardManager manager;
    auto* reward = static_cast<FakeReward*>(manager.Add(std::make_unique<FakeReward>("video", 0, true, &log)));
    // Held on the heap so that the test can end its life at a chosen moment, between the network's
    // report and the hand-over.
    auto game = std::make_unique<CountingListener>();
    manager.Show(game.get());
    reward->listener->OnRewarded();
    game.reset();  // the scene changed while the reward was on its way
    Step(manager, 30);  // must not touch the freed listener (the sanitizer build checks)
    // The reward of the vanished listener is dropped, not kept for whoever asks next; the
    // following request has to earn its own.
    EXPECT_FALSE(manager.HasPendingReward());

    // The next requester still gets its reward.
    CountingListener next;
    manager.Show(&next);
    reward->listener->OnRewarded();
    Step(manager, 10);
    EXPECT_EQ(next.rewards, 1);
}

TEST(VideoAdReward, OnlyAVideoWatchedToTheEndRewardsOncePerShow) {
    FakeVideoNetwork network;
    // The two ids differ so that the check on gameIds shows which one the platform picks. The
    // network is initialised during construction, before any Show.
    VideoAdData data{"ios-game", "android-game", 3, true};
    AdRewardManager manager;
    manager.Add(std::make_unique<VideoAdReward>(data, network, RunningPlatform::Android));
    EXPECT_EQ(network.gameIds, std::vector<std::string>{"android-game"});
    EXPECT_EQ(manager.Rewards()[0]->Order(), 3);
    CountingListener game;

    // Both endings go unrewarded but are told apart: Skipped arrives as ClosedEarly and Failed as
    // NoAd. Like a reward, a miss waits for the frame loop, hence the size taken before the
    // report.
    for (ShowResult early : {ShowResult::Skipped, ShowResult::Failed}) {
        manager.Show(&game);
        const size_t before = game.misses.size();
        network.Report(early);
        EXPECT_EQ(game.misses.size(), before) << "never from inside the network callback";
        Step(manager, 30);
        EXPECT_EQ(game.rewards, 0);
    }
    EXPECT_EQ(game.misses, (std::vector<RewardMiss>{RewardMiss::ClosedEarly, RewardMiss::NoAd}));

    manager.Show(&game);
    // Three counts the two early endings above and this request; each earlier ad was over, so the
    // next could be shown.
    EXPECT_EQ(network.shown.size(), 3u);
    network.Report(ShowResult::Finished);
    network.Report(ShowResult::Finished);  // a duplicate report
    Step(manager, 30);
    EXPECT_EQ(game.rewards, 1);
    EXPECT_EQ(game.misses.size(), 2u);

    network.ready = false;  // no fill
    manager.Show(&game);
    // The count stays at 3 because readiness is asked first and a network without an ad never gets
    // the Show call.
    EXPECT_EQ(network.shown.size(), 3u);
    Step(manager, 1);
    EXPECT_EQ(game.misses.back(), RewardMiss::NoAd);
}

TEST(VideoAdReward, LeavesTheNetworkWhenDestroyed) {
    FakeVideoNetwork network;
    {
        // The network is declared outside this block and outlives the reward, whose destructor can
        // therefore still unsubscribe from it.
        VideoAdReward reward(VideoAdData{"i", "a", 0, true}, network, RunningPlatform::IOS);
        EXPECT_EQ(network.gameIds, std::vector<std::string>{"i"});
        EXPECT_EQ(network.listeners.size(), 1u);
    }
    EXPECT_TRUE(network.listeners.empty());
}

TEST(AdMobReward, LoadsTrimmedUnitShowsWhenLoadedAndReloadsAfterClose) {
    FakeMobileAds sdk;
    // Spaces, tabs and line ends around the id are cut off before loading, so "\tandroid-unit \n"
    // is requested as "android-unit".
    RewardAdmobData data{" ios-unit ", "\tandroid-unit \n", 0, true};
    AdRewardManager manager;
    manager.Add(std::make_unique<AdMobReward>(data, sdk, RunningPlatform::Android));
    ASSERT_NE(sdk.events, nullptr);
    EXPECT_EQ(sdk.loads, std::vector<std::string>{"android-unit"});

    CountingListener game;
    // No frame runs between this refused request and the next Show, so its NoAd is still
    // undelivered when the new request replaces it.
    sdk.loaded = false;
    manager.Show(&game);
    EXPECT_EQ(sdk.shows, 0) << "nothing loaded, nothing shown";

    sdk.loaded = true;
    manager.Show(&game);
    EXPECT_EQ(sdk.shows, 1);
    // The close event alone does not say whether the ad was watched. Without an OnAdRewarded
    // before it, it counts as ClosedEarly.
    sdk.events->OnAdClosed();  // closed early: no reward event
    Step(manager, 30);
    EXPECT_EQ(game.rewards, 0);
    // One load came from construction and one from this close; the refused Show added none.
    EXPECT_EQ(sdk.loads.size(), 2u) << "a close asks for the next ad";
    EXPECT_EQ(game.misses, std::vector<RewardMiss>{RewardMiss::ClosedEarly}) << "the new request replaced the one with no ad";

    manager.Show(&game);
    // The reward event comes before the close, and the close that follows must not turn the earned
    // reward into a miss.
    sdk.events->OnAdRewarded();
    sdk.events->OnAdClosed();
    Step(manager, 30);
    EXPECT_EQ(game.rewards, 1);
    EXPECT_EQ(game.misses.size(), 1u) << "a rewarded close is no miss";
    EXPECT_EQ(sdk.loads.size(), 3u);
}

// ---- the pretend network in a running world, behind the engine's ad system ----

namespace {

// Being a component, this listener dies with its object. The count lives in the fixture and is
// reached by pointer, so it can still be read after the component is destroyed.
struct GameListener : Platform::Component<GameListener>, IRewardAdListener {
    int* rewards = nullptr;
    void OnRewarded() override { ++*rewards; }
};

class PretendAdWorld : public ::testing::Test {
protected:
    // Builds the ad system as an inactive template, lets the engine set up its own copy and
    // fetches the pointers from that copy. GetSystem comes after the engine's create pass because
    // the system has to exist by then.
    void SetUp() override {
        Platform::SceneObject* tpl = world.CreateObject("AdSystem");
        tpl->SetActive(false);
        tpl->AddComponent<AdSystem>();
        tpl->AddChild("RewardManager")->AddComponent<AdRewardManager>();
        Platform::SceneObject* net = tpl->AddChild("PretendNetwork");
        auto* pretend = net->AddComponent<Quillon::Pretend::PretendVideoAdNetwork>();
        pretend->m_duration = 3.0f;
        Platform::SceneObject* canvas = net->AddChild("AdCanvas");
        canvas->AddComponent<Platform::UiCanvas>()->sortOrder = 1000;
        canvas->AddComponent<Platform::UiScaler>();
        // The panel is built into the template before the engine copies it. The copy's m_panel
        // must then point to the copied panel; one still pointing to the template's would not be
        // under the engine object.
        pretend->BuildPanel(*canvas);
        world.CreatePass(tpl);

        Platform::SceneObject* engineObj = world.CreateObject("Engine");
        auto* engine = engineObj->AddComponent<Quillon::Core::QuillonEngine>();
        engine->m_systemTemplates = {tpl};
        world.CreatePass(engineObj);

        ads = engine->GetSystem<AdSystem>();
        ASSERT_NE(ads, nullptr);
        manager = ads->GetManager<AdRewardManager>();
        network = ads->GetNetwork<Quillon::Pretend::PretendVideoAdNetwork>();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(network, nullptr);
        ASSERT_NE(network->m_panel, nullptr);
        ASSERT_TRUE(network->m_panel->IsDescendantOf(engineObj)) << "the copy's own panel";
        // The network is initialised before the reward that uses it is added. The reward holds it
        // by reference, so network must stay alive with the manager.
        network->Initialize("pretend");
        manager->Add(std::make_unique<VideoAdReward>(VideoAdData{"pretend", "pretend", 0, true}, *network,
                                                     RunningPlatform::Android));

        gameObj = world.CreateObject("Game");
        game = gameObj->AddComponent<GameListener>();
        game->rewards = &rewards;
        world.CreatePass(gameObj);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Press and release land on the same spot, the centre of control for a tap on the close
    // button, and the frame afterwards lets the world process the input.
    void TapClose() {
        const Platform::Vector2 at = network->m_closeButton->Object()->Rect().WorldPosition();
        world.GetInput().PushDown(at);
        world.GetInput().PushUp(at);
        Frames(1);
    }

    Platform::World world;
    AdSystem* ads = nullptr;
    AdRewardManager* manager = nullptr;
    Quillon::Pretend::PretendVideoAdNetwork* network = nullptr;
    Platform::SceneObject* gameObj = nullptr;
    GameListener* game = nullptr;
    int rewards = 0;
};

}  // namespace

TEST_F(PretendAdWorld, ClosedEarlyGrantsNothing) {
    EXPECT_FALSE(network->m_panel->ActiveSelf());
    manager->Show(game);
    Frames(1);
    EXPECT_TRUE(network->m_panel->ActiveInHierarchy());
    // The label rounds the time left upwards: after 1 frame 2.98 s remain and it shows 3, after 61
    // frames 1.98 s remain and it shows 2.
    EXPECT_EQ(network->m_countdownLabel->text, "Reward in 3 s");
    Frames(60);
    EXPECT_EQ(network->m_countdownLabel->text, "Reward in 2 s");

    TapClose();
    EXPECT_FALSE(network->m_panel->ActiveSelf());
    // 240 frames are 4 s, longer than the whole 3 s video and the 0.1 s hand-over together, so a
    // countdown that kept running after the close would show up here.
    Frames(240);
    EXPECT_EQ(rewards, 0);
}

TEST_F(PretendAdWorld, RunToTheEndGrantsOnceThenShowsAgain) {
    manager->Show(game);
    Frames(179);  // just short of 3 s
    EXPECT_TRUE(network->IsShowing());
    EXPECT_EQ(rewards, 0);
    // 179 frames are 2.983 s and 181 are 3.017 s, so the video ends between the two checks.
    Frames(2);
    EXPECT_FALSE(network->IsShowing());
    EXPECT_FALSE(network->m_panel->ActiveSelf());
    EXPECT_EQ(rewards, 0) << "the hand-over waits 0.1 s";
    // Eight frames are 0.133 s, just past the hand-over delay.
    Frames(8);
    EXPECT_EQ(rewards, 1);
    Frames(120);
    EXPECT_EQ(rewards, 1);

    manager->Show(game);
    EXPECT_TRUE(network->IsShowing()) << "the next continue can show again";
}

TEST_F(PretendAdWorld, NoFillShowsNothing) {
    network->m_hasFill = false;
    manager->Show(game);
    Frames(1);
    EXPECT_FALSE(network->IsShowing());
    EXPECT_FALSE(network->m_panel->ActiveSelf());
    // Five seconds, enough for a hidden countdown and its hand-over to have run out.
    Frames(300);
    EXPECT_EQ(rewards, 0);
}

TEST_F(PretendAdWorld, ControllerDestroyedBeforeTheHandOverIsNotCalled) {
    manager->Show(game);
    Frames(181);  // finished; the 0.1 s hand-over is running
    ASSERT_TRUE(manager->HasPendingReward());
    // The object goes while the reward is pending. The manager must notice this when the 0.1 s are
    // over and drop the reward without calling the listener.
    world.Destroy(gameObj);
    Frames(20);
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(manager->HasPendingReward());
}
