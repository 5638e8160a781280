// The two back-ends for one test table: an SQLite file in a temporary folder, and a
// database of its own on a real PostgreSQL server that the test program starts once
// (and stops at its end).
#pragma once
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "ScoreStore.h"
#include "support/PostgresServer.h"
#include "support/TempFolder.h"

namespace ScoresTest {

inline TestSupport::PostgresServer& SharedPostgres() {
    static TestSupport::PostgresServer server;
    return server;
}

// Where a test's store lives, by back-end name ("sqlite" or "postgresql").
class BackendPlace {
public:
    explicit BackendPlace(const std::string& backend) : m_backend(backend) {
        if (backend == "sqlite") {
            m_where = m_folder / "scores.db";
        } else {
            auto& pg = SharedPostgres();
            if (!pg.Ready()) {
                m_skip = "no PostgreSQL server could be started: " + pg.Error();
                return;
            }
            m_where = pg.NewDatabase();
            if (m_where.empty()) m_skip = "no database could be made on the test's PostgreSQL";
        }
    }

    const std::string& Where() const { return m_where; }
    const std::string& Skip() const { return m_skip; }
    const TestSupport::TempFolder& Folder() const { return m_folder; }

    std::unique_ptr<Scores::ScoreStore> Open(int connections = 4) const {
        std::string error;
        auto store = Scores::OpenStore(m_where, connections, error);
        EXPECT_TRUE(store) << error;
        return store;
    }

    // Runs fixed SQL of the test straight on the database, past the store.
    void Exec(const std::string& sql) const {
        if (m_backend == "sqlite") {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(m_where.c_str(), &db), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
            sqlite3_close(db);
        } else {
            PGconn* c = PQconnectdb(m_where.c_str());
            PGresult* r = PQexec(c, sql.c_str());
            EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
            PQclear(r);
            PQfinish(c);
        }
    }

private:
    std::string m_backend;
    TestSupport::TempFolder m_folder;
    std::string m_where;
    std::string m_skip;
};

inline std::string BackendName(const testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace ScoresTest
