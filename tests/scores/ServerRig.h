// The score server in the test's process on a free 127.0.0.1 port, over a store of
// either back-end, with an HTTP client to it.
#pragma once
#include <httplib.h>

#include <memory>
#include <thread>

#include "BackendRig.h"
#include "ScoreServer.h"

namespace ScoresTest {

// Runs a score server on a thread of the test's own process and hands the test an HTTP client to
// it. The constructor opens the store, binds a port, starts the thread and makes the client last,
// so a null client means some earlier step failed and a test asks Up() before it posts. The
// server's day is pinned to kToday, which keeps dates and deals the same on every run.
inline const Fernwick::Blocks::DailyDate kToday{2027, 1, 3};

class ServerRig {
public:
    // A caller's limits are kept, but port, day, threads, log and timeout are overwritten here.
    ServerRig(const BackendPlace& place, Scores::ServerOptions options = {}) {
        store = place.Open(4);
        if (!store) return;
        // Port 0 lets the system pick a free port; Bind() returns the one it got.
        options.port = 0;
        options.today = kToday;
        options.threads = 4;
        options.log = [](const std::string&) {};
        options.timeoutSeconds = 1;  // a client's kept-alive connection must not hold up the end
        server = std::make_unique<Scores::ScoreServer>(*store, options);
        port = server->Bind();
        if (port <= 0) return;
        m_thread = std::thread([this] { server->Run(); });
        while (!server->Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
        client->set_read_timeout(30, 0);
    }
    ~ServerRig() {
        // Run() has to return before the join can, and a thread still joinable at its destruction
        // would end the whole test program.
        if (server) server->Stop();
        if (m_thread.joinable()) m_thread.join();
    }
    bool Up() const { return client != nullptr; }

    httplib::Result Post(const std::string& path, const std::string& body) {
        return client->Post(path.c_str(), body, "application/json");
    }
    nlohmann::json GetJson(const std::string& path) {
        auto r = client->Get(path.c_str());
        // A failed request gives a null value, in which contains() is false and a compared field
        // matches no number.
        if (!r || r->status != 200) return nlohmann::json();
        return nlohmann::json::parse(r->body, nullptr, false);
    }

    std::unique_ptr<Scores::ScoreStore> store;
    std::unique_ptr<Scores::ScoreServer> server;
    std::unique_ptr<httplib::Client> client;
    int port = 0;

private:
    std::thread m_thread;
};

inline std::string DailyPath(const Fernwick::Blocks::DailyDate& date, std::string_view mode) {
    return "/v1/daily/" + Fernwick::Blocks::FormatDailyDate(date) + "/" + std::string(mode);
}

inline std::string Body(const std::string& player, const std::string& name, const nlohmann::json& moves) {
    return nlohmann::json{{"player", player}, {"name", name}, {"moves", moves}}.dump();
}

}  // namespace ScoresTest
