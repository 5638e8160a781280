/*
 * Keeps per-mode totals in memory and joins them with two other sources when saving: changes found
 * on disk and the game still in play. RecordGame and WithdrawGame edit m_data directly, while
 * ToWrite adds the live game to a separate copy, so repeated saves do not count it again. Merge
 * rebuilds m_data from the disk's totals plus this run's gains. Loading and merging both end in
 * Normalise, which gives the index checks elsewhere an entry for each known mode.
 */
#include "game/blocks/StatisticsPersister.h"

#include <algorithm>
#include <limits>

#include "game/blocks/Constants.h"
#include "platform/Log.h"

namespace Fernwick::Blocks {

using Platform::Log;

bool StatisticsPersister::Save(IDataSerializer& serializer) {
    // Merge replaces m_data, so changes on disk have to be taken in before ToWrite returns or
    // copies it.
    MergeChangesOnDisk(serializer);
    return Write(serializer, ToWrite());
}

void StatisticsPersister::Merge(const StatisticsData& onDisk, const StatisticsData& synced) {
    Log::Warning("statistics : the file was changed by another program; its games are kept");
    StatisticsData merged = onDisk;
    if (merged.modes.size() < m_data.modes.size()) merged.modes.resize(m_data.modes.size());
    for (size_t i = 0; i < m_data.modes.size(); ++i) {
        const ModeStatistics& ours = m_data.modes[i];
        // An entry the synced record lacks starts from zeros, so our whole count is new. With 10
        // games synced, 12 here and 15 on disk, the result is 15 + 2 = 17.
        const ModeStatistics before = i < synced.modes.size() ? synced.modes[i] : ModeStatistics{};
        ModeStatistics& out = merged.modes[i];
        // What this run added (a sum that went down here is no game's), stopping at
        // the largest value rather than wrapping.
        const auto add = [](int64_t& sum, int64_t now, int64_t then) {
            const int64_t added = now > then ? now - then : 0;
            // The test subtracts from the maximum because sum + added could itself overflow.
            sum = sum > std::numeric_limits<int64_t>::max() - added ? std::numeric_limits<int64_t>::max() : sum + added;
        };
        add(out.games, ours.games, before.games);
        add(out.totalScore, ours.totalScore, before.totalScore);
        add(out.lines, ours.lines, before.lines);
        add(out.continues, ours.continues, before.continues);
        out.best = std::max(out.best, ours.best);
        out.longestSeconds = std::max(out.longestSeconds, ours.longestSeconds);
    }
    m_data = std::move(merged);
    Normalise();
}

void StatisticsPersister::SetLiveGame(const void* owner, int gameIndex, std::function<GameSummary()> summary) {
    m_liveOwner = owner;
    m_liveIndex = gameIndex;
    m_liveSummary = std::move(summary);
}

void StatisticsPersister::ClearLiveGame(const void* owner) {
    if (owner != m_liveOwner) return;
    m_liveOwner = nullptr;
    m_liveSummary = nullptr;
}

const StatisticsData& StatisticsPersister::ToWrite() const {
    if (!m_liveSummary || m_liveIndex < 0 || static_cast<size_t>(m_liveIndex) >= m_data.modes.size()) return m_data;
    const GameSummary live = m_liveSummary();
    // A game without points or lines is left out, or a save right after the start would count a
    // game.
    if (live.score <= 0 && live.lines <= 0) return m_data;
    m_toWrite = m_data;
    m_toWrite.modes[static_cast<size_t>(m_liveIndex)].Add(live);
    return m_toWrite;
}

StatisticsData StatisticsPersister::Fresh() const {
    StatisticsData fresh;
    fresh.modes.resize(Constants::GameName.size());
    return fresh;
}

void StatisticsPersister::Normalise() {
    if (m_data.modes.size() < Constants::GameName.size()) m_data.modes.resize(Constants::GameName.size());
    for (size_t i = 0; i < m_data.modes.size(); ++i)
        if (m_data.modes[i].Clamp())
            Log::Warning("statistics : game index " + std::to_string(i) + " was out of range and is corrected");
}

void StatisticsPersister::RecordGame(int gameIndex, const GameSummary& game) {
    if (gameIndex < 0 || static_cast<size_t>(gameIndex) >= m_data.modes.size()) {
        Log::Error("statistics : no entry for game index " + std::to_string(gameIndex));
        return;
    }
    m_data.modes[static_cast<size_t>(gameIndex)].Add(game);
}

void StatisticsPersister::WithdrawGame(int gameIndex, const GameSummary& game) {
    if (gameIndex < 0 || static_cast<size_t>(gameIndex) >= m_data.modes.size()) return;
    ModeStatistics& m = m_data.modes[static_cast<size_t>(gameIndex)];
    if (m.games <= 0) return;
    // Limits the part to 0..total, so the result stays in that range: 100 less 130 gives 0, and
    // 100 less -5 stays 100. std::clamp needs a total that is not negative.
    auto less = [](int64_t total, int64_t part) { return total - std::clamp<int64_t>(part, 0, total); };
    m.games -= 1;
    m.totalScore = less(m.totalScore, game.score);
    m.lines = less(m.lines, game.lines);
    m.continues = less(m.continues, game.continues);
    // The best was left alone while the total fell, and continues may now outnumber games, so the
    // limits between the fields are applied again.
    m.Clamp();
}

ModeStatistics StatisticsPersister::Of(int gameIndex) const {
    if (gameIndex < 0 || static_cast<size_t>(gameIndex) >= m_data.modes.size()) return {};
    return m_data.modes[static_cast<size_t>(gameIndex)];
}

}  // namespace Fernwick::Blocks
