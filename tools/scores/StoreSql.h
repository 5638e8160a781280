// The statements both back-ends run, written once with PostgreSQL's $N parameters
// (SQLite reads them as ?N). Values always travel as bound parameters.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace Scores::Sql {

// Schema steps: step i brings a database at version i to version i + 1.
inline constexpr std::array<std::string_view, 3> kSchemaV1 = {
    "CREATE TABLE scores (day INTEGER NOT NULL, mode INTEGER NOT NULL, player TEXT NOT NULL, "
    "name TEXT NOT NULL, score BIGINT NOT NULL, at_us BIGINT NOT NULL, PRIMARY KEY (day, mode, player))",
    "CREATE INDEX scores_top ON scores (day, mode, score DESC, at_us)",
    "CREATE TABLE score_counts (day INTEGER NOT NULL, mode INTEGER NOT NULL, score BIGINT NOT NULL, "
    "n BIGINT NOT NULL, PRIMARY KEY (day, mode, score))",
};
// Version 2: the counts split into kShards rows per score (a player's shard is fixed),
// so writers of one popular score do not queue on one row; and players per block of
// kBlockWidth scores, so a rank sums a few hundred rows however many distinct scores a
// day has. Each score row keeps its player's shard; version 1's players and counts
// move over into shard 0.
inline constexpr int64_t kBlockWidth = 128;
inline constexpr int64_t kShards = 16;
inline constexpr std::array<std::string_view, 7> kSchemaV2 = {
    "ALTER TABLE scores ADD COLUMN shard INTEGER NOT NULL DEFAULT 0",
    "ALTER TABLE score_counts RENAME TO score_counts_v1",
    "CREATE TABLE score_counts (day INTEGER NOT NULL, mode INTEGER NOT NULL, score BIGINT NOT NULL, "
    "shard INTEGER NOT NULL, n BIGINT NOT NULL, PRIMARY KEY (day, mode, score, shard))",
    "INSERT INTO score_counts (day, mode, score, shard, n) SELECT day, mode, score, 0, n FROM score_counts_v1",
    "DROP TABLE score_counts_v1",
    "CREATE TABLE score_blocks (day INTEGER NOT NULL, mode INTEGER NOT NULL, block BIGINT NOT NULL, "
    "shard INTEGER NOT NULL, n BIGINT NOT NULL, PRIMARY KEY (day, mode, block, shard))",
    "INSERT INTO score_blocks (day, mode, block, shard, n) "
    "SELECT day, mode, score / 128, 0, SUM(n) FROM score_counts GROUP BY day, mode, score / 128",  // 128: kBlockWidth
};
inline constexpr std::array<std::span<const std::string_view>, 2> kSchemaSteps = {
    std::span<const std::string_view>(kSchemaV1), std::span<const std::string_view>(kSchemaV2)};

inline constexpr std::string_view kCreateInfo = "CREATE TABLE IF NOT EXISTS schema_info (version INTEGER NOT NULL)";
inline constexpr std::string_view kReadVersion = "SELECT COALESCE(MAX(version), 0) FROM schema_info";
inline constexpr std::string_view kClearVersion = "DELETE FROM schema_info";

// $1 day, $2 mode, $3 player: the score and its counts' shard.
inline constexpr std::string_view kPlayerScore =
    "SELECT score, shard FROM scores WHERE day = $1 AND mode = $2 AND player = $3";
// $1 day, $2 mode, $3 player, $4 name, $5 score, $6 time, $7 shard.
inline constexpr std::string_view kInsertScore =
    "INSERT INTO scores (day, mode, player, name, score, at_us, shard) VALUES ($1, $2, $3, $4, $5, $6, $7) "
    "ON CONFLICT (day, mode, player) DO NOTHING";
inline constexpr std::string_view kRaiseScore =
    "UPDATE scores SET name = $4, score = $5, at_us = $6 WHERE day = $1 AND mode = $2 AND player = $3";
// $1 day, $2 mode, $3 score, $4 shard.
inline constexpr std::string_view kCountUp =
    "INSERT INTO score_counts (day, mode, score, shard, n) VALUES ($1, $2, $3, $4, 1) "
    "ON CONFLICT (day, mode, score, shard) DO UPDATE SET n = score_counts.n + 1";
inline constexpr std::string_view kCountDown =
    "UPDATE score_counts SET n = n - 1 WHERE day = $1 AND mode = $2 AND score = $3 AND shard = $4";
// $1 day, $2 mode, $3 block, $4 shard.
inline constexpr std::string_view kBlockUp =
    "INSERT INTO score_blocks (day, mode, block, shard, n) VALUES ($1, $2, $3, $4, 1) "
    "ON CONFLICT (day, mode, block, shard) DO UPDATE SET n = score_blocks.n + 1";
inline constexpr std::string_view kBlockDown =
    "UPDATE score_blocks SET n = n - 1 WHERE day = $1 AND mode = $2 AND block = $3 AND shard = $4";
// Players above, below and in all around score $3 (in block $4, whose scores are $5 to
// $6 - 1): the other blocks whole, the score's own block score by score.
inline constexpr std::string_view kPlace =
    "SELECT CAST((SELECT COALESCE(SUM(n), 0) FROM score_blocks WHERE day = $1 AND mode = $2 AND block > $4) + "
    "(SELECT COALESCE(SUM(n), 0) FROM score_counts WHERE day = $1 AND mode = $2 AND score > $3 AND score < $6) AS BIGINT), "
    "CAST((SELECT COALESCE(SUM(n), 0) FROM score_blocks WHERE day = $1 AND mode = $2 AND block < $4) + "
    "(SELECT COALESCE(SUM(n), 0) FROM score_counts WHERE day = $1 AND mode = $2 AND score < $3 AND score >= $5) AS BIGINT), "
    "CAST((SELECT COALESCE(SUM(n), 0) FROM score_blocks WHERE day = $1 AND mode = $2) AS BIGINT)";
// $1 day, $2 mode, $3 count.
inline constexpr std::string_view kTop =
    "SELECT name, score FROM scores WHERE day = $1 AND mode = $2 ORDER BY score DESC, at_us LIMIT $3";
// $1 day, $2 mode: the best score (-1 with none) and the players.
inline constexpr std::string_view kSummary =
    "SELECT CAST(COALESCE((SELECT score FROM score_counts WHERE day = $1 AND mode = $2 AND n > 0 "
    "ORDER BY score DESC LIMIT 1), -1) AS BIGINT), "
    "CAST((SELECT COALESCE(SUM(n), 0) FROM score_blocks WHERE day = $1 AND mode = $2) AS BIGINT)";
// $1 day, $2 mode, $3 bucket width.
inline constexpr std::string_view kBuckets =
    "SELECT score / $3, CAST(SUM(n) AS BIGINT) FROM score_counts WHERE day = $1 AND mode = $2 AND n > 0 GROUP BY 1";

}  // namespace Scores::Sql
