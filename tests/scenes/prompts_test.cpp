// The cross promotion and the rate prompt in the real game: the banner and popup fed
// by a loopback catalogue server through --promo-url's path, and the prompt after
// three finished games.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "crosspromo/CrossPromoBanner.h"
#include "crosspromo/CrossPromoManager.h"
#include "crosspromo/CrossPromoPopup.h"
#include "game/blocks/flow/GameController.h"
#include "game/bricks/rules/BricksGame.h"
#include "game/shell/ShellFakes.h"
#include "rategame/RateGameManager.h"
#include "rategame/RatePersister.h"
#include "scenes/BlockScene.h"
#include "scenes/LobbyScene.h"
#include "scenes/Looks.h"
#include "scenes/PromptSetup.h"
#include "scenes/SceneRig.h"
#include "support/HttpServer.h"
#include "support/Pictures.h"

namespace {

using SceneTest::SceneRig;
using Platform::Vector2;

template <class T>
T* System() {
    auto* engine = Quillon::Core::QuillonEngine::Instance();
    return engine ? engine->GetSystem<T>() : nullptr;
}

// Ends the running game as its board would, then waits for the end screen.
void FinishGame(SceneRig& rig) {
    Platform::SceneObject* obj = rig.World().Find("GameController");
    ASSERT_NE(obj, nullptr);
    auto* game = obj->GetComponent<Fernwick::Blocks::GameController>();
    ASSERT_NE(game, nullptr);
    game->SetIsGameOver(true);
    game->OnEnded();
    rig.Seconds(1.0f);
}

TEST(Prompts, TheRatePromptAsksAfterEveryThirdFinishedGameOfAnyMode) {
    SceneRig rig(Vector2{540, 960}, SceneTest::kTutorialsDone);
    ShellTest::FakeUrlOpener urls;
    rig.app->Core().SetUrlOpener(&urls);
    // A block game, then two BricksFall games: each finished one counts.
    const size_t looks[] = {0, Fernwick::Blocks::kBricksGameIndex, Fernwick::Blocks::kBricksGameIndex};
    ASSERT_TRUE(EnterScene(rig.World(), Fernwick::Blocks::Scenes::kLooks[looks[0]].Scene()));
    auto* rate = System<RateGameSystem::RateGameManager>();
    ASSERT_NE(rate, nullptr);
    for (int game = 1; game <= 3; ++game) {
        SCOPED_TRACE(game);
        rig.Seconds(1.5f);
        EXPECT_EQ(rig.World().ActiveSceneName(), Fernwick::Blocks::Scenes::kLooks[looks[game - 1]].Scene());
        FinishGame(rig);
        EXPECT_EQ(rate->Persister()->RateGameCount(), game);
        ASSERT_TRUE(rig.TapObject(Fernwick::Blocks::Scenes::kEndHomeButton));
        rig.Seconds(2.5f);
        ASSERT_EQ(rig.World().ActiveSceneName(), "Lobby");
        EXPECT_EQ(rate->IsShown(), game == 3);
        // No catalogue, no banner: the lobby keeps its own layout.
        EXPECT_EQ(rig.World().Find("content")->Rect().anchoredPosition.y, 0.0f);
        if (game < 3) {
            ASSERT_TRUE(rig.TapObject(Fernwick::Blocks::Scenes::kLooks[looks[game]].Scene()));
        }
    }
    // The player taps "Rate": the store page opens and the prompt never comes back.
    ASSERT_TRUE(rig.TapObject("yes"));
    rig.Seconds(0.5f);
    EXPECT_FALSE(rate->IsShown());
    EXPECT_EQ(urls.opened, std::vector<std::string>{"https://play.google.com/store/apps/details?id=games.fernwick.tessalune"});
    EXPECT_EQ(TestSupport::ReadText(rig.data / "ratedata.txt"), R"({"m_stopRateGame":true,"m_counter":0})");
}

TEST(Prompts, TheLobbyShowsTheBannerAndThePopupFromTheCatalogueServer) {
    TestSupport::HttpServer server;
    const std::string icon = TestSupport::PictureBytes(64, 64, 0xE85D75);
    const std::string poster = TestSupport::PictureBytes(90, 120, 0x555BE0, "jpg");
    server.http.Get(R"(/(icon\d|poster)\.(png|jpg))", [&](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.matches[1] == "poster" ? poster : icon, "image/png");
    });
    std::string catalogue;
    server.http.Get("/promo.json", [&](const httplib::Request&, httplib::Response& res) { res.set_content(catalogue, "application/json"); });
    ASSERT_TRUE(server.Start());
    catalogue = R"({"banners":[{"img":")" + server.Url("/icon1.png") + R"(","url":"https://games.example/one"},{"img":")" +
                server.Url("/icon2.png") + R"(","url":"https://games.example/two"}],"popups":[{"img":")" +
                server.Url("/poster.jpg") + R"(","url":"https://games.example/poster"}]})";

    SceneRig rig(Vector2{540, 960}, SceneTest::kTutorialsDone, {server.Url("/promo.json")});
    ShellTest::FakeUrlOpener urls;
    rig.app->Core().SetUrlOpener(&urls);
    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    auto* promo = System<CrossPromo::CrossPromoManager>();
    ASSERT_NE(promo, nullptr);
    EXPECT_EQ(promo->JsonUrl(), server.Url("/promo.json"));
    for (int i = 0; i < 5000 && promo->IsDownloading(); ++i) {
        rig.app->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(promo->IsDownloading());
    rig.Seconds(2.0f);  // the intro
    CrossPromo::CrossPromoBanner* banner = promo->m_banner;
    ASSERT_TRUE(banner->IsVisible());
    EXPECT_TRUE(banner->m_icons[1]->Object()->ActiveInHierarchy());
    EXPECT_FALSE(banner->m_icons[2]->Object()->ActiveInHierarchy());
    // The lobby's cards make room for the band along the bottom edge.
    rig.Seconds(1.0f);
    float lowest = 1e9f;
    for (const Fernwick::Blocks::Scenes::LookInfo& look : Fernwick::Blocks::Scenes::kLooks) {
        Platform::SceneObject* card = rig.World().Find(look.Scene());
        if (!card) continue;
        Vector2 corners[4];
        card->Rect().WorldCorners(corners);
        lowest = std::min(lowest, corners[0].y);
    }
    ASSERT_LT(lowest, 1e8f);  // the cards were found
    EXPECT_GE(lowest, Fernwick::Blocks::Scenes::kBannerBand - 0.5f);
    // A tap on the second icon opens its game's page.
    rig.Tap(banner->m_icons[1]->Rect().WorldPosition());
    EXPECT_EQ(urls.opened, std::vector<std::string>{"https://games.example/two"});

    // The popup comes two seconds after the lobby is entered again; its close button shuts it.
    ASSERT_TRUE(rig.TapObject(Fernwick::Blocks::Scenes::kLooks[0].Scene()));
    rig.Seconds(2.0f);
    ASSERT_TRUE(rig.TapObject(Fernwick::Blocks::Scenes::kHomeButton));
    rig.Seconds(1.0f);
    CrossPromo::CrossPromoPopup* popup = promo->m_popup;
    EXPECT_FALSE(popup->IsVisible());
    rig.Seconds(1.5f);
    ASSERT_TRUE(popup->IsVisible());
    rig.Seconds(0.3f);  // presses reach it once it has faded in
    rig.Tap(popup->m_closeButton->WorldPosition());
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_EQ(urls.opened.size(), 1u);
}

TEST(Prompts, OneDialogAtATimeEachClosedByTheBackKeyAndNoPanelButtonUnderADim) {
    TestSupport::HttpServer server;
    const std::string poster = TestSupport::PictureBytes(90, 120, 0x555BE0, "jpg");
    server.http.Get("/poster.jpg", [&](const httplib::Request&, httplib::Response& res) { res.set_content(poster, "image/jpeg"); });
    std::string catalogue;
    server.http.Get("/promo.json", [&](const httplib::Request&, httplib::Response& res) { res.set_content(catalogue, "application/json"); });
    ASSERT_TRUE(server.Start());
    catalogue = R"({"banners":[],"popups":[{"img":")" + server.Url("/poster.jpg") + R"(","url":"https://games.example/poster"}]})";

    SceneRig rig(Vector2{540, 960}, SceneTest::kTutorialsDone, {server.Url("/promo.json")});
    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    auto* promo = System<CrossPromo::CrossPromoManager>();
    auto* rate = System<RateGameSystem::RateGameManager>();
    ASSERT_NE(promo, nullptr);
    ASSERT_NE(rate, nullptr);
    for (int i = 0; i < 5000 && promo->IsDownloading(); ++i) {
        rig.app->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    rig.Seconds(2.0f);  // the intro

    // The settings panel's dim lies over the statistics button too.
    namespace S = Fernwick::Blocks::Scenes;
    ASSERT_TRUE(rig.TapObject(S::kSettingsButton));
    rig.Seconds(0.5f);
    rig.Tap(rig.World().Find(S::kStatisticsButton)->Rect().WorldPosition());
    rig.Seconds(0.5f);
    EXPECT_FALSE(rig.World().Find(S::kStatisticsPanel)->ActiveSelf());  // the dim took it
    ASSERT_TRUE(rig.TapObject(S::kSettingsButton));
    rig.Seconds(0.5f);
    EXPECT_TRUE(rig.World().Find(S::kSettingsPanel)->ActiveSelf());
    rig.World().GetInput().PushBack();
    rig.Seconds(0.5f);
    EXPECT_FALSE(rig.World().Find(S::kSettingsPanel)->ActiveSelf());

    // Back from a game with the rate prompt due and the popup due: the prompt first,
    // the popup only once it is closed, each by the back key.
    for (int i = 0; i < 3; ++i) rate->AddCount();
    ASSERT_TRUE(rig.TapObject(S::kLooks[0].Scene()));
    rig.Seconds(2.0f);
    ASSERT_TRUE(rig.TapObject(S::kHomeButton));
    rig.Seconds(4.0f);
    ASSERT_EQ(rig.World().ActiveSceneName(), "Lobby");
    CrossPromo::CrossPromoPopup* popup = promo->m_popup;
    EXPECT_TRUE(rate->IsShown());
    EXPECT_FALSE(popup->IsVisible());
    rig.World().GetInput().PushBack();
    rig.Seconds(0.5f);
    EXPECT_FALSE(rate->IsShown());
    EXPECT_TRUE(popup->IsVisible());
    rig.World().GetInput().PushBack();
    rig.Seconds(0.5f);
    EXPECT_FALSE(popup->IsVisible());
    EXPECT_EQ(rig.World().ActiveSceneName(), "Lobby");  // the back key went to the dialogs only
}

}  // namespace
