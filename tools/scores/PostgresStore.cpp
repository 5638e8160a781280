/*
 * Runs the shared store logic's statements on PostgreSQL through libpq. OpenPostgresStore
 * connects, migrates on the first connection, prepares the statements on each connection and hands
 * the pool to MakePooledStore. Run and Exec both end in Take, which copies the result into rows,
 * records the changed count and throws on failure. A connection has no lock of its own, so two
 * threads must not use the same one at once.
 */
#include "PostgresStore.h"

#include <libpq-fe.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "Connection.h"
#include "ScoreStore.h"

namespace Scores {

namespace {

// Run fills fixed arrays of this size without checking the count, so a statement with more than
// eight parameters needs this raised first.
constexpr int kMaxValues = 8;

class PostgresConnection final : public Connection {
public:
    explicit PostgresConnection(const std::string& url) {
        m_db = PQconnectdb(url.c_str());
        if (!m_db || PQstatus(m_db) != CONNECTION_OK) Fail("cannot connect");  // the address (and its password) stays out of the text
        PQsetNoticeProcessor(m_db, [](void*, const char*) {}, nullptr);          // "already exists, skipping" and the like
    }
    ~PostgresConnection() override {
        if (m_db) PQfinish(m_db);
    }

    // The server checks each statement against the tables when it is prepared, so the schema has
    // to be in place before this runs.
    void Prepare() {
        for (int i = 0; i < int(Stmt::Count); ++i) {
            std::string sql(SqlOf(Stmt(i)));
            // Locks the player's row until the transaction ends, so two submissions for the same
            // player take turns. It locks nothing when the player has no row yet.
            if (Stmt(i) == Stmt::PlayerScoreLocked) sql += " FOR UPDATE";
            PGresult* r = PQprepare(m_db, Name(i).c_str(), sql.c_str(), 0, nullptr);
            const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
            // PQclear accepts null, so the result is released before Fail can throw.
            PQclear(r);
            if (!ok) Fail("cannot prepare a statement");
        }
    }

    void Begin(bool write) override {
        // No transaction is open yet, so a reset here loses no work. PQstatus only tells what
        // libpq has already noticed: a connection dropped while idle fails its next statement
        // first, and the Begin after that reconnects.
        if (PQstatus(m_db) != CONNECTION_OK) {  // the server went away and maybe came back
            PQreset(m_db);
            if (PQstatus(m_db) != CONNECTION_OK) Fail("the connection is lost");
            // Prepared statements belong to the server session, and the reset started a new one.
            Prepare();
        }
        Exec(write ? "BEGIN" : "BEGIN READ ONLY");
    }
    void Commit() override { Exec("COMMIT"); }
    // Goes around Take, which would throw on a failed result.
    void Rollback() override { PQclear(PQexec(m_db, "ROLLBACK")); }

    std::vector<Row> Run(Stmt stmt, std::initializer_list<Value> values) override {
        // params points into these strings, so they must stay in place until PQexecPrepared
        // returns.
        std::array<std::string, kMaxValues> texts{};
        std::array<const char*, kMaxValues> params{};
        std::array<int, kMaxValues> lengths{};
        int n = 0;
        for (const Value& v : values) {
            if (const int64_t* i = std::get_if<int64_t>(&v))
                texts[size_t(n)] = std::to_string(*i);
            else
                texts[size_t(n)] = std::string(std::get<std::string_view>(v));
            params[size_t(n)] = texts[size_t(n)].c_str();
            lengths[size_t(n)] = int(texts[size_t(n)].size());
            ++n;
        }
        // The null formats argument sends each value as text, read up to its terminating zero; the
        // final 0 asks for text results.
        PGresult* r = PQexecPrepared(m_db, Name(int(stmt)).c_str(), n, params.data(), lengths.data(), nullptr, 0);
        return Take(r);
    }

    int64_t Changed() override { return m_changed; }

    std::vector<Row> Exec(std::string_view sql) override { return Take(PQexec(m_db, std::string(sql).c_str())); }

    // The lock goes away by itself at commit or rollback. The number only has to be the same in
    // every process that migrates.
    void LockSchema() override { Exec("SELECT pg_advisory_xact_lock(7234601)"); }

private:
    // The prepared statement's name on the server: "s" and its id.
    static std::string Name(int i) {
        char name[16] = {};
        std::snprintf(name, sizeof name, "s%d", i);
        return name;
    }

    // Takes ownership of the result and clears it on each path, so callers must not touch it
    // afterwards. A null result counts as a failure.
    std::vector<Row> Take(PGresult* r) {
        const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // The state text lives inside the result, so it is compared before PQclear.
            const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
            const bool race = state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
            PQclear(r);
            if (race) throw RetryTransaction{};
            Fail("a statement failed");
        }
        std::vector<Row> rows;
        // Commands without rows give zero tuples and so an empty list. An SQL null arrives as an
        // empty string.
        for (int i = 0; i < PQntuples(r); ++i) {
            Row row;
            for (int c = 0; c < PQnfields(r); ++c) row.emplace_back(PQgetvalue(r, i, c), size_t(PQgetlength(r, i, c)));
            rows.push_back(std::move(row));
        }
        // The text is empty for commands such as COMMIT, which sets the count to 0, so Changed has
        // to be read before the next statement.
        const char* changed = PQcmdTuples(r);
        m_changed = changed && *changed ? std::atoll(changed) : 0;
        PQclear(r);
        return rows;
    }

    [[noreturn]] void Fail(const char* what) {
        std::string message = m_db ? PQerrorMessage(m_db) : "out of memory";
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        throw StoreError{std::string("postgresql: ") + what + (message.empty() ? "" : ": " + message)};
    }

    PGconn* m_db = nullptr;
    int64_t m_changed = 0;
};

}  // namespace

std::unique_ptr<ScoreStore> OpenPostgresStore(const std::string& url, int connections, std::string& error) {
    try {
        std::vector<std::unique_ptr<Connection>> pool;
        auto first = std::make_unique<PostgresConnection>(url);
        // Migrate comes before any Prepare, and once on one connection is enough because the pool
        // shares the database.
        const int version = Migrate(*first);
        first->Prepare();
        pool.push_back(std::move(first));
        for (int i = 1; i < connections; ++i) {
            auto c = std::make_unique<PostgresConnection>(url);
            c->Prepare();
            pool.push_back(std::move(c));
        }
        return MakePooledStore(std::move(pool), false, version);
    } catch (const StoreError& e) {
        error = e.what;
        return nullptr;
    }
}

}  // namespace Scores
