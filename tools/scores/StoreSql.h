// The statements both back-ends run, written once with PostgreSQL's $N parameters
// (SQLite reads them as ?N). Values always travel as bound parameters.
#pragma once
#include <array>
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
inline constexpr std::array<std::span<const std::string_view>, 1> kSchemaSteps = {std::span<const std::string_view>(kSchemaV1)};

inline constexpr std::string_view kCreateInfo = "CREATE TABLE IF NOT EXISTS schema_info (version INTEGER NOT NULL)";
inline constexpr std::string_view kReadVersion = "SELECT COALESCE(MAX(version), 0) FROM schema_info";
inline constexpr std::string_view kClearVersion = "DELETE FROM schema_info";

// $1 day, $2 mode, $3 player.
inline constexpr std::string_view kPlayerScore = "SELECT score FROM scores WHERE day = $1 AND mode = $2 AND player = $3";
// $1 day, $2 mode, $3 player, $4 name, $5 score, $6 time.
inline constexpr std::string_view kInsertScore =
    "INSERT INTO scores (day, mode, player, name, score, at_us) VALUES ($1, $2, $3, $4, $5, $6) "
    "ON CONFLICT (day, mode, player) DO NOTHING";
inline constexpr std::string_view kRaiseScore =
    "UPDATE scores SET name = $4, score = $5, at_us = $6 WHERE day = $1 AND mode = $2 AND player = $3";
// $1 day, $2 mode, $3 score.
inline constexpr std::string_view kCountUp =
    "INSERT INTO score_counts (day, mode, score, n) VALUES ($1, $2, $3, 1) "
    "ON CONFLICT (day, mode, score) DO UPDATE SET n = score_counts.n + 1";
inline constexpr std::string_view kCountDown =
    "UPDATE score_counts SET n = n - 1 WHERE day = $1 AND mode = $2 AND score = $3";
// Players above, below and in all around score $3.
inline constexpr std::string_view kPlace =
    "SELECT CAST(COALESCE(SUM(CASE WHEN score > $3 THEN n ELSE 0 END), 0) AS BIGINT), "
    "CAST(COALESCE(SUM(CASE WHEN score < $3 THEN n ELSE 0 END), 0) AS BIGINT), "
    "CAST(COALESCE(SUM(n), 0) AS BIGINT) FROM score_counts WHERE day = $1 AND mode = $2";
// $1 day, $2 mode, $3 count.
inline constexpr std::string_view kTop =
    "SELECT name, score FROM scores WHERE day = $1 AND mode = $2 ORDER BY score DESC, at_us LIMIT $3";
// $1 day, $2 mode: the best score (-1 with none) and the players.
inline constexpr std::string_view kSummary =
    "SELECT CAST(COALESCE(MAX(score), -1) AS BIGINT), CAST(COALESCE(SUM(n), 0) AS BIGINT) "
    "FROM score_counts WHERE day = $1 AND mode = $2 AND n > 0";
// $1 day, $2 mode, $3 bucket width.
inline constexpr std::string_view kBuckets =
    "SELECT score / $3, CAST(SUM(n) AS BIGINT) FROM score_counts WHERE day = $1 AND mode = $2 AND n > 0 GROUP BY 1";

}  // namespace Scores::Sql
