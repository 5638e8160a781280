// The analytics adapter's states with their exact log lines, the system's
// gathering, and the local SDK's file: one line per activation, rotation, switch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/analytic/AnalyticSystem.h"
#include "framework/analytic/FBAnalytic.h"
#include "framework/analytic/LocalAnalyticsSdk.h"
#include "framework/serialization/JsonDataSerializer.h"
#include "framework/serialization/SettingsPersister.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/World.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using namespace Quillon::Analytic;
using Platform::World;
using TestSupport::LogCapture;
using TestSupport::ReadText;
using TestSupport::TempFolder;
using TestSupport::WriteText;

namespace {

// Answers the init request at once (success or failure) or keeps it pending.
struct FakeSdk : IAnalyticsSdk {
    // Init reads this on each request, so a test can change it between two requests, as the retry
    // test does when it goes from Fail to Succeed.
    enum class Answer { Succeed, Fail, Pending } answer = Answer::Succeed;
    bool initialized = false;
    int initRequests = 0;
    int activations = 0;
    // Filled when a request arrives in Pending mode and moved out by Complete. It is empty in the
    // other modes.
    std::function<void()> pending;

    bool IsInitialized() const override { return initialized; }
    // In Pending mode the callback is stored and nothing else changes. Otherwise the callback runs
    // before Init returns, so the caller sees the answer while it is still inside its own request.
    void Init(std::function<void()> done) override {
        ++initRequests;
        if (answer == Answer::Pending) {
            pending = std::move(done);
            return;
        }
        // The flag must be set before the callback runs. The callback takes no argument, so
        // IsInitialized is where the outcome can be read.
        initialized = answer == Answer::Succeed;
        done();
    }
    void ActivateApp() override { ++activations; }
    // Gives the late answer to a request held by Pending. Call it only after such a request, since
    // calling an empty std::function throws.
    void Complete(bool ok) {
        initialized = ok;
        // The callback is moved to a local first, so a new Init made from inside it can store its
        // own callback without replacing the one that is running.
        auto done = std::move(pending);
        done();
    }
};

class FBAnalyticTest : public ::testing::Test {
protected:
    // Builds and wires the objects but does not call InitSystem. Each test sets the SDK's state
    // first and then starts the system itself.
    void SetUp() override {
        SceneObject* sys = world.CreateObject("AnalyticSystem");
        system = sys->AddComponent<AnalyticSystem>();
        SceneObject* child = world.CreateObject("FBAnalytic", sys);
        child->SetActive(false);  // gathered all the same
        fb = child->AddComponent<FBAnalytic>();
        fb->m_sdk = &sdk;
    }
    using SceneObject = Platform::SceneObject;
    // The adapter's own lines, in order.
    std::vector<std::string> Lines() const {
        // Nothing is filtered out here, so a captured line from any other code would also break
        // the exact comparisons.
        std::vector<std::string> out;
        for (const auto& l : log.lines) out.push_back(l.text);
        return out;
    }

    LogCapture log;
    World world;
    FakeSdk sdk;
    AnalyticSystem* system = nullptr;
    FBAnalytic* fb = nullptr;
};

using LogLines = std::vector<std::string>;

}  // namespace

// The whole chain runs inside InitSystem: the request goes out, the fake succeeds and the callback
// reports the activation. The count is therefore already 1 when InitSystem returns.
TEST_F(FBAnalyticTest, StartInitialisesAndTheAnswerReportsTheActivation) {
    system->InitSystem();
    EXPECT_EQ(system->GetAnalytic<FBAnalytic>(), fb);
    EXPECT_EQ(sdk.initRequests, 1);
    EXPECT_EQ(sdk.activations, 1);
    // The SDK answered inside the request: the flag is not left set.
    EXPECT_FALSE(fb->StillTryingToInit());
    EXPECT_EQ(Lines(), (LogLines{"FB ** : INIT START"}));

    system->OnApplicationPause(true);  // background: nothing
    EXPECT_EQ(sdk.activations, 1);
    // The SDK is ready by now, so the return activates directly, raising the count from 1 to 2 and
    // logging its own line.
    system->OnApplicationPause(false);
    EXPECT_EQ(sdk.activations, 2);
    EXPECT_EQ(Lines(), (LogLines{"FB ** : INIT START", "FB ** : ACTIVE PAUSE"}));
}

TEST_F(FBAnalyticTest, AlreadyInitialisedAtStartReportsAtOnce) {
    sdk.initialized = true;
    system->InitSystem();
    EXPECT_EQ(sdk.initRequests, 0);
    EXPECT_EQ(sdk.activations, 1);
    // Compared letter for letter, so this must stay equal to the text the adapter writes.
    EXPECT_EQ(Lines(), (LogLines{"FB ** : ACTIVE STRART"}));
}

// While an answer is outstanding, StillTryingToInit is true and CanInit is false. That keeps a
// trip to the background and back from sending a second request.
TEST_F(FBAnalyticTest, AReturnWhileTheFirstInitIsPendingDoesNothing) {
    sdk.answer = FakeSdk::Answer::Pending;
    system->InitSystem();
    EXPECT_TRUE(fb->StillTryingToInit());
    EXPECT_FALSE(fb->CanInit());
    system->OnApplicationPause(true);
    system->OnApplicationPause(false);
    EXPECT_EQ(sdk.initRequests, 1);
    EXPECT_EQ(sdk.activations, 0);
    EXPECT_EQ(Lines(), (LogLines{"FB ** : INIT START"}));

    // The activation comes from the stored callback, not from the earlier return to the
    // foreground, which left the count at 0.
    sdk.Complete(true);
    EXPECT_EQ(sdk.activations, 1);
    EXPECT_FALSE(fb->StillTryingToInit());
}

// A failed answer must clear the trying flag and leave CanInit true, otherwise no later return
// could try again.
TEST_F(FBAnalyticTest, AFailedInitIsLoggedAndTriedAgainAtTheNextReturn) {
    sdk.answer = FakeSdk::Answer::Fail;
    system->InitSystem();
    EXPECT_EQ(sdk.activations, 0);
    EXPECT_FALSE(fb->StillTryingToInit());
    EXPECT_TRUE(fb->CanInit());
    system->OnApplicationPause(true);
    EXPECT_EQ(sdk.initRequests, 1);  // going to the background tries nothing

    sdk.answer = FakeSdk::Answer::Succeed;
    system->OnApplicationPause(false);
    EXPECT_EQ(sdk.initRequests, 2);
    EXPECT_EQ(sdk.activations, 1);
    // The failure line stands before INIT START because the fake answers inside Init, and the
    // adapter writes INIT START only after that call has come back.
    EXPECT_EQ(Lines(), (LogLines{"Failed to Initialize the Facebook SDK", "FB ** : INIT START", "FB ** : INIT PAUSE"}));
}

// With no SDK both entry points must pass quietly: no request, no activation and not even a
// failure line.
TEST_F(FBAnalyticTest, NoSdkSendsNothing) {
    fb->m_sdk = nullptr;
    system->InitSystem();
    system->OnApplicationPause(false);
    EXPECT_FALSE(fb->CanInit());
    EXPECT_TRUE(Lines().empty());
}

namespace {

class LocalSdkTest : public ::testing::Test {
protected:
    // The services are in place before any component is created. Neither Init is called here, so a
    // test can still put files in the folder that a start should find.
    void SetUp() override {
        world.GetServices().files = &files;
        world.GetServices().clock = &clock;
        settings = world.CreateObject("settings")->AddComponent<Quillon::Serialization::SettingsPersister>();
        sdk = world.CreateObject("sdk")->AddComponent<LocalAnalyticsSdk>();
        sdk->m_settings = settings;
    }
    // The settings record as a start loads it (the SDK's Init comes after).
    void StartSettings() { settings->Init(serializer); }
    // Must stay above files, which is built from its path: members are constructed in the order of
    // their declaration.
    TempFolder data;
    Platform::Files files{data.Path()};
    Platform::Clock clock = Platform::Clock::Simulated();
    World world;
    Quillon::Serialization::JsonDataSerializer serializer;
    Quillon::Serialization::SettingsPersister* settings = nullptr;
    LocalAnalyticsSdk* sdk = nullptr;
};

}  // namespace

// The settings are not loaded in this test, and the SDK still counts as enabled.
TEST_F(LocalSdkTest, EachActivationAppendsOneLineWithTheTime) {
    EXPECT_FALSE(sdk->IsInitialized());
    bool done = false;
    sdk->Init([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(sdk->IsInitialized());
    EXPECT_TRUE(sdk->Enabled());
    sdk->ActivateApp();
    clock.Advance(90);
    sdk->ActivateApp();
    // The clock was moved by 90 seconds, so the second time is 1704067200 + 90 = 1704067290. The
    // first line must survive the second write.
    EXPECT_EQ(ReadText(data / LocalAnalyticsSdk::kLogName),
              "{\"event\":\"activate\",\"time\":1704067200}\n{\"event\":\"activate\",\"time\":1704067290}\n");
}

TEST_F(LocalSdkTest, SwitchedOffWritesNothingAndTheSwitchIsKept) {
    StartSettings();
    // The callback is empty here. Init has to test for that, because calling an empty
    // std::function throws.
    sdk->Init({});
    ASSERT_TRUE(sdk->SetEnabled(false));
    sdk->ActivateApp();
    EXPECT_FALSE(std::filesystem::exists(data / LocalAnalyticsSdk::kLogName));
    // The switch is on disk as soon as SetEnabled returns. The whole record is compared, so the
    // key order and the defaults of the other settings count too.
    EXPECT_EQ(ReadText(data / Quillon::Serialization::SettingsPersister::kFileName),
              R"({"sfx":true,"bgm":true,"analytics":false,"lang":""})");

    // The next run reads it back.
    auto* reread = world.CreateObject("reread")->AddComponent<Quillon::Serialization::SettingsPersister>();
    // A second persister stands for the next run. It shares only the folder with the first, so the
    // false read below can come only from the file.
    reread->Init(serializer);
    auto* next = world.CreateObject("next")->AddComponent<LocalAnalyticsSdk>();
    next->m_settings = reread;
    next->Init({});
    EXPECT_FALSE(next->Enabled());
    next->SetEnabled(true);
    next->ActivateApp();
    EXPECT_TRUE(std::filesystem::exists(data / LocalAnalyticsSdk::kLogName));
}

TEST_F(LocalSdkTest, TheFileMovesAsideAtOneMebibyte) {
    const std::string line = "{\"event\":\"activate\",\"time\":1704067200}\n";
    // Filled until one more line would pass the limit. With a limit of 1048576 bytes, 26886 lines
    // of 39 bytes give 1048554, and the next line would make 1048593.
    std::string full;
    while (full.size() + line.size() <= LocalAnalyticsSdk::kRotateBytes) full += line;
    WriteText(data / LocalAnalyticsSdk::kLogName, full);
    // A file set aside by an earlier rotation. The new rotation must replace it, as the last check
    // shows.
    WriteText(data / (std::string(LocalAnalyticsSdk::kLogName) + ".1"), "oldest");
    sdk->Init({});
    sdk->ActivateApp();
    // The line that caused the move opens the new file, so no activation is lost or written twice.
    EXPECT_EQ(ReadText(data / LocalAnalyticsSdk::kLogName), line);
    EXPECT_EQ(ReadText(data / (std::string(LocalAnalyticsSdk::kLogName) + ".1")), full);
}

TEST_F(LocalSdkTest, TheSwitchOfAnEarlierVersionsOwnFileIsKept) {
    // Has to be written before StartSettings, which takes the switch over from it when the
    // settings load.
    WriteText(data / Quillon::Serialization::SettingsPersister::kOldAnalyticsFile, R"({"enabled":false})");
    StartSettings();
    sdk->Init({});
    EXPECT_FALSE(sdk->Enabled());
    sdk->ActivateApp();
    EXPECT_FALSE(std::filesystem::exists(data / LocalAnalyticsSdk::kLogName));
    // The old file is only read: its text is the same afterwards.
    EXPECT_EQ(ReadText(data / Quillon::Serialization::SettingsPersister::kOldAnalyticsFile), R"({"enabled":false})");
}

TEST_F(LocalSdkTest, ALinkedLogIsNeitherReadThroughNorCopied) {
    TempFolder elsewhere;
    WriteText(elsewhere / "private.txt", "not the game's\n");
    ASSERT_EQ(::symlink((elsewhere / "private.txt").c_str(), (data / LocalAnalyticsSdk::kLogName).c_str()), 0);
    sdk->Init({});
    // The target is far below the size limit, yet the link is moved aside under the .1 name and a
    // new file takes the line. Appending through the link would have changed the target.
    sdk->ActivateApp();
    EXPECT_EQ(ReadText(data / LocalAnalyticsSdk::kLogName), "{\"event\":\"activate\",\"time\":1704067200}\n");
    EXPECT_TRUE(std::filesystem::is_symlink(data / (std::string(LocalAnalyticsSdk::kLogName) + ".1")));
    EXPECT_EQ(ReadText(elsewhere / "private.txt"), "not the game's\n");
}
