/*
 * Picks the back-end from the prefix of the given location, and turns grouped score counts into
 * the fixed ranges of a standing.
 */
#include "ScoreStore.h"

#include <memory>

#include "PostgresStore.h"
#include "SqliteStore.h"

namespace Scores {

std::unique_ptr<ScoreStore> OpenStore(const std::string& where, int connections, std::string& error) {
    if (where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0)
        return OpenPostgresStore(where, connections, error);
    return OpenSqliteStore(where, connections, error);
}

std::vector<Bucket> MakeBuckets(int64_t best, const std::vector<std::pair<int64_t, int64_t>>& rows) {
    std::vector<Bucket> out;
    if (best < 0) return out;
    // A best of 95 gives width 10 and ranges 0..9 to 90..99; the row (3, 4) then adds four players
    // to 30..39. Rows with an index outside the ranges are skipped.
    const int64_t w = BucketWidth(best);
    for (int i = 0; i < kBucketCount; ++i) out.push_back(Bucket{i * w, i * w + w - 1, 0});
    for (const auto& [index, count] : rows)
        if (index >= 0 && index < kBucketCount) out[size_t(index)].count += count;
    return out;
}

}  // namespace Scores
