// One open database connection as the shared store logic sees it: transactions and
// the prepared statements of StoreSql.h by id. Each back-end prepares every statement
// once per connection; values are bound, never spliced into the text.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Scores {

enum class Stmt {
    PlayerScore,
    PlayerScoreLocked,
    InsertScore,
    RaiseScore,
    CountUp,
    CountDown,
    BlockUp,
    BlockDown,
    Place,
    Top,
    Summary,
    Buckets,
    Count
};

using Value = std::variant<int64_t, std::string_view>;
using Row = std::vector<std::string>;

// Thrown when a transaction lost a race (a deadlock, a serialization failure, a
// unique insert that met another): the store runs it again.
struct RetryTransaction {};

class Connection {
public:
    virtual ~Connection() = default;
    virtual void Begin(bool write) = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;  // never throws
    // Runs a prepared statement; its rows as text. Throws StoreError or RetryTransaction.
    virtual std::vector<Row> Run(Stmt stmt, std::initializer_list<Value> values) = 0;
    // Rows the last Run inserted, changed or removed.
    virtual int64_t Changed() = 0;
    // Runs fixed text of ours (the schema), never with outside values.
    virtual std::vector<Row> Exec(std::string_view sql) = 0;
    // Inside a write transaction: holds off other processes migrating at once.
    virtual void LockSchema() {}
};

// Brings the database to the latest schema step in one transaction; the version it
// is at. Throws StoreError, also for a database newer than this build.
int Migrate(Connection& c);

// The text of a statement, with $N parameters.
std::string_view SqlOf(Stmt stmt);

// The store over a pool of connections: every back-end's Submit and Read. With
// `oneWriter` writes take a process-wide lock first (SQLite has one writer anyway).
std::unique_ptr<class ScoreStore> MakePooledStore(std::vector<std::unique_ptr<Connection>> connections, bool oneWriter,
                                                  int schemaVersion);

}  // namespace Scores
