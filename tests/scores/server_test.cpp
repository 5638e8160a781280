// The score server over HTTP on both back-ends: a replayed game is scored and ranked
// by the server's own replay; every kind of cheat and malformed request is refused
// with a 4xx and a reason, and nothing of it is stored; floods are slowed down.
#include <gtest/gtest.h>

#include "DailyGames.h"
#include "ServerRig.h"

namespace {

using namespace ScoresTest;
using nlohmann::json;

// Posts bots' games to a server in the test's process and compares its answers with the scores
// those games made. Refused submissions mostly come from a real game with one change, and the
// standings are read afterwards to see that nothing was stored. The flood test sets small limits
// and counts the 429s. Shift moves a date by whole days of 86400 seconds through its day number,
// so month and year ends need no care: 3 January 2027 moved by -3 is 31 December 2026.
Blocks::DailyDate Shift(const Blocks::DailyDate& d, int days) {
    return Blocks::DailyDateOfUnixTime((Blocks::DayNumber(d) + days) * 86400);
}

class ServerTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (!place.Skip().empty()) GTEST_SKIP() << place.Skip();
    }
    // Each test gets a new store of its own, which the player counts and the check for empty
    // standings rely on.
    BackendPlace place{GetParam()};
};

TEST_P(ServerTest, ScoresEveryModeByItsOwnReplayAndRanksThePlayers) {
    ServerRig rig(place);
    ASSERT_TRUE(rig.Up());
    // Standings are kept apart by date and mode, so the same two player ids start from an empty
    // table in each round.
    for (const Blocks::ModeInfo& mode : Blocks::kModes) {
        SCOPED_TRACE(std::string(mode.name));
        const DailyGame greedy = PlayDaily(mode, kToday, Blocks::BotKind::Greedy);
        const DailyGame random = PlayDaily(mode, kToday, Blocks::BotKind::Random);
        ASSERT_NE(greedy.score, random.score);  // the ranks below need them apart
        const std::string path = DailyPath(kToday, mode.name);
        auto first = rig.Post(path, Body("player-one", "Ana", greedy.record));
        ASSERT_TRUE(first);
        ASSERT_EQ(first->status, 200) << first->body;
        // The whole object is compared, so an additional field in the answer would fail too. A
        // lone player has nobody below, hence percentile 0.
        EXPECT_EQ(json::parse(first->body), (json{{"score", greedy.score}, {"rank", 1}, {"players", 1}, {"percentile", 0}}));

        auto second = rig.Post(path, Body("player-two", "Bo", random.record));
        ASSERT_TRUE(second);
        ASSERT_EQ(second->status, 200) << second->body;
        const json answer = json::parse(second->body);
        // Which bot does better is not fixed, so the expected order is worked out from the two
        // scores.
        const bool higher = random.score > greedy.score;
        EXPECT_EQ(answer["score"], random.score);
        EXPECT_EQ(answer["rank"], higher ? 1 : 2);
        EXPECT_EQ(answer["players"], 2);
        // The percentile is the share of players below: with two players the better one has 1 of 2
        // under it, so 50, and the other has 0.
        EXPECT_EQ(answer["percentile"], higher ? 50 : 0);

        // The standing is asked for player-two, so its rank must repeat what the post answered,
        // while the top list names the better player first.
        const json standing = rig.GetJson(path + "?top=10&player=player-two");
        EXPECT_EQ(standing["players"], 2);
        ASSERT_EQ(standing["top"].size(), 2u);
        EXPECT_EQ(standing["top"][0]["name"], higher ? "Bo" : "Ana");
        EXPECT_EQ(standing["top"][0]["score"], std::max(greedy.score, random.score));
        EXPECT_EQ(standing["rank"], higher ? 1 : 2);
        EXPECT_EQ(standing["buckets"].size(), size_t(Scores::kBucketCount));
        EXPECT_FALSE(rig.GetJson(path + "?player=player-unknown").contains("rank"));
    }
    // Yesterday's and tomorrow's deals are open too (the players' time zones).
    for (int days : {-1, 1}) {
        const Blocks::DailyDate date = Shift(kToday, days);
        // The deal's seed comes from the date, so each day needs a game played on its own deal;
        // kToday's record would be refused there.
        const DailyGame game = PlayDaily(Blocks::kModes[0], date);
        auto r = rig.Post(DailyPath(date, Blocks::kModes[0].name), Body("player-one", "Ana", game.record));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << r->body;
    }
}

TEST_P(ServerTest, RefusesCheatsAndMalformedSubmissionsAndStoresNothing) {
    Scores::ServerOptions unlimited;
    // A rate of 0 turns the player limit off. With it on, later cases could get a 429 in place of
    // the refusal they are meant to show.
    unlimited.playerPerMinute = 0;  // one cheater sends them all
    ServerRig rig(place, unlimited);
    ASSERT_TRUE(rig.Up());
    const Blocks::ModeInfo& blocks = *Blocks::FindMode("FlowerBlocks");
    const Blocks::ModeInfo& hexa = *Blocks::FindMode("Hexa");
    const DailyGame game = PlayDaily(blocks, kToday);
    const DailyGame hexGame = PlayDaily(hexa, kToday);
    const DailyGame bricks = PlayDaily(*Blocks::FindMode("BricksFall"), kToday);
    const DailyGame continued = PlayDaily(blocks, kToday, Blocks::BotKind::Greedy, true);
    // The second-continue case adds a continue to this record, so it needs a game that has already
    // used its first one.
    ASSERT_TRUE(continued.continued);

    // The first two placements of a record (both of its first deal).
    const auto placements = [](const json& record) {
        std::vector<size_t> at;
        for (size_t i = 0; i < record["moves"].size() && at.size() < 2; ++i)
            if (record["moves"][i][0] == 0) at.push_back(i);
        return at;
    };
    // The record comes in by value, so each edit works on its own copy and the game stays whole
    // for the other cases.
    const auto edited = [](json record, const std::function<void(json&)>& edit) {
        edit(record);
        return record;
    };
    const std::string today = DailyPath(kToday, "FlowerBlocks");
    const std::vector<size_t> firstTwo = placements(game.record);
    // The cases index both placements, so a record with fewer must stop the test here.
    ASSERT_EQ(firstTwo.size(), 2u);
    const size_t a = firstTwo[0], b = firstTwo[1];
    const std::vector<size_t> hexTwo = placements(hexGame.record);
    ASSERT_EQ(hexTwo.size(), 2u);

    struct Case {
        std::string what;
        std::string path;
        std::string body;
        int status;
        std::string error;  // empty: any
    };
    json claimed = json::parse(Body("player-cheat", "Ana", game.record));
    // The score field is a claim for the server to check against its replay; 1000 too many must
    // give score-mismatch. The same body is sent again at the end with the right score.
    claimed["score"] = game.score + 1000;
    json tooDeep = json::parse(Body("player-cheat", "Ana", game.record));
    // 200 arrays inside one another are valid JSON, so only the bound on nesting can refuse this
    // body.
    std::string deep = std::string(200, '[') + std::string(200, ']');
    const std::string deepBody = R"({"player":"player-cheat","name":"Ana","moves":)" + deep + "}";
    // The 400s are for a path or body that cannot be read as a submission, the 422s for a readable
    // one whose record, claim or date is refused, 404 is for a mode that does not exist and 413
    // for a body over the size bound.
    const Case cases[] = {
        {"a claimed score", today, claimed.dump(), 422, "score-mismatch"},
        {"an edited move (anchor off the board)", today,
         Body("player-cheat", "Ana", edited(game.record, [&](json& r) { r["moves"][a][3] = 999; })), 422, "illegal-move"},
        {"a move on a full cell", today,
         Body("player-cheat", "Ana", edited(game.record, [&](json& r) { r["moves"][b][3] = r["moves"][a][3]; })), 422,
         "illegal-move"},
        {"a move on a full cell (hexagon)", DailyPath(kToday, "Hexa"),
         Body("player-cheat", "Ana",
              edited(hexGame.record, [&](json& r) { r["moves"][hexTwo[1]][3] = r["moves"][hexTwo[0]][3]; })),
         422, "illegal-move"},
        {"a piece never dealt (its slot played already)", today,
         Body("player-cheat", "Ana", edited(game.record, [&](json& r) { r["moves"][b][1] = r["moves"][a][1]; })), 422,
         "illegal-move"},
        {"a brick slid off the well", DailyPath(kToday, "BricksFall"),
         Body("player-cheat", "Ana", edited(bricks.record, [&](json& r) { r["moves"][0][2] = 99; })), 422, "illegal-move"},
        {"a record of another date", DailyPath(Shift(kToday, 1), "FlowerBlocks"), Body("player-cheat", "Ana", game.record),
         422, ""},
        {"a record of another mode", DailyPath(kToday, "Glitter"), Body("player-cheat", "Ana", game.record), 422, ""},
        {"a second continue", today,
         Body("player-cheat", "Ana", edited(continued.record, [&](json& r) { r["moves"].push_back(json::array({2})); })),
         422, "second-continue"},
        {"a game that is not over", today,
         Body("player-cheat", "Ana", edited(game.record, [&](json& r) { r["moves"].erase(r["moves"].size() - 1); })), 422,
         "not-over"},
        {"a record of another format version", today,
         Body("player-cheat", "Ana", edited(game.record, [&](json& r) { r["v"] = 2; })), 422, "wrong-version"},
        {"no record at all", today, json{{"player", "player-cheat"}, {"name", "Ana"}}.dump(), 400, "no-moves"},
        {"a record that is no record", today, Body("player-cheat", "Ana", "moves"), 422, "bad-record"},
        {"a body of 10 MB", today, R"({"player":"player-cheat","name":")" + std::string(10 << 20, 'x') + R"("})", 413,
         "too-large"},
        {"a name with a control character", today, Body("player-cheat", "An\x07" "a", game.record), 400, "bad-name"},
        {"a name with a line break", today, Body("player-cheat", "Ana\nINFO forged log line", game.record), 400, "bad-name"},
        {"a name too long", today, Body("player-cheat", std::string(25, 'A'), game.record), 400, "bad-name"},
        {"a malformed player id", today, Body("'; DROP TABLE scores; --", "Ana", game.record), 400, "bad-player"},
        {"an unknown mode", DailyPath(kToday, "Tetris"), Body("player-cheat", "Ana", game.record), 404, "unknown-mode"},
        {"a malformed date", "/v1/daily/2027-13-01/FlowerBlocks", Body("player-cheat", "Ana", game.record), 400, "bad-date"},
        {"a date two days ahead", DailyPath(Shift(kToday, 2), "FlowerBlocks"), Body("player-cheat", "Ana", game.record),
         422, "date-closed"},
        {"a date two days back", DailyPath(Shift(kToday, -2), "FlowerBlocks"), Body("player-cheat", "Ana", game.record),
         422, "date-closed"},
        {"text that is no JSON", today, "{\"player\":", 400, "bad-json"},
        {"JSON nested too deep", today, deepBody, 400, "bad-json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = rig.Post(c.path, c.body);
        // No response at all, such as a connection dropped on the 10 MB body, stops the test here,
        // since there would be no status to compare.
        ASSERT_TRUE(r) << httplib::to_string(r.error());
        EXPECT_EQ(r->status, c.status) << r->body;
        // Parsed without exceptions, so a body that is no JSON fails the next check with its text
        // shown.
        const json reason = json::parse(r->body, nullptr, false);
        ASSERT_TRUE(reason.is_object()) << r->body;
        if (!c.error.empty()) {
            EXPECT_EQ(reason.value("error", ""), c.error) << r->body;
        }
        EXPECT_FALSE(reason.value("reason", "").empty());
    }
    // The range covers each date used above, the closed ones two days off included. A failed
    // request fails as well, because GetJson then gives null and null is not equal to 0.
    for (int days : {-2, -1, 0, 1, 2})
        for (const Blocks::ModeInfo& mode : Blocks::kModes)
            EXPECT_EQ(rig.GetJson(DailyPath(Shift(kToday, days), mode.name))["players"], 0) << mode.name << " " << days;

    // The same game, honestly claimed, is taken.
    claimed["score"] = game.score;
    // The player id is the one refused before, so this shows both that earlier refusals do not bar
    // a player and that the unedited game is valid.
    auto honest = rig.Post(today, claimed.dump());
    ASSERT_TRUE(honest);
    EXPECT_EQ(honest->status, 200) << honest->body;
}

// Runs each test of the fixture once per back-end, with the back-end's name at the end of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Backends, ServerTest, testing::Values("sqlite", "postgresql"), BackendName);

TEST(ScoreServerLimits, AFloodFromOnePlayerOrOneAddressIsSlowedDown) {
    BackendPlace place("sqlite");
    Scores::ServerOptions options;
    // Six a minute is one more post every ten seconds after a burst of five. Twelve quick posts
    // therefore give five 200s and seven 429s, as long as they take less than ten seconds in all.
    options.playerPerMinute = 6;
    options.playerBurst = 5;
    // One request a second with 30 saved, shared by all players of the address. This leaves room
    // for the 13 posts, so their 429s come from the player limit.
    options.addressPerMinute = 60;
    options.addressBurst = 30;
    ServerRig rig(place, options);
    ASSERT_TRUE(rig.Up());
    const DailyGame game = PlayDaily(Blocks::kModes[0], kToday);
    const std::string path = DailyPath(kToday, Blocks::kModes[0].name);
    std::vector<int> statuses;
    for (int i = 0; i < 12; ++i) {
        auto r = rig.Post(path, Body("player-flood", "Ana", game.record));
        ASSERT_TRUE(r);
        statuses.push_back(r->status);
    }
    // The order matters as well as the number: the first five must all pass and the seven after
    // them must all be refused. Sending the same game again is no error and still gets a 200.
    EXPECT_EQ(std::count(statuses.begin(), statuses.begin() + 5, 200), 5);
    EXPECT_EQ(std::count(statuses.begin() + 5, statuses.end(), 429), 7);
    auto other = rig.Post(path, Body("player-calm", "Bo", game.record));  // another player is still heard
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200);

    int refused = 0;
    for (int i = 0; i < 40; ++i) {
        // Reads carry no player here, so only the address limit can refuse them.
        auto r = rig.client->Get(path.c_str());
        ASSERT_TRUE(r);
        refused += r->status == 429 ? 1 : 0;
    }
    // 30 less 13 leaves 17 reads, so 23 of the 40 would be refused if no time passed. Asking for
    // 20 leaves room for three requests regained at one a second.
    EXPECT_GE(refused, 20);  // 30 saved, 13 spent above: most of these 40 wait
}

}  // namespace
