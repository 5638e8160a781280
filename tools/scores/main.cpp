// tessalune-scores: the daily deal's score server. It replays every submitted game on
// the rules model and keeps only the score the replay makes.
//
//   tessalune-scores --db scores.db --port 8780                        # SQLite, one process
//   tessalune-scores --db postgresql://user@host/tessalune --port 8780  # PostgreSQL, many processes
#include <CLI/CLI.hpp>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "ScoreServer.h"
#include "ScoreStore.h"

namespace {

// Set by SIGINT or SIGTERM; a watcher thread stops the server (nothing else is safe in a handler).
std::atomic<bool> g_stopAsked{false};
void OnStopSignal(int) { g_stopAsked = true; }

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"tessalune-scores: a score server for the daily deal that replays every game it is sent"};
    std::string db;
    std::string today;
    Scores::ServerOptions options;
    // Stays 0 when the option is not given, and the range check keeps a user from passing 0. The
    // pool then gets as many connections as there are request threads.
    int connections = 0;
    app.add_option("--db", db, "an SQLite file (made when missing), or postgresql://... for PostgreSQL")->required();
    app.add_option("--port", options.port, "the port to listen on (0: any free port)")->check(CLI::Range(0, 65535));
    app.add_option("--listen", options.listen, "the address to listen on")->capture_default_str();
    app.add_option("--today", today, "fix the server's UTC day (YYYY-MM-DD), for tests");
    app.add_option("--threads", options.threads, "request threads")->check(CLI::Range(1, 256))->capture_default_str();
    app.add_option("--connections", connections, "database connections (default: the request threads)")
        ->check(CLI::Range(1, 256));
    app.add_option("--player-limit", options.playerPerMinute, "submissions a minute per player (0: no limit)")
        ->check(CLI::Range(0.0, 1e9))
        ->capture_default_str();
    app.add_option("--address-limit", options.addressPerMinute, "requests a minute per address (0: no limit)")
        ->check(CLI::Range(0.0, 1e9))
        ->capture_default_str();
    app.add_flag("--forwarded-for", options.forwardedFor,
                 "take the client's address from the last X-Forwarded-For entry (only behind a balancer that sets it)");
    // The request for help is itself a kind of ParseError in CLI11, so it has to be caught first;
    // otherwise --help would end as a usage error. Usage errors exit with 2, failures to start or
    // run with 1.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", app.help().c_str());
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "tessalune-scores: %s\n(--help lists the options)\n", e.what());
        return 2;
    }
    if (!today.empty()) {
        options.today = Fernwick::Blocks::ParseDailyDate(today);
        if (!options.today) {
            std::fprintf(stderr, "tessalune-scores: --today wants a YYYY-MM-DD day, not \"%s\"\n", today.c_str());
            return 2;
        }
    }
    // Raises the burst to at least ten seconds' worth of the limit: 600 requests a minute allow a
    // burst of 100 or more. A larger burst is kept, and a limit of 0 leaves it alone.
    if (options.addressPerMinute > 0.0) options.addressBurst = std::max(options.addressBurst, options.addressPerMinute / 6.0);

    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);
    // Writing to a socket whose client has gone would otherwise kill the process; with the signal
    // ignored, the write fails with an error instead.
    signal(SIGPIPE, SIG_IGN);

    std::string error;
    auto store = Scores::OpenStore(db, connections > 0 ? connections : options.threads, error);
    if (!store) {
        std::fprintf(stderr, "tessalune-scores: %s\n", error.c_str());
        return 1;
    }
    // Declared after the store it uses, so it is destroyed before it.
    Scores::ScoreServer server(*store, options);
    // Binding comes before the start message, so a port that cannot be had is reported as an error
    // and the message can name the real port. That matters with --port 0, where options.port does
    // not tell which one was picked.
    const int port = server.Bind();
    if (port < 0) {
        std::fprintf(stderr, "tessalune-scores: cannot listen on %s:%d\n", options.listen.c_str(), options.port);
        return 1;
    }
    // Looks at the flag every 50 ms, so a stop signal takes effect with a delay of about that
    // length. Stop is called from this ordinary thread because the main thread is busy in Run.
    std::thread stopper([&server] {
        while (!g_stopAsked) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server.Stop();
    });
    stopper.detach();
    std::fprintf(stderr, "tessalune-scores: schema %d, listening on %s:%d\n", store->SchemaVersion(), options.listen.c_str(),
                 port);
    std::fflush(stderr);
    // Serves on the main thread; its result decides the exit status.
    const bool ok = server.Run();
    return ok ? 0 : 1;
}
