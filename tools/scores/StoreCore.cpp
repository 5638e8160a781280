// The store logic both back-ends share: a pool of connections, the submit and read
// transactions, retries of transactions that lost a race, and the schema migration.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <type_traits>

#include "Connection.h"
#include "ScoreStore.h"
#include "StoreSql.h"

namespace Scores {

namespace {

int64_t ToInt(const std::string& text) {
    int64_t v = 0;
    bool neg = false;
    size_t i = 0;
    if (i < text.size() && text[i] == '-') neg = true, ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10 + (text[i] - '0');
    return neg ? -v : v;
}

int64_t NowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

constexpr int kAttempts = 8;

class PooledStore final : public ScoreStore {
public:
    PooledStore(std::vector<std::unique_ptr<Connection>> connections, bool oneWriter, int version)
        : m_all(std::move(connections)), m_oneWriter(oneWriter), m_version(version) {
        for (auto& c : m_all) m_free.push_back(c.get());
    }

    SubmitOutcome Submit(int64_t day, int mode, std::string_view player, std::string_view name, int64_t score) override {
        std::unique_lock<std::mutex> writer(m_writer, std::defer_lock);
        if (m_oneWriter) writer.lock();
        return InTransaction(true, [&](Connection& c) {
            const int64_t m = mode;
            const int64_t at = NowMicros();
            const auto old = c.Run(Stmt::PlayerScoreLocked, {day, m, player});
            int64_t best = score;
            if (old.empty()) {
                c.Run(Stmt::InsertScore, {day, m, player, name, score, at});
                if (c.Changed() != 1) throw RetryTransaction{};  // another request of this player got in first
                c.Run(Stmt::CountUp, {day, m, score});
            } else if (const int64_t was = ToInt(old[0][0]); score > was) {
                c.Run(Stmt::RaiseScore, {day, m, player, name, score, at});
                c.Run(Stmt::CountDown, {day, m, was});  // lower score first: one lock order for every writer
                c.Run(Stmt::CountUp, {day, m, score});
            } else {
                best = was;
            }
            const auto place = c.Run(Stmt::Place, {day, m, best});
            SubmitOutcome o;
            o.best = best;
            o.rank = 1 + ToInt(place[0][0]);
            o.below = ToInt(place[0][1]);
            o.players = ToInt(place[0][2]);
            return o;
        });
    }

    Standing Read(int64_t day, int mode, int top, std::string_view player) override {
        return InTransaction(false, [&](Connection& c) {
            const int64_t m = mode;
            Standing s;
            for (const Row& r : c.Run(Stmt::Top, {day, m, int64_t(top)})) s.top.push_back(ScoreEntry{r[0], ToInt(r[1])});
            const auto summary = c.Run(Stmt::Summary, {day, m});
            const int64_t best = ToInt(summary[0][0]);
            s.players = ToInt(summary[0][1]);
            if (best >= 0) {
                std::vector<std::pair<int64_t, int64_t>> rows;
                for (const Row& r : c.Run(Stmt::Buckets, {day, m, BucketWidth(best)}))
                    rows.emplace_back(ToInt(r[0]), ToInt(r[1]));
                s.buckets = MakeBuckets(best, rows);
            }
            if (!player.empty()) {
                const auto mine = c.Run(Stmt::PlayerScore, {day, m, player});
                if (!mine.empty()) s.rank = 1 + ToInt(c.Run(Stmt::Place, {day, m, ToInt(mine[0][0])})[0][0]);
            }
            return s;
        });
    }

    int SchemaVersion() override { return m_version; }

private:
    template <class F>
    std::invoke_result_t<F, Connection&> InTransaction(bool write, F&& body) {
        Connection* c = Take();
        struct Back {
            PooledStore* s;
            Connection* c;
            ~Back() { s->Give(c); }
        } back{this, c};
        for (int attempt = 1;; ++attempt) {
            try {
                c->Begin(write);
                auto out = body(*c);
                c->Commit();
                return out;
            } catch (const RetryTransaction&) {
                c->Rollback();
                if (attempt >= kAttempts) throw StoreError{"a transaction kept losing races"};
            } catch (...) {
                c->Rollback();
                throw;
            }
        }
    }

    Connection* Take() {
        std::unique_lock<std::mutex> lock(m_poolMutex);
        m_poolReady.wait(lock, [this] { return !m_free.empty(); });
        Connection* c = m_free.back();
        m_free.pop_back();
        return c;
    }
    void Give(Connection* c) {
        {
            std::lock_guard<std::mutex> lock(m_poolMutex);
            m_free.push_back(c);
        }
        m_poolReady.notify_one();
    }

    std::vector<std::unique_ptr<Connection>> m_all;
    std::vector<Connection*> m_free;
    std::mutex m_poolMutex;
    std::condition_variable m_poolReady;
    std::mutex m_writer;
    bool m_oneWriter = false;
    int m_version = 0;
};

}  // namespace

std::string_view SqlOf(Stmt stmt) {
    switch (stmt) {
        case Stmt::PlayerScore: return Sql::kPlayerScore;
        case Stmt::PlayerScoreLocked: return Sql::kPlayerScore;  // back-ends that lock rows add FOR UPDATE
        case Stmt::InsertScore: return Sql::kInsertScore;
        case Stmt::RaiseScore: return Sql::kRaiseScore;
        case Stmt::CountUp: return Sql::kCountUp;
        case Stmt::CountDown: return Sql::kCountDown;
        case Stmt::Place: return Sql::kPlace;
        case Stmt::Top: return Sql::kTop;
        case Stmt::Summary: return Sql::kSummary;
        case Stmt::Buckets: return Sql::kBuckets;
        case Stmt::Count: break;
    }
    return {};
}

int Migrate(Connection& c) {
    c.Begin(true);
    try {
        c.LockSchema();
        c.Exec(Sql::kCreateInfo);
        int version = int(ToInt(c.Exec(Sql::kReadVersion)[0][0]));
        if (version > int(Sql::kSchemaSteps.size()))
            throw StoreError{"the database's schema version " + std::to_string(version) + " is newer than this server's " +
                             std::to_string(Sql::kSchemaSteps.size())};
        const int from = version;
        for (; version < int(Sql::kSchemaSteps.size()); ++version)
            for (std::string_view sql : Sql::kSchemaSteps[size_t(version)]) c.Exec(sql);
        if (version != from) {
            c.Exec(Sql::kClearVersion);
            c.Exec("INSERT INTO schema_info (version) VALUES (" + std::to_string(version) + ")");
        }
        c.Commit();
        return version;
    } catch (...) {
        c.Rollback();
        throw;
    }
}

std::unique_ptr<ScoreStore> MakePooledStore(std::vector<std::unique_ptr<Connection>> connections, bool oneWriter,
                                            int schemaVersion) {
    return std::make_unique<PooledStore>(std::move(connections), oneWriter, schemaVersion);
}

}  // namespace Scores
