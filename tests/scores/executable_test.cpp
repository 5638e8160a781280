// The tessalune-scores program: its options, and a SIGKILL in the middle of a stream
// of submissions on both back-ends (every acknowledged score is there after a restart).
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "DailyGames.h"
#include "ServerRig.h"
#include "support/RunProgram.h"
#include "support/HttpServer.h"
#include "support/Spawn.h"

namespace {

using namespace ScoresTest;

// Runs the score server as a separate process and judges it from outside, by its exit code, its
// output and its HTTP answers. Bad options must end it with code 2 and a message naming the
// trouble, and SIGTERM must end it with 0. The kill test streams submissions from four threads,
// kills the server in the middle, starts it again on the same database and port, and asks for each
// player whose score was acknowledged.
TEST(ScoresProgram, HelpAndBadOptions) {
    const auto help = TestSupport::RunProgram("tessalune-scores", "--help");
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--db", "--port", "--listen", "--today"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {
        {"", "--db"},                                    // required
        {"--db x.db --bogus", "bogus"},
        {"--db x.db --port 70000", "--port"},
        {"--db x.db --port ten", "--port"},
        {"--db x.db --today 2027-02-30", "--today"},
        {"--db x.db --today yesterday", "--today"},
    };
    for (const Case& c : cases) {
        const auto run = TestSupport::RunProgram("tessalune-scores", c.args);
        EXPECT_EQ(run.code, 2) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << "\n" << run.out;
    }
}

// Waits until something answers on the port.
bool WaitForServer(int port, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        httplib::Client c("127.0.0.1", port);
        c.set_connection_timeout(0, 200000);
        // Any HTTP answer counts, an error status too, since the result is false only when no
        // response came back.
        if (auto r = c.Get("/v1/daily/2027-01-03/Hexa")) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(ScoresProgram, SigtermStopsItCleanly) {
    TestSupport::TempFolder tmp;
    // The port is chosen before the start because the child takes it as an option and the test
    // needs it to connect.
    const int port = TestSupport::ClosedPort();
    TestSupport::Child server("tessalune-scores", {"--db", tmp / "s.db", "--port", std::to_string(port)}, tmp / "log");
    ASSERT_TRUE(WaitForServer(port, std::chrono::seconds(20))) << TestSupport::ReadText(tmp / "log");
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(std::chrono::seconds(15)), 0) << TestSupport::ReadText(tmp / "log");
}

class ScoresProgramKill : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (!place.Skip().empty()) GTEST_SKIP() << place.Skip();
    }
    // Made with the fixture, before SetUp() runs, so the reason to skip is already known there.
    BackendPlace place{GetParam()};
};

TEST_P(ScoresProgramKill, EveryAcknowledgedScoreSurvivesASigkill) {
    const int port = TestSupport::ClosedPort();
    // Both limits are 0 because the senders share one address and post as fast as they can; with
    // limits on, many posts would get a 429 and the count below might not be reached.
    const std::vector<std::string> args = {"--db", place.Where(), "--port", std::to_string(port), "--today", "2027-01-03",
                                           "--player-limit", "0", "--address-limit", "0"};
    const std::string log = place.Folder() / "server.log";
    // One finished game serves for all posts: only the player id changes, so each 200 stands for a
    // separate player's row to look for later.
    const DailyGame game = PlayDaily(Blocks::kModes[1], kToday);
    const std::string path = DailyPath(kToday, Blocks::kModes[1].name);

    std::set<std::string> acknowledged;
    {
        TestSupport::Child server("tessalune-scores", args, log);
        ASSERT_TRUE(WaitForServer(port, std::chrono::seconds(20))) << TestSupport::ReadText(log);
        std::mutex mutex;
        std::atomic<bool> stop{false};
        std::vector<std::thread> senders;
        for (int t = 0; t < 4; ++t)
            senders.emplace_back([&, t] {
                httplib::Client c("127.0.0.1", port);
                c.set_read_timeout(5, 0);
                for (int i = 0; !stop; ++i) {
                    // Thread and counter together make the id unique, as in killed-2-17, so the
                    // set's size is the number of acknowledged players.
                    const std::string player = "killed-" + std::to_string(t) + "-" + std::to_string(i);
                    auto r = c.Post(path.c_str(), Body(player, "K", game.record), "application/json");
                    if (!r) break;  // the server is gone
                    // A player is noted only after the whole answer has arrived. A post cut off by
                    // the kill may have been stored or not, and the test claims nothing about it.
                    if (r->status == 200) {
                        std::lock_guard<std::mutex> lock(mutex);
                        acknowledged.insert(player);
                    }
                }
            });
        // Kill once a good number went through, while the stream goes on.
        for (int waited = 0; waited < 2000; ++waited) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                // The lock is held just for this look, so the senders can go on adding while the
                // loop sleeps.
                if (acknowledged.size() >= 150) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        server.Signal(SIGKILL);
        // Wait() gives -1 here rather than an exit code, which shows that the signal ended the
        // server and not an orderly exit.
        EXPECT_EQ(server.Wait(std::chrono::seconds(10)), -1);
        stop = true;
        // The senders are joined before the restart, so none of them can post to the second
        // server, and the set is read below without the lock.
        for (auto& s : senders) s.join();
    }
    ASSERT_GE(acknowledged.size(), 150u);

    TestSupport::Child again("tessalune-scores", args, log + ".2");
    ASSERT_TRUE(WaitForServer(port, std::chrono::seconds(20))) << TestSupport::ReadText(log + ".2");
    httplib::Client client("127.0.0.1", port);
    auto all = client.Get(path.c_str());
    ASSERT_TRUE(all);
    // At least, not exactly: a score may have been stored whose answer was lost in the kill. With
    // 150 acknowledged and two such posts, the server would count 152.
    EXPECT_GE(nlohmann::json::parse(all->body)["players"].get<int64_t>(), int64_t(acknowledged.size()));
    int missing = 0;
    for (const std::string& player : acknowledged) {
        auto r = client.Get((path + "?top=1&player=" + player).c_str());
        // The answer holds a rank only for a player the store knows. A failed request or
        // unreadable body counts as missing as well.
        if (!r || !nlohmann::json::parse(r->body, nullptr, false).contains("rank")) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << acknowledged.size();
}

INSTANTIATE_TEST_SUITE_P(Backends, ScoresProgramKill, testing::Values("sqlite", "postgresql"), BackendName);

}  // namespace
