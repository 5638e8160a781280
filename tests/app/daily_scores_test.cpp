// A daily game and the score server, as a player meets them: the game that ends goes to
// a real tessalune-scores in the background and the end screen says how it did; with
// the server away it waits in the outbox and the end screen says nothing of it.
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <thread>

#include "support/HttpServer.h"
#include "support/RunProgram.h"
#include "support/Spawn.h"
#include "support/TempFolder.h"

namespace {

// The bot's first game of that deal ends (end screen up) by frame 1500.
const std::string kGame = "--headless --seed 3 --autoplay --frames 6000 --stop-at-end --daily 2026-12-25 --scene Glitter";

std::string TextOf(const nlohmann::json& state, const std::string& id) {
    for (const auto& t : state["texts"])
        if (t["id"] == id) return t["text"];
    return {};
}

TEST(DailyScores, TheEndScreenSaysHowTheGameDidOnceTheServerAnswered) {
    TestSupport::TempFolder tmp;
    const int port = TestSupport::ClosedPort();
    TestSupport::Child server("tessalune-scores",
                              {"--db", tmp / "scores.db", "--port", std::to_string(port), "--today", "2026-12-25"},
                              tmp / "server.log");
    httplib::Client client("127.0.0.1", port);
    // Up yet? (Another mode: a day's standing is kept for a second once read.)
    for (int i = 0; i < 200 && !client.Get("/v1/daily/2026-12-25/Hexa"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));

    const auto r = TestSupport::RunProgram("tessalune", kGame + " --data-dir '" + (tmp / "data") +
                                                            "' --scores-url http://127.0.0.1:" + std::to_string(port) +
                                                            " --dump-state '" + (tmp / "state.json") + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    const nlohmann::json state = nlohmann::json::parse(TestSupport::ReadText(tmp / "state.json"));
    ASSERT_EQ(state["screens"]["end"], true);
    EXPECT_EQ(TextOf(state, "daily_percentile"), "Better than 0% of today's players");  // the day's only player
    EXPECT_EQ(TextOf(state, "share_button"), "Share");

    // The server kept the score its own replay made: the one the player saw.
    auto standing = client.Get("/v1/daily/2026-12-25/Glitter?top=10");
    ASSERT_TRUE(standing);
    const nlohmann::json s = nlohmann::json::parse(standing->body);
    EXPECT_EQ(s["players"], 1);
    ASSERT_EQ(s["top"].size(), 1u);
    EXPECT_EQ(s["top"][0]["score"], state["score"]) << TestSupport::ReadText(tmp / "server.log");
    const nlohmann::json outbox = nlohmann::json::parse(TestSupport::ReadText(tmp / "data/scores-outbox.json"));
    EXPECT_TRUE(outbox["items"].empty());
}

TEST(DailyScores, OfflineTheGameWaitsInTheOutboxAndTheEndScreenSaysNothingOfIt) {
    TestSupport::TempFolder tmp;
    const auto r = TestSupport::RunProgram("tessalune", kGame + " --data-dir '" + tmp.Path() +
                                                            "' --scores-url http://127.0.0.1:" +
                                                            std::to_string(TestSupport::ClosedPort()) + " --dump-state '" +
                                                            (tmp / "state.json") + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    const nlohmann::json state = nlohmann::json::parse(TestSupport::ReadText(tmp / "state.json"));
    ASSERT_EQ(state["screens"]["end"], true);
    EXPECT_EQ(TextOf(state, "daily_percentile"), "");
    EXPECT_EQ(TextOf(state, "share_button"), "Share");
    const nlohmann::json outbox = nlohmann::json::parse(TestSupport::ReadText(tmp / "scores-outbox.json"));
    ASSERT_EQ(outbox["items"].size(), 1u);
    EXPECT_EQ(outbox["items"][0]["date"], "2026-12-25");

    // No address: nothing is kept, nothing is said.
    TestSupport::TempFolder quiet;
    const auto q = TestSupport::RunProgram("tessalune", kGame + " --data-dir '" + quiet.Path() + "' --dump-state '" +
                                                            (quiet / "state.json") + "'");
    ASSERT_EQ(q.code, 0) << q.out;
    EXPECT_FALSE(std::filesystem::exists(quiet / "scores-outbox.json"));
    EXPECT_FALSE(std::filesystem::exists(quiet / "player-id.txt"));
}

}  // namespace
