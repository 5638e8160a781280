// The game's side of the daily scores against the real server: a game ended with no
// server waits in the outbox file and goes when the server is up, the outbox outlives
// the process and keeps to its bound, a refused game leaves it, the player id stays.
#include <gtest/gtest.h>

#include <thread>

#include "DailyGames.h"
#include "ServerRig.h"
#include "game/shell/DailyScores.h"
#include "platform/Files.h"
#include "platform/Web.h"
#include "support/HttpServer.h"
#include "support/LogCapture.h"

namespace {

using namespace ScoresTest;
using Fernwick::Blocks::DailyScores;

// Moves the client on until `done` or the bound; the clock it sees runs a minute a
// step, so retry waits pass at once.
template <class Done>
bool Pump(DailyScores& scores, Platform::Web& web, double& now, Done done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
        web.Poll();
        scores.Update(now += 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

TEST(DailyScoresClient, WaitsOfflineThenSendsAndKeepsItsOutboxBounded) {
    TestSupport::TempFolder data;
    Platform::Web web;
    double now = 0.0;
    const DailyGame game = PlayDaily(Blocks::kModes[0], kToday);
    const std::string record = game.record.dump();
    std::string id;
    {
        DailyScores offline("http://127.0.0.1:" + std::to_string(TestSupport::ClosedPort()), data.Path(), &web);
        id = offline.PlayerId();
        EXPECT_EQ(id.size(), 32u);
        offline.Submit(kToday, 0, record);
        EXPECT_EQ(offline.Waiting(), 1u);
        // A few failed tries later it still waits, and says nothing of a percentile.
        for (int i = 0; i < 50; ++i) {
            web.Poll();
            offline.Update(now += 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(offline.Waiting(), 1u);
        EXPECT_FALSE(offline.Percentile(kToday, 0));
    }  // the game quits (or is killed: the outbox was written when the game ended)
    EXPECT_TRUE(Platform::Files::Exists(data / DailyScores::kOutboxFile));

    BackendPlace place("sqlite");
    ServerRig rig(place);
    ASSERT_TRUE(rig.Up());
    DailyScores online("http://127.0.0.1:" + std::to_string(rig.port), data.Path(), &web);
    EXPECT_EQ(online.PlayerId(), id);  // kept in the data folder
    EXPECT_EQ(online.Waiting(), 1u);
    ASSERT_TRUE(Pump(online, web, now, [&] { return online.Waiting() == 0; }));
    EXPECT_EQ(online.Percentile(kToday, 0), 0);  // the only player so far
    const nlohmann::json standing = rig.GetJson(DailyPath(kToday, Blocks::kModes[0].name) + "?player=" + id);
    EXPECT_EQ(standing["players"], 1);
    EXPECT_EQ(standing["rank"], 1);
    EXPECT_EQ(standing["top"][0]["score"], game.score);

    online.RequestTop(kToday, 0);
    ASSERT_TRUE(Pump(online, web, now, [&] { return online.Top(kToday, 0) != nullptr; }));
    ASSERT_EQ(online.Top(kToday, 0)->size(), 1u);
    EXPECT_EQ((*online.Top(kToday, 0))[0].name, online.PlayerName());

    // A game the server refuses for good leaves the outbox and is not tried again.
    nlohmann::json cheat = game.record;
    cheat["moves"].erase(cheat["moves"].size() - 1);
    online.Submit(kToday, 2, cheat.dump());
    ASSERT_TRUE(Pump(online, web, now, [&] { return online.Waiting() == 0; }));
    EXPECT_FALSE(online.Percentile(kToday, 2));
}

TEST(DailyScoresClient, OutboxKeepsToItsBoundAcrossRestarts) {
    TestSupport::TempFolder data;
    Platform::Web web;
    const std::string closed = "http://127.0.0.1:" + std::to_string(TestSupport::ClosedPort());
    const DailyGame game = PlayDaily(Blocks::kModes[4], kToday);
    {
        DailyScores scores(closed, data.Path(), &web);
        for (int i = 0; i < 40; ++i) scores.Submit(kToday, 4, game.record.dump());
        EXPECT_EQ(scores.Waiting(), DailyScores::kMaxOutbox);
    }
    DailyScores again(closed, data.Path(), &web);
    EXPECT_EQ(again.Waiting(), DailyScores::kMaxOutbox);
    EXPECT_LE(TestSupport::ReadText(data / DailyScores::kOutboxFile).size(), DailyScores::kMaxOutboxBytes + 4096);

    // A damaged outbox is kept aside and started anew; a damaged id is made again.
    TestSupport::WriteText(data / DailyScores::kOutboxFile, "{\"items\":[[[[[[[[[[[[[[");
    TestSupport::WriteText(data / DailyScores::kIdFile, "not an id\n");
    DailyScores fresh(closed, data.Path(), &web);
    EXPECT_EQ(fresh.Waiting(), 0u);
    EXPECT_EQ(fresh.PlayerId().size(), 32u);
    EXPECT_NE(fresh.PlayerId(), "not an id");

    // No address: nothing is kept or sent.
    TestSupport::TempFolder quiet;
    DailyScores off("", quiet.Path(), &web);
    off.Submit(kToday, 4, game.record.dump());
    EXPECT_EQ(off.Waiting(), 0u);
    EXPECT_FALSE(Platform::Files::Exists(quiet / DailyScores::kOutboxFile));
}

// The outbox's room is counted as written: a body of control characters takes six
// bytes a character in the file. An edited outbox near the reader's cap once made the
// game write a file its own next start set aside (found by the scores_outbox fuzz
// target): now the games over the room go at start, and what is written reads back.
TEST(DailyScoresClient, AnOutboxOverItsRoomAsWrittenIsTrimmedSoItReadsBack) {
    TestSupport::TempFolder data;
    Platform::Web web;
    const std::string closed = "http://127.0.0.1:" + std::to_string(TestSupport::ClosedPort());
    std::string escaped;
    for (size_t i = 0; i < (Platform::Files::kMaxReadBytes - 4096) / 6; ++i) escaped += "\\u0001";
    const std::string item = R"({"date":"2027-01-03","mode":1,"body":")";
    TestSupport::WriteText(data / DailyScores::kOutboxFile,
                           R"({"v":1,"items":[)" + item + R"(x"},)" + item + escaped + R"("}]})");
    ASSERT_LT(TestSupport::ReadText(data / DailyScores::kOutboxFile).size(), Platform::Files::kMaxReadBytes);
    const DailyGame game = PlayDaily(Blocks::kModes[1], kToday);
    {
        TestSupport::LogCapture log;
        DailyScores scores(closed, data.Path(), &web);
        EXPECT_EQ(scores.Waiting(), 1u);  // the small one; the large one was over the room
        EXPECT_TRUE(log.Has("daily scores : 1 waiting games over the outbox's room were dropped"));
        scores.Submit(kToday, 1, game.record.dump());
        EXPECT_EQ(scores.Waiting(), 2u);
    }
    EXPECT_LE(TestSupport::ReadText(data / DailyScores::kOutboxFile).size(), DailyScores::kMaxOutboxBytes);
    DailyScores again(closed, data.Path(), &web);
    EXPECT_EQ(again.Waiting(), 2u);
}

}  // namespace
