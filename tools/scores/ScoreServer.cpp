// Map: request stamp and log line (top), the two routes (Submit, Standings), set-up
// of the HTTP server (limits, timeouts, error bodies) at the bottom.
#include "ScoreServer.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

#include "Checks.h"

namespace Scores {

namespace Blocks = Fernwick::Blocks;
using nlohmann::json;

namespace {

// What the log line of the request this thread serves tells besides the status.
struct RequestNote {
    // Stays at the clock's zero until the pre-routing handler stamps it; the logger tests for
    // that.
    std::chrono::steady_clock::time_point start;
    std::string note;
};
// httplib runs a request's handlers and its logger on one worker thread, so they share this
// without a lock.
thread_local RequestNote t_request;

// Replaces the note, so a caller with more detail appends it after this call.
void Refuse(httplib::Response& res, int status, const std::string& error, const std::string& reason) {
    res.status = status;
    res.set_content(RefusalBody(error, reason), "application/json");
    t_request.note = "error=" + error;
}

void Answer(httplib::Response& res, const json& body) {
    res.status = 200;
    // The replace handler turns malformed UTF-8 into U+FFFD, where the default one would throw.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

// Outside text for a log line: printable ASCII kept, every other byte as \xNN.
std::string Printable(std::string_view text, size_t limit = 200) {
    std::string out;
    // The limit counts input bytes, so 200 escaped bytes can give 800 characters before the dots.
    for (size_t i = 0; i < text.size() && i < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A newline becomes \x0A, so outside text cannot begin a log line of its own. The
        // backslash is escaped too, which keeps a literal \x0A in the input distinct from an
        // escaped byte.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += char(c);
        } else {
            char buf[8] = {};
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    if (text.size() > limit) out += "...";
    return out;
}

// The time as ISO 8601 UTC; our own calendar (the C library's reads the zone file each call).
std::string UtcNow() {
    const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    const int64_t seconds = ms / 1000;
    const Blocks::DailyDate d = Blocks::DailyDateOfUnixTime(seconds);
    // Seconds since UTC midnight: 45296 gives 12:34:56.
    const int64_t s = seconds % 86400;
    char buf[64] = {};
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", d.year, d.month, d.day, int(s / 3600),
                  int(s / 60 % 60), int(s % 60), int(ms % 1000));
    return buf;
}

// A whole number of 1..9 digits; none otherwise.
std::optional<int> SmallNumber(const std::string& text) {
    // Nine digits reach at most 999999999, which fits an int, so the loop needs no overflow check.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

// The limiters read m_options, not the moved-from parameter, and this works because the class
// declares m_options before them.
ScoreServer::ScoreServer(ScoreStore& store, ServerOptions options)
    : m_store(store),
      m_options(std::move(options)),
      m_players(m_options.playerPerMinute, m_options.playerBurst),
      m_addresses(m_options.addressPerMinute, m_options.addressBurst) {
    const int threads = std::max(1, m_options.threads);
    // httplib takes ownership of the returned pool.
    m_http.new_task_queue = [threads] { return new httplib::ThreadPool(size_t(threads)); };
    m_http.set_payload_max_length(kMaxBodyBytes);
    // Small answers leave at once: otherwise a kept-alive client's next request waits on the delayed ACK.
    m_http.set_tcp_nodelay(true);
    m_http.set_read_timeout(m_options.timeoutSeconds, 0);
    m_http.set_write_timeout(m_options.timeoutSeconds, 0);
    m_http.set_keep_alive_timeout(m_options.timeoutSeconds);
    m_http.set_keep_alive_max_count(100000);

    m_http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // The stamp comes before the limit check, since Refuse writes its note into this record
        // and a later stamp would wipe it.
        t_request = RequestNote{std::chrono::steady_clock::now(), {}};
        // This runs ahead of routing, so requests for unknown paths spend a token too.
        if (!m_addresses.Allow(AddressOf(req))) {
            Refuse(res, 429, "slow-down", "too many requests from this address");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Neither segment may contain a slash; the handlers read the date from matches[1] and the mode
    // from matches[2].
    const std::string route = R"(/v1/daily/([^/]+)/([^/]+))";
    m_http.Post(route, [this](const httplib::Request& req, httplib::Response& res) { Submit(req, res); });
    m_http.Get(route, [this](const httplib::Request& req, httplib::Response& res) { Standings(req, res); });

    // Answers httplib makes itself (no route, a body too large, a bad request line) get a JSON reason too.
    m_http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // A body means a handler has already explained its refusal, which must not be overwritten.
        if (!res.body.empty()) return;
        const char* error = res.status == 413 ? "too-large" : res.status == 404 ? "no-such-route" : "bad-request";
        Refuse(res, res.status, error, res.status == 413 ? "the body is too large" : res.status == 404 ? "no such route" : "the request cannot be read");
    });
    // Catches what the routes let through, such as any exception other than StoreError, and gives
    // the client no detail of it.
    m_http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Refuse(res, 500, "internal", "the server failed on this request");
    });
    m_http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        // A request that failed before the pre-routing handler has no start stamp and is logged as
        // 0.00ms.
        const double ms =
            t_request.start.time_since_epoch().count() == 0
                ? 0.0
                : std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t_request.start).count();
        char took[32] = {};
        std::snprintf(took, sizeof took, "%.2fms", ms);
        std::string line = UtcNow() + " " + Printable(AddressOf(req)) + " " + Printable(req.method, 16) + " " +
                           Printable(req.path) + " " + std::to_string(res.status) + " " + took;
        if (!t_request.note.empty()) line += " " + t_request.note;
        // The thread goes on to other requests; without this reset, one that fails before its
        // stamp would log this one's note and start.
        t_request = RequestNote{};
        // Worker threads can call the log function at the same time, so it has to do its own
        // locking.
        if (m_options.log)
            m_options.log(line);
        else
            std::fprintf(stderr, "%s\n", line.c_str());
    });
}

ScoreServer::~ScoreServer() { Stop(); }

// Has to succeed before Run, which listens on the socket bound here. With port 0 the return value
// is how the caller learns the port.
int ScoreServer::Bind() {
    if (m_options.port == 0) return m_http.bind_to_any_port(m_options.listen);
    return m_http.bind_to_port(m_options.listen, m_options.port) ? m_options.port : -1;
}

bool ScoreServer::Run() { return m_http.listen_after_bind(); }
void ScoreServer::Stop() { m_http.stop(); }
bool ScoreServer::Running() const { return m_http.is_running(); }

// Worked out anew on each call, so the day turns at UTC midnight without a restart, unless the
// options fix it.
Blocks::DailyDate ScoreServer::Today() const {
    if (m_options.today) return *m_options.today;
    return Blocks::DailyDateOfUnixTime(std::time(nullptr));
}

std::string ScoreServer::AddressOf(const httplib::Request& req) const {
    if (m_options.forwardedFor && req.has_header("X-Forwarded-For")) {
        // The balancer appends the peer it saw: the last entry is the one it vouches for.
        std::string all = req.get_header_value("X-Forwarded-For");
        // For "a, b" this takes "b". Earlier entries may come from the client itself, which could
        // otherwise pick a new rate limit key for each request.
        const size_t comma = all.rfind(',');
        std::string last = comma == std::string::npos ? all : all.substr(comma + 1);
        while (!last.empty() && last.front() == ' ') last.erase(last.begin());
        // An empty or overlong entry falls back to the peer address, which also bounds the size of
        // the limiter's keys and the log field.
        if (!last.empty() && last.size() <= 64) return last;
    }
    return req.remote_addr;
}

// Checks run in order and the first refusal ends the request, so the store is reached only with an
// accepted verdict. The score stored is the one from the verdict.
void ScoreServer::Submit(const httplib::Request& req, httplib::Response& res) {
    const auto date = Blocks::ParseDailyDate(req.matches[1].str());
    if (!date) return Refuse(res, 400, "bad-date", "the date is not a YYYY-MM-DD day");
    const Blocks::ModeInfo* mode = Blocks::FindMode(std::string_view(req.matches[2].str()));
    if (!mode) return Refuse(res, 404, "unknown-mode", "no mode of that name");
    // Day numbers make the difference work across months: with today 1 March, the last day of
    // February gives -1.
    const int64_t offset = Blocks::DayNumber(*date) - Blocks::DayNumber(Today());
    if (offset < -1 || offset > 1)
        return Refuse(res, 422, "date-closed", "scores are taken for today's, yesterday's and tomorrow's deals (UTC) only");
    Submission submission;
    if (const auto refusal = ReadSubmission(req.body, submission))
        return Refuse(res, refusal->status, refusal->error, refusal->reason);
    const std::string& id = submission.player;
    // Before the replay, the part that costs.
    if (!m_players.Allow(id)) return Refuse(res, 429, "slow-down", "too many submissions from this player");
    const Verdict verdict = VerifySubmission(*mode, *date, submission);
    if (!verdict.ok) return Refuse(res, 422, verdict.error, verdict.reason);

    try {
        const SubmitOutcome o =
            m_store.Submit(Blocks::DayNumber(*date), mode->gameIndex, id, submission.name, verdict.score);
        // Rounds down: 7 below out of 9 players gives 77. The player counts among the players but
        // not below, so even the leader stays under 100: 9 of 10 gives 90.
        const int64_t percentile = o.players > 0 ? (100 * o.below) / o.players : 0;
        Answer(res, json{{"score", o.best}, {"rank", o.rank}, {"players", o.players}, {"percentile", percentile}});
        // Logs the score just submitted, while the answer carries the best one kept, so the two
        // can differ.
        t_request.note = "player=" + id + " score=" + std::to_string(verdict.score) + " rank=" + std::to_string(o.rank);
    } catch (const StoreError& e) {
        Refuse(res, 503, "storage", "the score could not be stored; try again later");
        // The database's own text goes to the log only. It is appended because Refuse has just set
        // the note.
        t_request.note += " (" + Printable(e.what) + ")";
    }
}

void ScoreServer::Standings(const httplib::Request& req, httplib::Response& res) {
    const auto date = Blocks::ParseDailyDate(req.matches[1].str());
    if (!date) return Refuse(res, 400, "bad-date", "the date is not a YYYY-MM-DD day");
    const Blocks::ModeInfo* mode = Blocks::FindMode(std::string_view(req.matches[2].str()));
    if (!mode) return Refuse(res, 404, "unknown-mode", "no mode of that name");
    int top = 10;
    if (req.has_param("top")) {
        const auto n = SmallNumber(req.get_param_value("top"));
        if (!n) return Refuse(res, 400, "bad-top", "top is a whole number");
        // A larger request is cut, not refused: top=500 reads 100. This also limits how many
        // different cache keys one day and mode can have.
        top = std::min(*n, kMaxTop);
    }
    std::string player;
    if (req.has_param("player")) {
        player = req.get_param_value("player");
        // An empty player parameter fails here as too short, so below an empty string means that
        // no player was asked for.
        if (!IsPlayerId(player)) return Refuse(res, 400, "bad-player", "the player id is malformed");
    }
    try {
        // This is a copy, so setting the rank on it leaves the cached standing alone. The rank is
        // read separately and can be newer than the list beside it.
        Standing s = CachedStanding(Blocks::DayNumber(*date), mode->gameIndex, top);
        if (!player.empty()) s.rank = m_store.RankOf(Blocks::DayNumber(*date), mode->gameIndex, player);
        json out{{"players", s.players}, {"top", json::array()}, {"buckets", json::array()}};
        for (const ScoreEntry& e : s.top) out["top"].push_back(json{{"name", e.name}, {"score", e.score}});
        for (const Bucket& b : s.buckets) out["buckets"].push_back(json{{"from", b.from}, {"to", b.to}, {"count", b.count}});
        // The key is left out for a player with no score there and when no player was asked for.
        if (s.rank) out["rank"] = *s.rank;
        Answer(res, out);
    } catch (const StoreError& e) {
        Refuse(res, 503, "storage", "the standings could not be read; try again later");
        t_request.note += " (" + Printable(e.what) + ")";
    }
}

// The lock is not held during the database read, so a slow read does not block askers of other
// standings. Threads that miss together each read, and the last to finish leaves its entry.
Standing ScoreServer::CachedStanding(int64_t day, int mode, int top) {
    // Taken before the read, so an entry's age counts from before its data was fetched and is
    // never understated.
    const auto now = std::chrono::steady_clock::now();
    const auto key = std::make_tuple(day, mode, top);
    {
        std::lock_guard<std::mutex> lock(m_cacheMutex);
        const auto it = m_cache.find(key);
        if (it != m_cache.end() && now - it->second.at < std::chrono::milliseconds(m_options.standingsFreshMs))
            return it->second.standing;
    }
    // The empty player keeps the shared entry free of any one player's rank.
    Standing s = m_store.Read(day, mode, top, "");
    std::lock_guard<std::mutex> lock(m_cacheMutex);
    // Emptying the whole map bounds its memory without tracking use; the standings still wanted
    // are read again on their next request.
    if (m_cache.size() >= kMaxCached) m_cache.clear();
    m_cache[key] = Fresh{now, s};
    return s;
}

}  // namespace Scores
