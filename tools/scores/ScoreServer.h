// The score server's HTTP side: routes, checks, limits, one log line per request.
//
//   POST /v1/daily/{date}/{mode}   {"player","name","moves"} -> {"score","rank","players","percentile"}
//   GET  /v1/daily/{date}/{mode}?top=N&player=ID -> {"players","top":[{"name","score"}],"rank","buckets"}
//
// A refused request gets a 4xx and {"error":CODE,"reason":TEXT}, and nothing is stored.
#pragma once
#include <httplib.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

#include "RateLimiter.h"
#include "ScoreStore.h"
#include "Submission.h"

namespace Scores {

inline constexpr int kMaxTop = 100;

struct ServerOptions {
    std::string listen = "127.0.0.1";
    int port = 8780;                                  // 0: any free port
    std::optional<Fernwick::Blocks::DailyDate> today;  // none: the system's UTC day
    int threads = 8;
    double playerPerMinute = 12.0;   // submissions per player; 0: no limit
    double playerBurst = 10.0;
    double addressPerMinute = 1200.0;  // requests per address; 0: no limit
    double addressBurst = 200.0;
    bool forwardedFor = false;  // the address is the last one of X-Forwarded-For (behind a trusted balancer)
    int timeoutSeconds = 5;     // reading a request, writing an answer, an idle kept-alive connection
    int standingsFreshMs = 1000;  // a day's top and buckets are read again after this; the rank never waits
    std::function<void(const std::string&)> log;  // one line per request; none: stderr
};

class ScoreServer {
public:
    ScoreServer(ScoreStore& store, ServerOptions options);
    ScoreServer(const ScoreServer&) = delete;
    ScoreServer& operator=(const ScoreServer&) = delete;
    ~ScoreServer();

    // Binds the address; the port bound (the asked one or a free one), or -1.
    int Bind();
    // Serves until Stop(); returns false when it could not.
    bool Run();
    void Stop();
    bool Running() const;

private:
    void Submit(const httplib::Request& req, httplib::Response& res);
    void Standings(const httplib::Request& req, httplib::Response& res);
    Fernwick::Blocks::DailyDate Today() const;
    std::string AddressOf(const httplib::Request& req) const;

    // A day's standing read in the last standingsFreshMs, by (day, mode, top): the
    // same for every asker, so a crowd of lobbies costs one read a second.
    Standing CachedStanding(int64_t day, int mode, int top);

    struct Fresh {
        std::chrono::steady_clock::time_point at;
        Standing standing;
    };
    static constexpr size_t kMaxCached = 1024;
    std::mutex m_cacheMutex;
    std::map<std::tuple<int64_t, int, int>, Fresh> m_cache;

    ScoreStore& m_store;
    ServerOptions m_options;
    RateLimiter m_players;
    RateLimiter m_addresses;
    httplib::Server m_http;
};

}  // namespace Scores
