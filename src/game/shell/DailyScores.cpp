/*
 * Queues finished daily games, posts them one at a time to the score server and keeps the answers
 * for look-up. Submit turns a move record into a POST body, appends it to m_outbox and rewrites
 * the outbox file, from which Load refills the queue on the next run. Update does the network work
 * by polling: it settles a finished post, starts the next one and collects the top lists asked for
 * by RequestTop. Percentile and Top only read what Update has stored, so they stay empty until it
 * has been called after an answer.
 */
#include "game/shell/DailyScores.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <random>

#include "game/blocks/rules/Modes.h"
#include "platform/Files.h"
#include "platform/JsonRecord.h"
#include "platform/Log.h"
#include "platform/Web.h"

namespace Fernwick::Blocks {

using nlohmann::json;
using Platform::Files;
using Platform::Log;

namespace {

// Lower-case digits only, as NewId writes them: an id with "A" to "F" fails, and PlayerId then
// makes a new one.
bool IsHexId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string NewId() {
    std::random_device device;
    static const char* kHex = "0123456789abcdef";
    std::string id;
    // The mask keeps four bits, 0 to 15, so the index stays inside kHex; 32 digits give the length
    // IsHexId asks for.
    for (int i = 0; i < 32; ++i) id += kHex[device() & 15u];
    return id;
}

// A file of ours may still have been edited, an answer come from anywhere: text nested
// deeper than the form has is refused whole (the same scan as every record's).
json ParseShallow(const std::string& text, int maxDepth) {
    // Measured before parsing, so over-deep text never reaches the parser. The discarded value is
    // not an object, so the callers' is_object() test catches this case and malformed text alike.
    if (Platform::JsonRecord::NestingDepth(text, maxDepth) > maxDepth) return json::value_t::discarded;
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception.
    return json::parse(text, nullptr, false);
}

// What a waiting game takes in the outbox file: its body as written there (quotes and
// control characters escaped, up to six bytes for one) and room for its other fields.
size_t StoredBytes(const std::string& body) { return json(body).dump().size() + 64; }

}  // namespace

// Trailing slashes go because Url() adds its own; a url of nothing but slashes ends up empty,
// which Enabled() counts as off.
DailyScores::DailyScores(std::string url, std::string dataFolder, Platform::Web* web)
    : m_url(std::move(url)), m_folder(std::move(dataFolder)), m_web(web) {
    while (!m_url.empty() && m_url.back() == '/') m_url.pop_back();
    if (Enabled()) Load();
}

DailyScores::~DailyScores() = default;

const std::string& DailyScores::PlayerId() {
    if (!m_id.empty()) return m_id;
    const std::string path = m_folder.empty() ? std::string() : Files::Join(m_folder, kIdFile);
    if (!path.empty()) {
        if (Platform::FileRead read = Files::Read(path, 256)) {
            std::string id = read.bytes;
            while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
            if (IsHexId(id)) m_id = id;
        }
    }
    // Reached with no folder, no readable file or text that is not an id; in the last case the
    // file is overwritten. If the write fails, the new id still serves for this run.
    if (m_id.empty()) {
        m_id = NewId();
        if (!path.empty() && !Files::Write(path, m_id + "\n")) Log::Warning("daily scores : the player id could not be kept");
    }
    return m_id;
}

std::string DailyScores::PlayerName() { return "Player " + PlayerId().substr(0, 4); }

// The callers let only modes known to FindMode into the outbox or a request, so the empty name is
// a guard against null.
std::string DailyScores::Url(const std::string& date, int gameIndex) const {
    const ModeInfo* mode = FindMode(gameIndex);
    return m_url + "/v1/daily/" + date + "/" + std::string(mode ? mode->name : "");
}

void DailyScores::Load() {
    if (m_folder.empty()) return;
    const std::string path = Files::Join(m_folder, kOutboxFile);
    const Platform::FileRead read = Files::Read(path);
    if (read.status == Platform::ReadStatus::Missing) return;
    // Three levels are the document, its "items" array and each item; a body is a string there, so
    // its own nesting does not count. A failed read becomes a null value and takes the same path
    // as a broken file.
    const json doc = read ? ParseShallow(read.bytes, 3) : json();
    if (!doc.is_object() || !doc.contains("items") || !doc["items"].is_array()) {
        Log::Warning("daily scores : the outbox cannot be read; it is kept aside and started anew");
        Files::MoveToRescue(path);
        return;
    }
    for (const json& i : doc["items"]) {
        // A bad entry is skipped alone and the rest still load. The types are tested before get(),
        // which throws on a mismatch.
        if (!i.is_object() || !i.contains("date") || !i.contains("mode") || !i.contains("body")) continue;
        if (!i["date"].is_string() || !i["mode"].is_number_integer() || !i["body"].is_string()) continue;
        const std::string date = i["date"].get<std::string>();
        const int mode = i["mode"].get<int>();
        if (!ParseDailyDate(date) || !FindMode(mode)) continue;
        m_outbox.push_back(Item{date, mode, i["body"].get<std::string>()});
    }
    // The newest games are at the end, so the front is cut: of 20 entries the first 4 go.
    if (m_outbox.size() > kMaxOutbox) m_outbox.erase(m_outbox.begin(), m_outbox.end() - kMaxOutbox);
    // Over the room (an edited file): a game too large alone, then the oldest go, so
    // the next write reads back.
    const size_t before = m_outbox.size();
    // Must come before TrimToRoom, which drops from the front: one oversized game at the back
    // would otherwise take every older game with it.
    std::erase_if(m_outbox, [](const Item& i) { return StoredBytes(i.body) > kMaxOutboxBytes; });
    TrimToRoom(0);
    if (m_outbox.size() < before)
        Log::Warning("daily scores : " + std::to_string(before - m_outbox.size()) +
                     " waiting games over the outbox's room were dropped");
}

// The `keep` limit holds back only the byte rule; the count rule applies regardless. With games of
// 400, 300 and 200 KB the sum of 900 is over 768, so the first goes and the loop stops at 500.
void DailyScores::TrimToRoom(size_t keep) {
    size_t bytes = 0;
    for (const Item& i : m_outbox) bytes += StoredBytes(i.body);
    while (m_outbox.size() > kMaxOutbox || (bytes > kMaxOutboxBytes && m_outbox.size() > keep)) {
        bytes -= StoredBytes(m_outbox.front().body);
        m_outbox.erase(m_outbox.begin());
    }
}

void DailyScores::Save() const {
    if (m_folder.empty()) return;
    json items = json::array();
    for (const Item& i : m_outbox) items.push_back(json{{"date", i.date}, {"mode", i.gameIndex}, {"body", i.body}});
    Files::Write(Files::Join(m_folder, kOutboxFile), json{{"v", 1}, {"items", items}}.dump());
}

void DailyScores::Submit(const DailyDate& date, int gameIndex, const std::string& record) {
    if (!Enabled() || !FindMode(gameIndex)) return;
    const json moves = ParseShallow(record, 3);
    if (!moves.is_object()) {
        Log::Warning("daily scores : the game's move record cannot be read; not sent");
        return;
    }
    const std::string body = json{{"player", PlayerId()}, {"name", PlayerName()}, {"moves", moves}}.dump();
    // Tested before the push, since TrimToRoom(1) would not drop the newest game for its size and
    // the file would stay over its room.
    if (StoredBytes(body) > kMaxOutboxBytes) {
        Log::Warning("daily scores : this game's record is too long to send");
        return;
    }
    m_outbox.push_back(Item{FormatDailyDate(date), gameIndex, body});
    // Bounded by count and by the bytes written: the oldest waiting games give way.
    TrimToRoom(1);
    Save();
    m_nextTry = 0.0;  // a new game is worth a try now
    m_retry = kFirstRetrySeconds;
}

// A finished post is settled before a new one is started, so after a final answer the next waiting
// game leaves in the same call.
void DailyScores::Update(double now) {
    if (!Enabled()) return;
    if (m_sending && m_sending->Done()) {
        const long status = m_sending->Status();
        const Item sent = m_outbox.empty() ? Item{} : m_outbox.front();
        if (m_sending->Ok()) {
            const json answer = ParseShallow(m_sending->Body(), 2);
            if (answer.is_object() && answer.contains("percentile") && answer["percentile"].is_number_integer())
                if (const auto day = ParseDailyDate(sent.date))
                    m_percentiles[{DayNumber(*day), sent.gameIndex}] = std::clamp(answer["percentile"].get<int>(), 0, 100);
        }
        // Taken, or refused for good (a 4xx other than "slow down"): it leaves the outbox.
        const bool final = m_sending->Ok() || (status >= 400 && status < 500 && status != 429);
        if (final) {
            if (!m_sending->Ok()) Log::Warning("daily scores : the server refused a game (" + m_sending->Error() + ")");
            if (!m_outbox.empty()) m_outbox.erase(m_outbox.begin());
            Save();
            m_retry = kFirstRetrySeconds;
            m_nextTry = now;
        } else {
            // The wait is used first and doubled afterwards: 15, 30, 60, 120, 240, 480, then 600
            // seconds for every further failure. A final answer or a new Submit sets it back to
            // 15.
            m_nextTry = now + m_retry;
            m_retry = std::min(m_retry * 2.0, kLastRetrySeconds);
        }
        m_sending.reset();
    }
    // Posting does not take the game out of the outbox file, so one cut off by a quit is loaded
    // and posted again on the next run.
    if (!m_sending && !m_outbox.empty() && now >= m_nextTry) {
        const Item& next = m_outbox.front();
        m_sending = m_web->PostJson(Url(next.date, next.gameIndex), next.body, kMaxAnswerBytes);
    }
    for (auto it = m_topRequests.begin(); it != m_topRequests.end();) {
        if (!it->second->Done()) {
            ++it;
            continue;
        }
        if (it->second->Ok()) {
            const json answer = ParseShallow(it->second->Body(), 3);
            std::vector<TopScore> top;
            // An accepted answer with no usable "top" array still stores an empty list, so Top()
            // then gives an empty list, not null. Entries of the wrong form are skipped one by
            // one.
            if (answer.is_object() && answer.contains("top") && answer["top"].is_array())
                for (const json& e : answer["top"])
                    if (e.is_object() && e.contains("name") && e["name"].is_string() && e.contains("score") &&
                        e["score"].is_number_integer() && top.size() < 10)
                        top.push_back(TopScore{e["name"].get<std::string>(), e["score"].get<int64_t>()});
            m_tops[it->first] = std::move(top);
        }
        // A failed request is removed too, leaving any earlier list in m_tops, and RequestTop can
        // then ask again.
        it = m_topRequests.erase(it);
    }
}

void DailyScores::RequestTop(const DailyDate& date, int gameIndex) {
    if (!Enabled() || !FindMode(gameIndex)) return;
    const auto key = std::make_pair(DayNumber(date), gameIndex);
    // Repeated calls while an answer is pending share one request; a call after it has landed
    // fetches a fresh list.
    if (m_topRequests.count(key)) return;
    m_topRequests[key] = m_web->Get(Url(FormatDailyDate(date), gameIndex) + "?top=10", kMaxAnswerBytes);
}

std::optional<int> DailyScores::Percentile(const DailyDate& date, int gameIndex) const {
    const auto it = m_percentiles.find({DayNumber(date), gameIndex});
    if (it == m_percentiles.end()) return std::nullopt;
    return it->second;
}

// The pointer leads into m_tops: other keys arriving do not move it, but a newer answer for the
// same key replaces the list behind it during Update.
const std::vector<TopScore>* DailyScores::Top(const DailyDate& date, int gameIndex) const {
    const auto it = m_tops.find({DayNumber(date), gameIndex});
    return it == m_tops.end() ? nullptr : &it->second;
}

}  // namespace Fernwick::Blocks
