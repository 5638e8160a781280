// The game's side of the daily scores: a player id made at first start (random, kept
// in the data folder, nothing personal), an outbox of finished daily games (a file,
// written atomically, bounded) sent to the score server in the background through
// the web service, and what the server answered: the percentile of a game, the day's
// top of each mode. No address (the default) sends nothing and keeps nothing.
//
//   DailyScores scores(url, dataFolder, web);
//   scores.Submit(date, gameIndex, EncodeMoveRecord(record));   // after a daily game ends
//   scores.Update(now);                                          // each frame
//   if (auto p = scores.Percentile(date, gameIndex)) show(*p);
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/blocks/rules/Daily.h"

namespace Platform {
class Web;
class WebRequest;
}  // namespace Platform

namespace Fernwick::Blocks {

struct TopScore {
    std::string name;
    int64_t score = 0;
};

class DailyScores {
public:
    static constexpr const char* kIdFile = "player-id.txt";
    static constexpr const char* kOutboxFile = "scores-outbox.json";
    static constexpr size_t kMaxOutbox = 16;            // games waiting; the oldest goes first
    static constexpr size_t kMaxOutboxBytes = 768 * 1024;  // as written: under the file reader's cap
    static constexpr size_t kMaxAnswerBytes = 64 * 1024;
    static constexpr double kFirstRetrySeconds = 15.0;
    static constexpr double kLastRetrySeconds = 600.0;

    // url: the server's base address ("http://host:port"); empty: off.
    DailyScores(std::string url, std::string dataFolder, Platform::Web* web);
    ~DailyScores();

    bool Enabled() const { return !m_url.empty() && m_web; }
    // The player's id, made and kept at the first call.
    const std::string& PlayerId();
    // The name the boards show for this player.
    std::string PlayerName();

    // A finished daily game's move record (its text form): kept in the outbox, sent
    // when it can be.
    void Submit(const DailyDate& date, int gameIndex, const std::string& record);
    // Sends the next waiting game when none is on its way and the retry time has come;
    // takes the answers in. `now` in seconds on any steady clock.
    void Update(double now);
    // Asks the server for the day's top ten of a mode (the answer lands in Top()).
    void RequestTop(const DailyDate& date, int gameIndex);

    // "Better than X%" of that game, once the server answered.
    std::optional<int> Percentile(const DailyDate& date, int gameIndex) const;
    // The last top received for the mode on that day; null before one came.
    const std::vector<TopScore>* Top(const DailyDate& date, int gameIndex) const;
    size_t Waiting() const { return m_outbox.size(); }

private:
    struct Item {
        std::string date;  // YYYY-MM-DD
        int gameIndex = 0;
        std::string body;  // the POST body
    };
    void Load();
    // Drops the oldest waiting games over kMaxOutbox or kMaxOutboxBytes as written,
    // keeping at least `keep` (the newest).
    void TrimToRoom(size_t keep);
    void Save() const;
    std::string Url(const std::string& date, int gameIndex) const;

    std::string m_url;
    std::string m_folder;
    Platform::Web* m_web = nullptr;
    std::string m_id;
    std::vector<Item> m_outbox;
    std::shared_ptr<const Platform::WebRequest> m_sending;
    double m_nextTry = 0.0;
    double m_retry = kFirstRetrySeconds;
    // By (day number, game index): a look-up makes no text.
    std::map<std::pair<int64_t, int>, int> m_percentiles;
    std::map<std::pair<int64_t, int>, std::vector<TopScore>> m_tops;
    std::map<std::pair<int64_t, int>, std::shared_ptr<const Platform::WebRequest>> m_topRequests;
};

}  // namespace Fernwick::Blocks
