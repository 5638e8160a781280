// The counted rate prompt: its file, the counter, the three answers and when the
// store page opens.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/core/QuillonEngine.h"
#include "framework/serialization/GamePersisters.h"
#include "framework/tween/TweenComponents.h"
#include "game/shell/ShellFakes.h"
#include "platform/EventTrigger.h"
#include "platform/Files.h"
#include "platform/World.h"
#include "rategame/RateGameManager.h"
#include "rategame/RatePersister.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using namespace RateGameSystem;
using Platform::SceneObject;
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kAndroid = "https://play.example/tessalune";
constexpr const char* kIos = "https://apps.example/tessalune";

// Adds one scale tween of two 0.1 s legs, to `to` and then back to 1. A press tween therefore
// lasts 0.2 s, and the tests that wait for one run 0.3 s of frames.
void ScaleTween(SceneObject* obj, const std::string& id, float to) {
    using namespace Quillon::Tween;
    auto* t = obj->AddComponent<TweenScale>();
    t->m_tweenData.m_id = id;
    t->m_type = TargetType::Rect;
    t->m_scaleData = {ScaleData({to, to}, 0.1f, Easing::Linear), ScaleData({1, 1}, 0.1f, Easing::Linear)};
}

class RateGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Start() loads the scene, and that load already reads and writes ratedata.txt, so the
        // world needs its file service before then.
        world.GetServices().files = &files;
        world.GetServices().urls = &urls;
    }
    // Kept apart from SetUp() so that a test can first put its own ratedata.txt in the folder,
    // which must be there when the scene loads.
    void Start(Platform::RunningPlatform platform = Platform::RunningPlatform::Android) {
        world.GetServices().platform = platform;
        world.RegisterScene("Lobby", [](Platform::World& w) {
            SceneObject* persisters = w.CreateObject("GamePersisters");
            persisters->SetActive(false);
            persisters->AddComponent<Quillon::Serialization::GamePersisters>();
            w.CreateObject("RatePersister", persisters)->AddComponent<RatePersister>();

            // This object is only the template listed in m_systemTemplates. The tests work on the
            // manager that the engine's GetSystem returns, not on this one.
            SceneObject* tpl = w.CreateObject("RateGameManager");
            tpl->SetActive(false);
            auto* manager = tpl->AddComponent<RateGameManager>();
            SceneObject* panel = w.CreateObject("Panel", tpl);
            ScaleTween(panel, "tw_show", 1.1f);
            ScaleTween(panel, "tw_hide", 0.9f);
            auto button = [&](const char* name) {
                SceneObject* b = w.CreateObject(name, panel);
                b->AddComponent<Platform::UiEventTrigger>();
                // The id is "onpress" plus the button's name, the same name the tests pass to
                // OnButtonPress. For "no" that gives "onpressno".
                ScaleTween(b, std::string("onpress") + name, 0.8f);
                return b;
            };
            manager->m_viewObj = panel;
            manager->m_buttonYes = button("ok");
            manager->m_buttonNo = button("no");
            manager->m_buttonClose = button("close");
            panel->SetActive(false);
            // With a threshold of 3, two counts keep the prompt away and the third lets it show.
            manager->m_showCounter = 3;
            manager->m_rateGameUrlAndroid = kAndroid;
            manager->m_rateGameUrlIOS = kIos;
            auto* engine = w.CreateObject("QuillonEngine")->AddComponent<Quillon::Core::QuillonEngine>();
            engine->m_systemTemplates = {persisters, tpl};
        });
        ASSERT_TRUE(world.LoadSceneNow("Lobby"));
        rate = Quillon::Core::QuillonEngine::Instance()->GetSystem<RateGameManager>();
        ASSERT_NE(rate, nullptr);
        ASSERT_NE(rate->Persister(), nullptr);
    }
    // Runs whole frames until the time is used up, rounding a part frame up: 0.3 s is about 18
    // frames. Tweens advance only through these calls.
    void Frames(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) world.Frame(kFrame);
    }
    std::string File() const { return TestSupport::ReadText(folder / "ratedata.txt"); }

    // The order of the members matters. `files` is built from the folder's path, so the folder
    // comes first, and `world` comes after the services it points to, so it is destroyed before
    // them.
    TestSupport::TempFolder folder;
    TestSupport::LogCapture log;
    Platform::Files files{folder.Path()};
    ShellTest::FakeUrlOpener urls;
    Platform::World world;
    RateGameManager* rate = nullptr;
};

// No test step saves anything here: loading the scene is enough to create the file. The text is
// compared whole, so key order and spacing count too.
TEST_F(RateGameTest, ANewPlayerGetsAFreshFile) {
    Start();
    EXPECT_EQ(File(), R"({"m_stopRateGame":false,"m_counter":0})");
    EXPECT_TRUE(log.Has("ptd data doesnt exist, create new"));
}

// The string "yes" stands where a bool belongs, which rejects the whole record. The valid counter
// of 2 is not rescued: the new file starts at 0, and the old text survives unchanged under the
// .bad name.
TEST_F(RateGameTest, AnUnreadableFileIsKeptAsideAndRecreated) {
    TestSupport::WriteText(folder / "ratedata.txt", R"({"m_stopRateGame":"yes","m_counter":2})");
    Start();
    EXPECT_EQ(File(), R"({"m_stopRateGame":false,"m_counter":0})");
    EXPECT_EQ(TestSupport::ReadText(folder / "ratedata.txt.bad"), R"({"m_stopRateGame":"yes","m_counter":2})");
    EXPECT_TRUE(log.Has("ptd data doesnt exist, create new"));
}

TEST_F(RateGameTest, CountsFromTheFileAreClampedToTheirRange) {
    TestSupport::WriteText(folder / "ratedata.txt", R"({"m_stopRateGame":false,"m_counter":-7})");
    Start();
    EXPECT_EQ(rate->Persister()->RateGameCount(), 0);
    EXPECT_FALSE(rate->IsExceedCounter());
    // At the top of its range the count stays there (no overflow) and still shows the prompt.
    rate->Persister()->SetRateGameCount(2147483647);
    // 2147483647 is the largest 32-bit signed value, so a plain increment would overflow.
    rate->AddCount();
    EXPECT_EQ(rate->Persister()->RateGameCount(), 2147483647);
    EXPECT_TRUE(rate->IsExceedCounter());
}

// Show(true) obeys the counter and is refused at 2 of 3. Once it does show, the count returns to
// 0, so the next counted prompt needs three more counts. Show(false) skips that check and works
// even at 0.
TEST_F(RateGameTest, ThePromptShowsOnceTheCounterReachesTheThreshold) {
    Start();
    rate->AddCount();
    rate->AddCount();
    rate->Show(true);
    EXPECT_FALSE(rate->IsShown());
    EXPECT_FALSE(rate->IsExceedCounter());
    rate->AddCount();
    EXPECT_TRUE(rate->IsExceedCounter());
    rate->Show(true);
    EXPECT_TRUE(rate->IsShown());
    EXPECT_EQ(rate->Persister()->RateGameCount(), 0);
    rate->Hide();
    rate->Show(false);  // the counter does not matter
    EXPECT_TRUE(rate->IsShown());
}

// The answer takes effect when the press tween ends, not at the press. It then hides the prompt
// and saves the stop flag, which blocks even Show(false), the call that ignores the counter.
TEST_F(RateGameTest, NoStopsThePromptForGood) {
    Start();
    rate->Show(false);
    rate->OnButtonPress("no");
    EXPECT_TRUE(rate->IsShown());  // until the press tween is done
    Frames(0.3f);
    EXPECT_FALSE(rate->IsShown());
    EXPECT_EQ(File(), R"({"m_stopRateGame":true,"m_counter":0})");
    rate->Show(false);
    EXPECT_FALSE(rate->IsShown());
    EXPECT_TRUE(urls.opened.empty());
}

class RateGameOkTest : public RateGameTest, public ::testing::WithParamInterface<Platform::RunningPlatform> {};

// Unlike the tests that call OnButtonPress directly, this one fires the button's own trigger, so
// it also covers the wiring from click to manager. After 0.1 s only the first leg of the tween has
// had its time, so no page may be open yet.
TEST_P(RateGameOkTest, OkOpensThePlatformsStorePageAfterItsPressTween) {
    Start(GetParam());
    rate->Show(false);
    ASSERT_TRUE(rate->IsShown());
    // The yes button's click, as a player's tap delivers it.
    rate->m_buttonYes->GetComponent<Platform::UiEventTrigger>()->Fire(Platform::PointerEventType::Click, {});
    EXPECT_TRUE(urls.opened.empty());
    Frames(0.1f);
    EXPECT_TRUE(urls.opened.empty());
    Frames(0.2f);
    // Comparing the whole list also proves that the page was opened exactly once.
    EXPECT_EQ(urls.opened, std::vector<std::string>{GetParam() == Platform::RunningPlatform::IOS ? kIos : kAndroid});
    EXPECT_FALSE(rate->IsShown());
    EXPECT_EQ(File(), R"({"m_stopRateGame":true,"m_counter":0})");
}

INSTANTIATE_TEST_SUITE_P(Platforms, RateGameOkTest,
                         ::testing::Values(Platform::RunningPlatform::Android, Platform::RunningPlatform::IOS));

TEST_F(RateGameTest, CloseOnlyHides) {
    Start();
    // The file is dated a day back so that any save would show as a newer write time, even one
    // that wrote the same text.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(folder / "ratedata.txt", old);
    rate->Show(false);
    rate->OnButtonPress("close");
    Frames(0.3f);
    EXPECT_FALSE(rate->IsShown());
    EXPECT_FALSE(rate->Persister()->StopRateGame());
    EXPECT_EQ(std::filesystem::last_write_time(folder / "ratedata.txt"), old);  // not saved
    // The fresh file left the count at 0, so these three calls reach the threshold exactly.
    rate->AddCount();
    rate->AddCount();
    rate->AddCount();
    rate->Show(true);
    EXPECT_TRUE(rate->IsShown());  // only postponed
}

// The panel has no tween with the id "onpressother", so the press has nothing to wait for and no
// answer follows.
TEST_F(RateGameTest, AButtonWithoutPressTweensDoesNothing) {
    Start();
    rate->Show(false);
    rate->OnButtonPress("other");
    Frames(0.3f);
    EXPECT_TRUE(rate->IsShown());
}

// The counter comes first here although saved files put it second: keys are accepted in either
// order.
TEST(RateRecord, ReadsTheFileFormat) {
    std::string error;
    auto record = ReadRateRecord(R"({"m_counter":4,"m_stopRateGame":true})", error);
    ASSERT_TRUE(record) << error;
    EXPECT_TRUE(record->m_stopRateGame);
    EXPECT_EQ(record->m_counter, 4);
    // The reader is strict about types and keys. It refuses a number in quotes, a count too large
    // for an int (1e20), a 1 in place of a bool, a missing key and an unknown one.
    for (const char* bad : {"", "[]", R"({"m_counter":"4","m_stopRateGame":true})", R"({"m_counter":1e20,"m_stopRateGame":true})",
                            R"({"m_stopRateGame":1,"m_counter":0})", R"({"m_counter":4})", R"({"m_counter":4,"m_stopRateGame":true,"x":1})"})
        EXPECT_FALSE(ReadRateRecord(bad, error)) << bad;
}

}  // namespace
