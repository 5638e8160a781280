// The real game against a hostile catalogue server: a picture that froze the frame
// for ever, or one whose download never ends, leaves the game running, and the first
// SIGTERM still saves and ends it. And quitting while the lobby's cached pictures
// are decoded off the frame is a clean end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "support/HostilePictures.h"
#include "support/HttpServer.h"
#include "support/Pictures.h"
#include "support/RunProgram.h"
#include "support/Spawn.h"
#include "support/TempFolder.h"

namespace {

using TestSupport::ReadText;

TEST(PromoQuit, TheFirstSigtermEndsTheGameWhileAHostilePictureIsFetched) {
    struct Case {
        const char* what;
        std::string waitFor;  // the log line after which the signal comes
    };
    const std::vector<Case> cases = {
        {"a PNG of 42 bytes cut short", "cross promo : Load Failed: PNG cut short"},
        {"a picture whose download never ends", "cross promo : Load Icon stored(0) 0 - fileName : stall.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<bool> release{false};
        TestSupport::HttpServer server;
        const bool stall = std::string(c.what).find("never") != std::string::npos;
        server.http.Get("/promo.json", [&](const httplib::Request&, httplib::Response& res) {
            const std::string name = stall ? "stall.png" : "cut.png";
            res.set_content(R"({"banners":[{"img":")" + server.Url("/img/" + name) + R"(","url":""}],"popups":[]})",
                            "application/json");
        });
        server.http.Get("/img/cut.png", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(TestSupport::CutPng42(), "image/png");
        });
        server.http.Get("/img/stall.png", [&](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 4000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.status = 404;
        });
        ASSERT_TRUE(server.Start());
        TestSupport::TempFolder tmp;
        TestSupport::Child game("tessalune",
                                {"--headless", "--frames", "100000000", "--verbose", "--data-dir", tmp / "data",
                                 "--promo-url", server.Url("/promo.json")},
                                tmp / "out.txt");
        ASSERT_TRUE(game.Running());
        for (int i = 0; i < 1500 && ReadText(tmp / "out.txt").find(c.waitFor) == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_NE(ReadText(tmp / "out.txt").find(c.waitFor), std::string::npos) << ReadText(tmp / "out.txt");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // frames go on meanwhile
        game.Signal(SIGTERM);
        EXPECT_EQ(game.Wait(std::chrono::seconds(30)), 0);
        release = true;
        const std::string out = ReadText(tmp / "out.txt");
        EXPECT_NE(out.find("stopped by SIGTERM"), std::string::npos) << out;
        EXPECT_EQ(ReadText(tmp / "data/crosspromo.txt"), R"({"banners":[],"popups":[]})");
        EXPECT_FALSE(std::filesystem::exists(tmp / "data/crosspromo/cut.png"));
    }
}

// Four cached pictures of the largest size allowed take far longer to decode than a
// few headless frames: the game ends with their threads still at work.
TEST(PromoQuit, TheGameEndsCleanlyWhileTheLobbysCachedPicturesDecode) {
    TestSupport::TempFolder tmp;
    const std::string big = TestSupport::NoisePngBytes(2048, 1536);
    std::filesystem::create_directories(tmp / "data/crosspromo");
    std::string banners;
    for (int i = 0; i < 4; ++i) {
        const std::string name = std::to_string(i) + ".png";
        TestSupport::WriteText(tmp / ("data/crosspromo/" + name), big);
        banners += std::string(i ? "," : "") + R"({"img":"http://h/)" + name + R"(","url":""})";
    }
    TestSupport::WriteText(tmp / "data/crosspromo.txt", R"({"banners":[)" + banners + R"(],"popups":[]})");
    for (const char* frames : {"1", "3"}) {
        SCOPED_TRACE(frames);
        const TestSupport::ProgramRun run =
            TestSupport::RunGame(std::string("--headless --verbose --frames ") + frames + " --data-dir '" + (tmp / "data") + "'");
        EXPECT_EQ(run.code, 0) << run.out;
        EXPECT_EQ(run.out.find("refused"), std::string::npos) << run.out;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(ReadText(tmp / ("data/crosspromo/" + std::to_string(i) + ".png")), big) << i;
    }
}

}  // namespace
