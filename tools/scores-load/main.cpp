// tessalune-scores-load: a bounded load run against a score server on this machine.
// Threads with kept-alive connections send verified submissions (real finished daily
// games, each from a new player) or standing queries, for a fixed time or count, and
// it prints the rate and the latency percentiles. Only loopback addresses are taken.
//
//   tessalune-scores-load --port 8780 --today 2027-01-03 --seconds 10 --connections 32
//   tessalune-scores-load --port 8780 --today 2027-01-03 --get --player load-0-1
#include <CLI/CLI.hpp>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/blocks/rules/Daily.h"
#include "game/blocks/rules/Modes.h"
#include "game/blocks/rules/MoveRecord.h"
#include "game/blocks/rules/Simulation.h"
#include "game/bricks/rules/BricksSimulation.h"

namespace Blocks = Fernwick::Blocks;

namespace {

// Plays a set of games up front and then sends them to a score server from many threads to measure
// its rate and latency. MakeGames turns each played game into a path and a record; main starts one
// thread per connection, and each thread builds requests from the shared, read-only games and
// sends them through its own Connection. The threads share only atomic counters and a
// mutex-guarded list of latencies, which main reads after joining them. The games have to be ready
// before the clock starts, or playing them would count as load time.
struct Game {
    std::string path;
    std::string record;  // the text form
};

// The finished games sent round: each mode's deal of the day before, the day and the
// day after (all three are open), both bots.
std::vector<Game> MakeGames(const Blocks::DailyDate& today) {
    std::vector<Game> games;
    for (int days = -1; days <= 1; ++days)
    for (const Blocks::ModeInfo& mode : Blocks::kModes)
        for (Blocks::BotKind bot : {Blocks::BotKind::Greedy, Blocks::BotKind::Random}) {
            // Going through the day number carries the step over month and year ends: a today of
            // 2027-01-01 gives 2026-12-31, 2027-01-01 and 2027-01-02.
            const Blocks::DailyDate date = Blocks::DailyDateOfUnixTime((Blocks::DayNumber(today) + days) * 86400);
            // The seed depends on the date and the mode but not on the bot, so both bots play the
            // same deal and differ only in their moves.
            const uint64_t seed = Blocks::DailySeed(date, mode.gameIndex);
            Blocks::MoveRecord record;
            if (mode.IsBlockMode()) {
                auto catalogue = Blocks::MakeCatalogue(mode.board);
                catalogue->InitData();
                Blocks::PlayGame(mode, *catalogue, seed, bot, true, 100000, &record);
            } else {
                Blocks::PlayBricksGame(seed, bot, true, 100000, &record);
            }
            games.push_back(Game{"/v1/daily/" + Blocks::FormatDailyDate(date) + "/" + std::string(mode.name),
                                 Blocks::EncodeMoveRecord(record)});
        }
    return games;
}

// One kept-alive HTTP/1.1 connection, written plainly: a request in one write, the
// answer read to its Content-Length. The status, or -1 when the connection failed.
class Connection {
public:
    // A failed connect isn't reported here; it leaves m_fd at -1, and the first Send then makes
    // the one new try.
    Connection(const std::string& host, int port) : m_host(host), m_port(port) { Open(); }
    ~Connection() { Close(); }
    // A server may close a kept-alive connection after so many requests: one new try.
    int Send(const std::string& request) {
        // Any failure counts, including an answer that breaks off, and the second try sends the
        // whole request again from its first byte on a new socket. If that fails too, the caller
        // gets -1.
        const int status = SendOnce(request);
        if (status >= 0) return status;
        Open();
        return SendOnce(request);
    }

private:
    void Open() {
        // Closing first keeps a reopen from leaking the old descriptor; Close does nothing when
        // m_fd is already -1.
        Close();
        const std::string& host = m_host;
        const int port = m_port;
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        ::inet_pton(AF_INET, host == "localhost" ? "127.0.0.1" : host.c_str(), &a.sin_addr);
        const int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) Close();
    }
    int SendOnce(const std::string& request) {
        if (m_fd < 0) return -1;
        for (size_t sent = 0; sent < request.size();) {
            // send may take only part of the request, hence the loop. MSG_NOSIGNAL turns a write
            // to a closed connection into an error return; without it SIGPIPE would by default end
            // the whole program.
            const ssize_t n = ::send(m_fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return Close(), -1;
            sent += size_t(n);
        }
        std::string in;
        size_t end = std::string::npos;
        char buf[16384];
        // A read can stop inside the headers or run on into the body, so the bytes are gathered
        // until the blank line shows up. end is then the offset of that blank line.
        while ((end = in.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0) return Close(), -1;
            in.append(buf, size_t(n));
        }
        const size_t at = in.find("Content-Length: ");
        // The 16 is the length of the searched text, and stoul stops at the line's end. An answer
        // in which the text isn't found is taken to have no body.
        const size_t length = at == std::string::npos ? 0 : std::stoul(in.substr(at + 16));
        // The 4 is the blank line itself: with end = 100 and length = 20 it waits for 124 bytes.
        // Bytes left unread would be taken for the start of the next answer on this connection.
        while (in.size() < end + 4 + length) {
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0) return Close(), -1;
            in.append(buf, size_t(n));
        }
        // The status follows "HTTP/1.1 ", which is nine characters, and atoi stops at the space
        // after the number.
        return in.size() > 12 ? std::atoi(in.c_str() + 9) : -1;
    }
    void Close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

    std::string m_host;
    int m_port = 0;
    int m_fd = -1;
};

// An empty body leaves out both content headers, as the GET queries need. The final blank line is
// added in either case, since it ends the headers.
std::string Request(const std::string& method, const std::string& path, const std::string& body) {
    std::string r = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!body.empty()) r += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    return r + "\r\n" + body;
}

double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0.0;
    // For 200 values p = 0.5 picks index 100, and p = 1.0 would give 200, so it is held at 199,
    // the largest value. nth_element reorders v, which doesn't matter to later calls because each
    // one selects afresh.
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size())));
    std::nth_element(v.begin(), v.begin() + long(i), v.end());
    return v[i];
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"tessalune-scores-load: a bounded load run against a local score server"};
    std::string host = "127.0.0.1";
    int port = 8780;
    std::string today;
    double seconds = 10.0;
    int connections = 32;
    int64_t maxRequests = 10'000'000;
    bool get = false;
    std::string player;
    std::string tag = "load";
    std::string onlyMode;
    app.add_option("--host", host, "a loopback address")->check([](const std::string& h) {
        // CLI11 takes an empty string as accepted and any other text as the error to show. rfind
        // from position 0 can match only at the start, so it works as a prefix test.
        return h.rfind("127.", 0) == 0 || h == "localhost" || h == "::1" ? std::string() : "only loopback addresses";
    });
    app.add_option("--port", port)->check(CLI::Range(1, 65535));
    app.add_option("--today", today, "the day whose deals are played (the server's --today)")->required();
    app.add_option("--seconds", seconds, "how long to send")->check(CLI::Range(0.1, 600.0));
    app.add_option("--connections", connections, "parallel kept-alive connections")->check(CLI::Range(1, 512));
    app.add_option("--requests", maxRequests, "stop after this many")->check(CLI::Range(int64_t(1), int64_t(100'000'000)));
    app.add_flag("--get", get, "ask for standings (top ten and a rank) instead of submitting");
    app.add_option("--player", player, "the player whose rank --get asks for");
    app.add_option("--mode", onlyMode, "only this mode's games");
    app.add_option("--tag", tag, "the player ids' prefix (a new one per run keeps players new)");
    CLI11_PARSE(app, argc, argv);
    const auto date = Blocks::ParseDailyDate(today);
    if (!date) {
        std::fprintf(stderr, "--today wants YYYY-MM-DD\n");
        return 2;
    }
    std::vector<Game> games = MakeGames(*date);
    if (!onlyMode.empty())
        std::erase_if(games, [&](const Game& g) { return g.path.substr(g.path.rfind('/') + 1) != onlyMode; });
    if (games.empty()) {
        std::fprintf(stderr, "no mode named %s\n", onlyMode.c_str());
        return 2;
    }
    size_t longest = 0;
    for (const Game& g : games) longest = std::max(longest, g.record.size());
    std::printf("games: %zu (longest record %zu bytes)\n", games.size(), longest);

    std::atomic<int64_t> sent{0};
    std::atomic<int64_t> failed{0};
    std::atomic<int64_t> refused{0};
    std::mutex mutex;
    std::vector<double> latencies;
    const auto start = std::chrono::steady_clock::now();
    const auto until = start + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int t = 0; t < connections; ++t)
        threads.emplace_back([&, t] {
            Connection c(host, port);
            std::vector<double> mine;
            // The time is tested first, so nothing is claimed from the count once time is up.
            // fetch_add gives each request its own number across the threads, which keeps them
            // together within maxRequests, though sent itself may end higher.
            for (int64_t i = 0; std::chrono::steady_clock::now() < until && sent.fetch_add(1) < maxRequests; ++i) {
                // Adding t starts each thread at a different game, so the threads don't all ask
                // for the same path at once.
                const Game& g = games[size_t(i + t) % games.size()];
                const auto t0 = std::chrono::steady_clock::now();
                const int status = [&] {
                    if (get) return c.Send(Request("GET", g.path + "?top=10" + (player.empty() ? "" : "&player=" + player), ""));
                    // Thread and request number make the id unique within a run, such as load-3-0
                    // for the first request of thread 3. A second run with the same tag repeats
                    // the ids.
                    const std::string id = tag + "-" + std::to_string(t) + "-" + std::to_string(i);
                    // The record goes in after "moves" without quotes, so its text has to be a
                    // JSON value by itself.
                    const std::string body = R"({"player":")" + id + R"(","name":"Load )" + std::to_string(t) +
                                             R"(","moves":)" + g.record + "}";
                    return c.Send(Request("POST", g.path, body));
                }();
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                if (status < 0) {
                    ++failed;
                    break;  // the connection is gone
                }
                // A refused request still got an answer, so its time is kept below; a failed one
                // leaves the loop before that and adds no latency.
                if (status != 200) ++refused;
                mine.push_back(ms);
            }
            // Each thread gathers its own times and merges them once at the end, so the lock never
            // delays a request being measured.
            std::lock_guard<std::mutex> lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    for (auto& t : threads) t.join();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const size_t answered = latencies.size();
    std::printf("%s: %zu answered in %.2f s = %.0f/s; refused %lld, failed %lld\n", get ? "standings" : "submissions",
                answered, took, double(answered) / took, (long long)refused.load(), (long long)failed.load());
    std::printf("latency ms: p50 %.2f  p90 %.2f  p99 %.2f  max %.2f\n", Percentile(latencies, 0.50),
                Percentile(latencies, 0.90), Percentile(latencies, 0.99), Percentile(latencies, 1.0));
    // The exit code is 0 only when no request failed or was refused, and 1 otherwise; a bad date
    // or an unknown mode has already returned 2.
    return failed.load() == 0 && refused.load() == 0 ? 0 : 1;
}
