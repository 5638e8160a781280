/*
 * Keeps at most one game for each pair of mode and day, and turns a kept game's moves into a move
 * record and back. Lookup, replacement, removal and the duplicate check share one comparison,
 * SameSlot, so they agree on what a slot is. The list is searched linearly, which its small bound
 * allows.
 */
#include "game/blocks/rules/ResumeRecord.h"

#include <algorithm>

#include "game/blocks/rules/Daily.h"
#include "game/blocks/rules/Modes.h"

namespace Fernwick::Blocks {

namespace {

bool SameSlot(const KeptGame& g, int mode, const std::string& day) { return g.mode == mode && g.day == day; }

}  // namespace

// The pointer aims into data.games, so a later KeepGame, ForgetGame or DropUnusable can leave it
// dangling.
const KeptGame* FindKeptGame(const ResumeData& data, int mode, const std::string& day) {
    for (const KeptGame& g : data.games)
        if (SameSlot(g, mode, day)) return &g;
    return nullptr;
}

void KeepGame(ResumeData& data, KeptGame game) {
    for (KeptGame& g : data.games)
        if (SameSlot(g, game.mode, game.day)) {
            g = std::move(game);
            return;
        }
    data.games.push_back(std::move(game));
}

bool ForgetGame(ResumeData& data, int mode, const std::string& day) {
    const auto before = data.games.size();
    std::erase_if(data.games, [&](const KeptGame& g) { return SameSlot(g, mode, day); });
    return data.games.size() != before;
}

// Survivors keep their order and the first game of a slot wins. The limit counts games already
// kept, so unusable ones take no place: 18 usable games in distinct slots leave 16 and return 2.
int DropUnusable(ResumeData& data) {
    const size_t before = data.games.size();
    std::vector<KeptGame> kept;
    for (KeptGame& g : data.games) {
        const bool usable = FindMode(g.mode) && (g.day.empty() || ParseDailyDate(g.day)) && g.v == kMoveRecordVersion &&
                            g.moves.size() <= kMaxRecordedMoves && g.cellColors.size() <= kMaxKeptCells &&
                            g.pieceColors.size() <= kMaxKeptPieces && g.score >= 0 && kept.size() < kMaxKeptGames;
        const bool duplicate = std::any_of(kept.begin(), kept.end(), [&](const KeptGame& k) { return SameSlot(k, g.mode, g.day); });
        if (usable && !duplicate) kept.push_back(std::move(g));
    }
    data.games = std::move(kept);
    return int(before - data.games.size());
}

// All or nothing: one bad tuple rejects the record, because the moves after a gap would be
// replayed on the wrong state.
std::optional<MoveRecord> KeptMoves(const KeptGame& game) {
    MoveRecord record;
    record.version = game.v;
    record.moves.reserve(game.moves.size());
    for (const std::vector<int64_t>& t : game.moves) {
        const std::optional<RecordedMove> m = MoveFromTuple(t);
        if (!m) return std::nullopt;
        record.moves.push_back(*m);
    }
    return record;
}

std::vector<std::vector<int64_t>> MoveTuples(const MoveRecord& record) {
    std::vector<std::vector<int64_t>> out;
    out.reserve(record.moves.size());
    for (const RecordedMove& m : record.moves) out.push_back(MoveTuple(m));
    return out;
}

}  // namespace Fernwick::Blocks
