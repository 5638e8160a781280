/*
 * Opens a pool of SQLite connections on one database file and hands it to the shared store. The
 * first connection migrates the schema before its statements are compiled, because they name
 * tables and columns that the migration makes; later connections open on the finished schema. From
 * then on the store drives a connection through Begin, Run and Commit or Rollback. A busy database
 * surfaces as RetryTransaction, so that the transaction can be run again, and other failures as
 * StoreError.
 */
#include "SqliteStore.h"

#include <sqlite3.h>

#include <array>

#include "Connection.h"
#include "ScoreStore.h"

namespace Scores {

namespace {

class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(const std::string& path) {
        // NOMUTEX turns off SQLite's own locking of a connection, so two threads must not use one
        // at once. The pool keeps this rule by lending a connection to one transaction at a time.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) Fail("cannot open the database");
        // Extended codes carry detail above the low byte, which is why the busy checks below mask
        // with 0xff.
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, 5000);
        // WAL: readers never wait for the writer; NORMAL: a commit survives the process
        // being killed (only a power loss may take the last commits).
        Exec("PRAGMA journal_mode = WAL");
        // The journal mode is stored in the file, but this setting and the next belong to the
        // connection, so each connection must set them.
        Exec("PRAGMA synchronous = NORMAL");
        Exec("PRAGMA foreign_keys = ON");
    }
    ~SqliteConnection() override {
        for (sqlite3_stmt* s : m_stmts) sqlite3_finalize(s);
        sqlite3_close_v2(m_db);
    }

    // After the schema is in place: every statement compiled once.
    void Prepare() {
        for (int i = 0; i < int(Stmt::Count); ++i) {
            std::string sql(SqlOf(Stmt(i)));
            for (char& ch : sql)
                if (ch == '$') ch = '?';  // ?N binds the Nth value, as $N does
            if (sqlite3_prepare_v3(m_db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &m_stmts[size_t(i)],
                                   nullptr) != SQLITE_OK)
                Fail("cannot prepare a statement");
        }
    }

    // A write transaction takes the write lock at once. With a plain BEGIN, one that reads first
    // and writes later can be refused at the write when another writer got in between, and waiting
    // would not help.
    void Begin(bool write) override { Exec(write ? "BEGIN IMMEDIATE" : "BEGIN"); }
    void Commit() override { Exec("COMMIT"); }
    // Bypasses Exec, which throws: this runs inside catch blocks, also when BEGIN itself failed
    // and there is nothing to roll back.
    void Rollback() override { sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr); }

    std::vector<Row> Run(Stmt stmt, std::initializer_list<Value> values) override {
        sqlite3_stmt* s = m_stmts[size_t(stmt)];
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        int index = 1;
        for (const Value& v : values) {
            if (const int64_t* n = std::get_if<int64_t>(&v))
                sqlite3_bind_int64(s, index, *n);
            else {
                const std::string_view t = std::get<std::string_view>(v);
                sqlite3_bind_text(s, index, t.data(), int(t.size()), SQLITE_TRANSIENT);
            }
            ++index;
        }
        std::vector<Row> rows;
        for (;;) {
            const int rc = sqlite3_step(s);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                // Reset before throwing, so the failed statement is not left active when the
                // caller rolls back.
                sqlite3_reset(s);
                if ((rc & 0xff) == SQLITE_BUSY) throw RetryTransaction{};
                Fail("a statement failed");
            }
            Row row;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // The text is fetched before its length, since fetching may convert the value and
                // the length must be that of the converted text. An SQL NULL becomes an empty
                // string.
                const unsigned char* t = sqlite3_column_text(s, c);
                row.emplace_back(t ? reinterpret_cast<const char*>(t) : "", size_t(sqlite3_column_bytes(s, c)));
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(s);
        return rows;
    }

    int64_t Changed() override { return sqlite3_changes64(m_db); }

    std::vector<Row> Exec(std::string_view sql) override {
        std::vector<Row> rows;
        char* message = nullptr;
        const std::string text(sql);
        const int rc = sqlite3_exec(
            m_db, text.c_str(),
            [](void* out, int n, char** values, char**) {
                Row row;
                for (int i = 0; i < n; ++i) row.emplace_back(values[i] ? values[i] : "");
                static_cast<std::vector<Row>*>(out)->push_back(std::move(row));
                return 0;
            },
            &rows, &message);
        sqlite3_free(message);
        if (rc != SQLITE_OK) {
            if ((rc & 0xff) == SQLITE_BUSY) throw RetryTransaction{};
            Fail("a statement failed");
        }
        return rows;
    }

private:
    [[noreturn]] void Fail(const char* what) {
        throw StoreError{std::string("sqlite: ") + what + ": " + (m_db ? sqlite3_errmsg(m_db) : "out of memory")};
    }

    sqlite3* m_db = nullptr;
    std::array<sqlite3_stmt*, size_t(Stmt::Count)> m_stmts{};
};

}  // namespace

std::unique_ptr<ScoreStore> OpenSqliteStore(const std::string& path, int connections, std::string& error) {
    try {
        std::vector<std::unique_ptr<Connection>> pool;
        auto first = std::make_unique<SqliteConnection>(path);
        const int version = Migrate(*first);
        first->Prepare();
        pool.push_back(std::move(first));
        for (int i = 1; i < connections; ++i) {
            auto c = std::make_unique<SqliteConnection>(path);
            c->Prepare();
            pool.push_back(std::move(c));
        }
        // The flag marks a back-end with one writer, which sends submissions through the group
        // commit.
        return MakePooledStore(std::move(pool), true, version);
    } catch (const StoreError& e) {
        error = e.what;
        return nullptr;
    }
}

}  // namespace Scores
