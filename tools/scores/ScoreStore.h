// Where the score server keeps the day's scores: one small interface, two back-ends
// (an SQLite file for one server process, PostgreSQL for several behind a load
// balancer). A score is kept per (day, mode, player), the best one only; a second
// table counts players per score, so a rank or a percentile sums over distinct
// scores instead of over every player of the day.
//
//   std::string error;
//   auto store = Scores::OpenStore("scores.db", 8, error);          // or "postgresql://..."
//   Scores::SubmitOutcome o = store->Submit(day, mode, player, name, score);
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Scores {

// The schema this build writes; a database of a later version is refused at start.
inline constexpr int kSchemaVersion = 2;
// Buckets of the score distribution a standing carries.
inline constexpr int kBucketCount = 10;

struct ScoreEntry {
    std::string name;
    int64_t score = 0;
};

// Scores in [from, to] and how many players have one.
struct Bucket {
    int64_t from = 0;
    int64_t to = 0;
    int64_t count = 0;
};

// A player's place right after a submission.
struct SubmitOutcome {
    int64_t best = 0;     // the kept score: the better of this one and any before
    int64_t rank = 0;     // 1 + players with a better kept score
    int64_t players = 0;  // players of that day and mode
    int64_t below = 0;    // players with a lower kept score
};

struct Standing {
    int64_t players = 0;
    std::vector<ScoreEntry> top;  // best first; equal scores in the order they came
    std::optional<int64_t> rank;  // the asked player's, when known
    std::vector<Bucket> buckets;  // kBucketCount equal ranges from 0 to the best score; empty with no players
};

class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // Keeps the better of the stored and this score for the player (the name
    // follows the kept score). Throws StoreError when the database fails.
    virtual SubmitOutcome Submit(int64_t day, int mode, std::string_view player, std::string_view name,
                                 int64_t score) = 0;
    // The day's standing: the best `top` players, the player's rank, the buckets.
    virtual Standing Read(int64_t day, int mode, int top, std::string_view player) = 0;
    // The player's rank that day in that mode; none for a player with no score there.
    virtual std::optional<int64_t> RankOf(int64_t day, int mode, std::string_view player) = 0;
    // The schema version the database is at.
    virtual int SchemaVersion() = 0;
};

// A database failure (its text never carries a password or a statement's data).
struct StoreError {
    std::string what;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL, anything else is an SQLite
// file (created when missing). `connections` bounds the open connections. Brings the
// schema to kSchemaVersion. Null with `error` set when it cannot.
std::unique_ptr<ScoreStore> OpenStore(const std::string& where, int connections, std::string& error);

// Width of each bucket when the best score is `best` (kBucketCount of them cover 0..best).
inline int64_t BucketWidth(int64_t best) { return best / kBucketCount + 1; }
// The buckets from (bucket index, players) rows of a back-end's grouping by score / width.
std::vector<Bucket> MakeBuckets(int64_t best, const std::vector<std::pair<int64_t, int64_t>>& rows);

}  // namespace Scores
