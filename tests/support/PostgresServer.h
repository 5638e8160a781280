// A real PostgreSQL server for tests: a fresh cluster (Debian's initdb) in its own
// temporary folder on a free 127.0.0.1 port, started with pg_ctl and stopped and
// removed at the end. PostgreSQL refuses to run as root, so under root (CI) its
// programs run as the unprivileged user "nobody" through setpriv.
//
//   TestSupport::PostgresServer pg;
//   if (!pg.Ready()) GTEST_SKIP() << pg.Error();
//   std::string url = pg.NewDatabase();   // postgresql://tessalune@127.0.0.1:PORT/db1
#pragma once
#include <fcntl.h>
#include <libpq-fe.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "support/HttpServer.h"

// The constructor does the whole setup in order: private folder, its owner, initdb, configuration,
// pg_ctl start. A step that fails leaves its reason in m_error and m_ready false, so a caller
// tests Ready() before it asks for databases. The tools go through Run(), which appends their
// output to one log that Log() quotes in the errors. NewDatabase() talks to the running server
// through libpq, and the destructor stops the server before it deletes the folder.
extern char** environ;

namespace TestSupport {

inline constexpr const char* kPostgresBin = "/usr/lib/postgresql/15/bin";

class PostgresServer {
public:
    PostgresServer() {
        if (!std::filesystem::exists(std::string(kPostgresBin) + "/initdb")) {
            m_error = "PostgreSQL 15 is not installed (Debian's postgresql package)";
            return;
        }
        // mkdtemp writes the real name over the X's in place, hence the mutable string. m_folder
        // is set only after it succeeds, so after a failure the destructor has nothing to delete.
        std::string pattern = (std::filesystem::temp_directory_path() / "tessalune-pg-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            m_error = "no temporary folder";
            return;
        }
        m_folder = pattern;
        if (::geteuid() == 0) {
            m_asNobody = true;
            // mkdtemp makes the folder with mode 0700, so without the new owner initdb, running as
            // uid 65534, could not create data inside it.
            if (::chown(m_folder.c_str(), 65534, 65534) != 0) {
                m_error = "cannot hand the folder to nobody";
                return;
            }
        }
        const std::string data = m_folder + "/data";
        if (Run({std::string(kPostgresBin) + "/initdb", "-D", data, "-A", "trust", "-U", "tessalune", "-E", "UTF8",
                 "--locale=C", "--no-sync"}) != 0) {
            m_error = "initdb failed: " + Log();
            return;
        }
        // Another process can take the port between ClosedPort() and the server's start, so a
        // failed start is tried again with a new one. Each try appends to postgresql.conf, where
        // the last value of a setting wins.
        for (int attempt = 0; attempt < 3 && !m_ready; ++attempt) {
            m_port = ClosedPort();
            std::ofstream conf(data + "/postgresql.conf", std::ios::app);
            conf << "\nport = " << m_port << "\nlisten_addresses = '127.0.0.1'\nunix_socket_directories = '" << m_folder
                 << "'\nmax_connections = 300\nshared_buffers = 128MB\n";
            conf.close();
            // With -w, exit code 0 means the server already accepts connections, so NewDatabase()
            // can connect at once.
            m_ready = Run({std::string(kPostgresBin) + "/pg_ctl", "-D", data, "-l", m_folder + "/server.log", "-w", "-t",
                           "30", "start"}) == 0;
        }
        if (!m_ready) m_error = "pg_ctl start failed: " + Log();
    }
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;
    ~PostgresServer() {
        // Fast mode drops open connections instead of waiting for the clients to leave.
        if (m_ready) Run({std::string(kPostgresBin) + "/pg_ctl", "-D", m_folder + "/data", "-m", "fast", "-w", "stop"});
        std::error_code ec;
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ec);
    }

    bool Ready() const { return m_ready; }
    const std::string& Error() const { return m_error; }
    int Port() const { return m_port; }
    std::string Url(const std::string& database) const {
        return "postgresql://tessalune@127.0.0.1:" + std::to_string(m_port) + "/" + database;
    }

    // A new, empty database of its own; empty when it could not be made.
    std::string NewDatabase() {
        // The counter rises even when the creation fails, so a name is not tried twice: db1, db2
        // and so on.
        const std::string name = "db" + std::to_string(++m_databases);
        PGconn* c = PQconnectdb(Url("postgres").c_str());
        bool ok = PQstatus(c) == CONNECTION_OK;
        if (ok) {
            PGresult* r = PQexec(c, ("CREATE DATABASE " + name).c_str());  // a name of ours
            ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
        }
        PQfinish(c);
        return ok ? Url(name) : std::string();
    }

private:
    // Runs a PostgreSQL program (as nobody under root), its output to the folder's log.
    int Run(std::vector<std::string> args) {
        if (m_asNobody)
            args.insert(args.begin(), {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
        // The pointers lead into the strings of args, so they are collected after the insert
        // above, which moves those strings.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string log = m_folder + "/tool.log";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A program ended by a signal gives -1, which no exit code (0 to 255) can equal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Log() const {
        std::ifstream in(m_folder + "/tool.log");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Keeps the end of the log, where the failure is: of 5000 characters, those from 3000 on.
        return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
    }

    std::string m_folder;
    std::string m_error;
    int m_port = 0;
    int m_databases = 0;
    bool m_asNobody = false;
    bool m_ready = false;
};

}  // namespace TestSupport
