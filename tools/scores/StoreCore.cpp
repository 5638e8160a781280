// The store logic both back-ends share: a pool of connections, the submit and read
// transactions, retries of transactions that lost a race, and the schema migration.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <optional>
#include <type_traits>

#include "Connection.h"
#include "ScoreStore.h"
#include "StoreSql.h"

namespace Scores {

namespace {

// Reads an optional minus sign and the digits after it, stopping at the first other character:
// "-1" gives -1, and text without digits gives 0.
int64_t ToInt(const std::string& text) {
    int64_t v = 0;
    bool neg = false;
    size_t i = 0;
    if (i < text.size() && text[i] == '-') neg = true, ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) v = v * 10 + (text[i] - '0');
    return neg ? -v : v;
}

// A player's counts shard: FNV-1a of the id (the same on every server and back-end).
int64_t ShardOf(std::string_view player) {
    uint64_t h = 14695981039346656037ull;
    for (char c : player) h = (h ^ uint8_t(c)) * 1099511628211ull;
    return int64_t(h % uint64_t(Sql::kShards));
}

// Stored with a score as at_us, where the earlier time wins a tie in the top list.
int64_t NowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Counts the first run too, so a transaction is retried at most seven times.
constexpr int kAttempts = 8;
static_assert(Sql::kSchemaSteps.size() == size_t(kSchemaVersion), "one schema step per version");

// Lends pooled connections to transactions and, with one writer, merges submissions into shared
// commits. m_poolMutex guards m_free; m_batchMutex guards m_waiting, m_leading and the done flags.
// The two are not held together: the batch lock is released before a batch asks for a connection.
class PooledStore final : public ScoreStore {
public:
    PooledStore(std::vector<std::unique_ptr<Connection>> connections, bool oneWriter, int version)
        : m_all(std::move(connections)), m_oneWriter(oneWriter), m_version(version) {
        for (auto& c : m_all) m_free.push_back(c.get());
    }

    SubmitOutcome Submit(int64_t day, int mode, std::string_view player, std::string_view name, int64_t score) override {
        // Holds views of the caller's strings, not copies. That works because both paths return
        // only after the submission has been dealt with.
        const Submission one{day, mode, player, name, score};
        if (!m_oneWriter) return InTransaction(true, [&](Connection& c) { return Apply(c, one); });
        return GroupCommit(one);
    }

    Standing Read(int64_t day, int mode, int top, std::string_view player) override {
        return InTransaction(false, [&](Connection& c) {
            const int64_t m = mode;
            Standing s;
            for (const Row& r : c.Run(Stmt::Top, {day, m, int64_t(top)})) s.top.push_back(ScoreEntry{r[0], ToInt(r[1])});
            const auto summary = c.Run(Stmt::Summary, {day, m});
            const int64_t best = ToInt(summary[0][0]);
            s.players = ToInt(summary[0][1]);
            // The summary gives -1 when no score is counted, and then the buckets stay empty.
            // Otherwise the best score sets the bucket width, and each row holds a bucket's index
            // and its players: with a width of 50, a score of 120 lands in bucket 2.
            if (best >= 0) {
                std::vector<std::pair<int64_t, int64_t>> rows;
                for (const Row& r : c.Run(Stmt::Buckets, {day, m, BucketWidth(best)}))
                    rows.emplace_back(ToInt(r[0]), ToInt(r[1]));
                s.buckets = MakeBuckets(best, rows);
            }
            if (!player.empty()) s.rank = RankIn(c, day, m, player);
            return s;
        });
    }

    std::optional<int64_t> RankOf(int64_t day, int mode, std::string_view player) override {
        return InTransaction(false, [&](Connection& c) { return RankIn(c, day, int64_t(mode), player); });
    }

    int SchemaVersion() override { return m_version; }

private:
    struct Submission {
        int64_t day = 0;
        int mode = 0;
        std::string_view player;
        std::string_view name;
        int64_t score = 0;
    };

    // One submission inside a write transaction: the kept score raised or made, the
    // counts moved, the player's place after it.
    static SubmitOutcome Apply(Connection& c, const Submission& s) {
        const int64_t day = s.day;
        const int64_t m = s.mode;
        const int64_t score = s.score;
        const int64_t at = NowMicros();
        const auto old = c.Run(Stmt::PlayerScoreLocked, {day, m, s.player});
        int64_t best = score;
        if (old.empty()) {
            const int64_t shard = ShardOf(s.player);
            c.Run(Stmt::InsertScore, {day, m, s.player, s.name, score, at, shard});
            // The insert does nothing on a conflict instead of failing, so a count of 0 changed
            // rows reveals the lost race. The next attempt can then find the player's row and
            // compare scores.
            if (c.Changed() != 1) throw RetryTransaction{};  // another request of this player got in first
            c.Run(Stmt::CountUp, {day, m, score, shard});
            c.Run(Stmt::BlockUp, {day, m, score / Sql::kBlockWidth, shard});
        } else if (const int64_t was = ToInt(old[0][0]); score > was) {
            // Read from the row, not computed with ShardOf: players carried over from schema
            // version 1 are counted in shard 0 whatever their id hashes to, and counting down
            // another shard would leave the totals wrong.
            const int64_t shard = ToInt(old[0][1]);  // where this player's count is
            // Lower score first, counts before blocks: one lock order for every writer.
            c.Run(Stmt::RaiseScore, {day, m, s.player, s.name, score, at});
            // Going from 100 to 300 takes one from score 100 and block 0 and adds one to score 300
            // and block 2. Counts and blocks must move together, because PlaceOf adds the two up.
            c.Run(Stmt::CountDown, {day, m, was, shard});
            c.Run(Stmt::CountUp, {day, m, score, shard});
            c.Run(Stmt::BlockDown, {day, m, was / Sql::kBlockWidth, shard});
            c.Run(Stmt::BlockUp, {day, m, score / Sql::kBlockWidth, shard});
        } else {
            // An equal score lands here too, so the stored name and time stay and the player keeps
            // the earlier place among ties.
            best = was;
        }
        // Runs after the writes in the same transaction, so the player is already counted. Only
        // strictly higher scores count as above, so ties share a rank: 300, 200, 200, 100 rank 1,
        // 2, 2, 4.
        const Place place = PlaceOf(c, day, m, best);
        SubmitOutcome o;
        o.best = best;
        o.rank = 1 + place.above;
        o.below = place.below;
        o.players = place.players;
        return o;
    }

    // One writer (SQLite): submissions that arrive while a commit is on its way wait
    // and go together in the next transaction, one commit for all of them. Each is
    // answered only after its commit. A batch that fails is run again one by one, so
    // one bad submission fails alone.
    struct Waiting {
        // Points into the submitting thread's stack, which stays in place because that thread does
        // not leave GroupCommit before done is set.
        const Submission* submission = nullptr;
        SubmitOutcome outcome;
        std::optional<StoreError> error;
        bool done = false;
    };
    static constexpr size_t kMaxBatch = 256;

    // The first thread to find no leader becomes it and commits for everyone; the others sleep
    // until their own entry is done. A wake-up may belong to another batch, so the loop checks
    // done again.
    SubmitOutcome GroupCommit(const Submission& s) {
        Waiting mine;
        mine.submission = &s;
        std::unique_lock<std::mutex> lock(m_batchMutex);
        m_waiting.push_back(&mine);
        while (!mine.done) {
            if (m_leading) {
                m_batchDone.wait(lock);
                continue;
            }
            // Lead: take what waits, commit it, hand the answers out; again while more came.
            m_leading = true;
            // The leader goes on until the queue is empty, even after its own entry is answered.
            // With 600 waiting, the batches are 256, 256 and 88.
            while (!m_waiting.empty()) {
                const size_t n = std::min(m_waiting.size(), kMaxBatch);
                std::vector<Waiting*> batch(m_waiting.begin(), m_waiting.begin() + long(n));
                m_waiting.erase(m_waiting.begin(), m_waiting.begin() + long(n));
                // Unlocked during the commit, so that new submissions can queue up and form the
                // next batch.
                lock.unlock();
                RunBatch(batch);
                lock.lock();
                // Once the lock is released after this, an owner may return and its entry is gone,
                // so the leader must not touch the batch again.
                for (Waiting* w : batch) w->done = true;  // under the lock the waiters read it with
                m_batchDone.notify_all();
            }
            // Cleared under the same lock that saw the queue empty. A submission arriving later
            // therefore finds no leader and takes the lead itself, and none is left waiting for
            // nobody.
            m_leading = false;
        }
        if (mine.error) throw *mine.error;
        return mine.outcome;
    }

    void RunBatch(const std::vector<Waiting*>& batch) {
        try {
            std::vector<SubmitOutcome> outcomes = InTransaction(true, [&](Connection& c) {
                std::vector<SubmitOutcome> out;
                for (const Waiting* w : batch) out.push_back(Apply(c, *w->submission));
                return out;
            });
            // Answers are copied out only after the commit, so a rolled-back attempt leaves none
            // behind.
            for (size_t i = 0; i < batch.size(); ++i) batch[i]->outcome = outcomes[i];
        } catch (...) {
            // The failed batch was rolled back as a whole, so running its entries again counts
            // nobody twice. Errors are stored per entry and rethrown on the submitter's own
            // thread; one escaping from here would leave m_leading set and the other waiters
            // asleep.
            for (Waiting* w : batch) {
                try {
                    w->outcome = InTransaction(true, [&](Connection& c) { return Apply(c, *w->submission); });
                } catch (const StoreError& e) {
                    w->error = e;
                } catch (...) {
                    w->error = StoreError{"the submission could not be stored"};
                }
            }
        }
    }

    struct Place {
        int64_t above = 0, below = 0, players = 0;
    };
    static Place PlaceOf(Connection& c, int64_t day, int64_t mode, int64_t score) {
        // Score 300 lies in block 2, which covers 256 to 383. Players above are those in blocks
        // from 3 up plus the counts for 301 to 383; the bounds passed are 256 and 384.
        const int64_t block = score / Sql::kBlockWidth;
        const auto r = c.Run(Stmt::Place, {day, mode, score, block, block * Sql::kBlockWidth, (block + 1) * Sql::kBlockWidth});
        return Place{ToInt(r[0][0]), ToInt(r[0][1]), ToInt(r[0][2])};
    }
    static std::optional<int64_t> RankIn(Connection& c, int64_t day, int64_t mode, std::string_view player) {
        const auto mine = c.Run(Stmt::PlayerScore, {day, mode, player});
        if (mine.empty()) return std::nullopt;
        return 1 + PlaceOf(c, day, mode, ToInt(mine[0][0])).above;
    }

    // Borrows a connection, runs the body between Begin and Commit and returns its result. The
    // body may run several times, so it must build its result afresh and have no lasting effect
    // outside the database.
    template <class F>
    std::invoke_result_t<F, Connection&> InTransaction(bool write, F&& body) {
        Connection* c = Take();
        // Gives the connection back on every way out. It is declared outside the try block, so a
        // rollback has finished before another thread can borrow the connection.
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
        // Waits without a time limit. A body that started a second transaction while holding its
        // connection could therefore block for good on an exhausted pool.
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
    std::mutex m_batchMutex;
    std::condition_variable m_batchDone;
    std::vector<Waiting*> m_waiting;
    bool m_leading = false;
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
        case Stmt::BlockUp: return Sql::kBlockUp;
        case Stmt::BlockDown: return Sql::kBlockDown;
        case Stmt::Place: return Sql::kPlace;
        case Stmt::Top: return Sql::kTop;
        case Stmt::Summary: return Sql::kSummary;
        case Stmt::Buckets: return Sql::kBuckets;
        case Stmt::Count: break;
    }
    return {};
}

// Reading the version, running the steps and recording the result form one write transaction, so a
// failed step leaves the recorded version as it was.
int Migrate(Connection& c) {
    c.Begin(true);
    try {
        c.LockSchema();
        c.Exec(Sql::kCreateInfo);
        // An empty version table reads as 0, so a new database runs both steps, while one at
        // version 1 runs only the second.
        int version = int(ToInt(c.Exec(Sql::kReadVersion)[0][0]));
        if (version > int(Sql::kSchemaSteps.size()))
            throw StoreError{"the database's schema version " + std::to_string(version) + " is newer than this server's " +
                             std::to_string(Sql::kSchemaSteps.size())};
        const int from = version;
        for (; version < int(Sql::kSchemaSteps.size()); ++version)
            for (std::string_view sql : Sql::kSchemaSteps[size_t(version)]) c.Exec(sql);
        // The old row is deleted first, so the table holds a single version. A database already up
        // to date is not written to here.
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
