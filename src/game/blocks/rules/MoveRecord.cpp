/*
 * Turns a game's moves into compact JSON text and back, and replays them on a freshly started game
 * to work out its score and end state. Text and moves meet in a tuple form, a short list of
 * integers whose first number is the kind of move, so the two tuple functions have to change
 * together. A replay looks up the mode, starts a game from the deal's seed and feeds it the moves
 * in order through one loop shared by the block and bricks games. Failures come back as values: a
 * message from decoding, a fault with a move index from replaying.
 */
#include "game/blocks/rules/MoveRecord.h"

#include <array>
#include <limits>
#include <memory>

#include "game/blocks/rules/Modes.h"
#include "game/blocks/rules/MoveReplay.h"

namespace Fernwick::Blocks {

// The leading numbers 0 to 3 are written into stored records, so renumbering one changes what
// existing text means. The field order must match the at(1), at(2)... order in MoveFromTuple.
std::vector<int64_t> MoveTuple(const RecordedMove& m) {
    switch (m.kind) {
        case MoveKind::Place: return {0, m.slot, m.orientation, m.anchor, m.rotationsSpent};
        case MoveKind::Slide: return {1, m.brick, m.column};
        case MoveKind::Continue: return {2};
        case MoveKind::Turn: return {3, m.slot, m.orientation, m.rotationsSpent};
    }
    // Reached only for a kind outside the four cases. The encoder would then write "[]", which
    // MoveFromTuple refuses as empty.
    return {};
}

std::optional<RecordedMove> MoveFromTuple(std::span<const int64_t> t) {
    // Runs before any narrowing, so at() below cannot change a value: Integer accepts up to 12
    // digits, and 999999999999 does not fit a 32-bit int.
    for (int64_t v : t)
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    if (t.empty()) return std::nullopt;
    // Does no bounds check of its own; each case compares the exact tuple size before calling it.
    auto at = [&](size_t i) { return int(t[i]); };
    switch (t[0]) {
        case 0:
            if (t.size() != 5) return std::nullopt;
            return RecordedMove::Place(at(1), at(2), at(3), at(4));
        case 1:
            if (t.size() != 3) return std::nullopt;
            return RecordedMove::Slide(at(1), at(2));
        case 2:
            if (t.size() != 1) return std::nullopt;
            return RecordedMove::Continue();
        case 3:
            if (t.size() != 4) return std::nullopt;
            return RecordedMove::Turn(at(1), at(2), at(3));
        default: return std::nullopt;
    }
}

// A version 1 record holding a single continue becomes {"v":1,"moves":[[2]]}.
std::string EncodeMoveRecord(const MoveRecord& record) {
    std::string out = "{\"v\":" + std::to_string(record.version) + ",\"moves\":[";
    // Only an estimate of 12 characters a move, plus 2 for the closing "]}". A placement such as
    // [0,2,0,63,0] already takes 12 before its comma; a longer record just makes the string grow.
    out.reserve(out.size() + record.moves.size() * 12 + 2);
    for (size_t i = 0; i < record.moves.size(); ++i) {
        if (i > 0) out += ',';
        out += '[';
        const std::vector<int64_t> t = MoveTuple(record.moves[i]);
        for (size_t k = 0; k < t.size(); ++k) {
            if (k > 0) out += ',';
            out += std::to_string(t[k]);
        }
        out += ']';
    }
    out += "]}";
    return out;
}

namespace {

// A reader of exactly the record's shape: one object with "v" (an integer) and
// "moves" (an array of arrays of integers). Anything else is an error.
class RecordReader {
public:
    // Keeps a view, not a copy, so the text must outlive the reader. The position is not rewound,
    // so a reader serves for one Read.
    explicit RecordReader(std::string_view text) : m_text(text) {}

    // The two keys may come in either order, with white space between tokens. A repeated key fails
    // the have... test of its branch and so ends up in the unknown-key error.
    std::optional<MoveRecord> Read(std::string& error) {
        MoveRecord record;
        bool haveVersion = false, haveMoves = false;
        if (!Expect('{')) return Fail(error, "not a JSON object");
        // Lets "{}" through to the check for missing keys, which gives a more fitting message than
        // a failed key would.
        if (!Peek('}')) {
            do {
                std::string key;
                if (!Key(key)) return Fail(error, "a key is not a plain string");
                if (!Expect(':')) return Fail(error, "a key without a value");
                if (key == "v" && !haveVersion) {
                    int64_t v = 0;
                    // The bounds keep the cast to int exact. Whether this version can be replayed
                    // is decided later, in Replay.
                    if (!Integer(v) || v < 0 || v > 1000000) return Fail(error, "\"v\" is not a version number");
                    record.version = int(v);
                    haveVersion = true;
                } else if (key == "moves" && !haveMoves) {
                    // Moves has already set the error, so calling Fail here would overwrite the
                    // more precise message.
                    if (!Moves(record.moves, error)) return std::nullopt;
                    haveMoves = true;
                } else {
                    return Fail(error, "an unknown or repeated key \"" + key + "\"");
                }
            } while (Take(','));
        }
        if (!Expect('}')) return Fail(error, "the object is not closed");
        SkipSpace();
        if (m_at != m_text.size()) return Fail(error, "text after the record");
        if (!haveVersion || !haveMoves) return Fail(error, "\"v\" or \"moves\" is missing");
        return record;
    }

private:
    // Returns an empty optional so that Read can return the call directly; Moves drops that result
    // with the comma operator and returns false instead.
    std::optional<MoveRecord> Fail(std::string& error, std::string why) {
        error = std::move(why);
        return std::nullopt;
    }

    bool Moves(std::vector<RecordedMove>& out, std::string& error) {
        if (!Expect('[')) return Fail(error, "\"moves\" is not an array"), false;
        if (Take(']')) return true;
        do {
            // Tested before each move is parsed, so exactly kMaxRecordedMoves are accepted and an
            // oversized list stops early.
            if (out.size() >= kMaxRecordedMoves) return Fail(error, "too many moves"), false;
            // Roomier than the longest move, which has 5 fields. A move of 6 to 8 integers is read
            // and then refused by MoveFromTuple; a ninth field is stopped below before it could be
            // written past the array.
            std::array<int64_t, 8> tuple{};
            size_t n = 0;
            if (!Expect('[')) return Fail(error, "a move is not an array"), false;
            if (!Peek(']')) {
                do {
                    if (n >= tuple.size()) return Fail(error, "a move with too many fields"), false;
                    if (!Integer(tuple[n++])) return Fail(error, "a move field is not an integer"), false;
                } while (Take(','));
            }
            if (!Expect(']')) return Fail(error, "a move is not closed"), false;
            const std::optional<RecordedMove> m = MoveFromTuple(std::span<const int64_t>(tuple.data(), n));
            // The size before the push is the move's index counted from 0, so the message for the
            // first move says "move 0".
            if (!m) return Fail(error, "move " + std::to_string(out.size()) + " is no known move"), false;
            out.push_back(*m);
        } while (Take(','));
        if (!Expect(']')) return Fail(error, "\"moves\" is not closed"), false;
        return true;
    }

    void SkipSpace() {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }
    bool Peek(char c) {
        SkipSpace();
        return m_at < m_text.size() && m_text[m_at] == c;
    }
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++m_at;
        return true;
    }
    bool Expect(char c) { return Take(c); }

    // A string of plain ASCII letters (the record's keys have no escapes).
    bool Key(std::string& key) {
        if (!Take('"')) return false;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            const char c = m_text[m_at++];
            // The size is tested before appending, so a key may hold 16 characters and the 17th
            // fails.
            if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || key.size() >= 16) return false;
            key += c;
        }
        return Take('"');
    }

    // A JSON integer (no fraction or exponent) of at most 12 digits.
    bool Integer(int64_t& v) {
        SkipSpace();
        bool negative = false;
        if (m_at < m_text.size() && m_text[m_at] == '-') {
            negative = true;
            ++m_at;
        }
        int digits = 0;
        v = 0;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
            // Twelve digits keep v far inside int64_t, so the multiplication below cannot
            // overflow.
            if (++digits > 12) return false;
            v = v * 10 + (m_text[m_at++] - '0');
        }
        if (digits == 0) return false;
        // Without this, "1.5" would be read as 1 and fail only at the next token, with a
        // misleading message about a move that is not closed.
        if (m_at < m_text.size() && (m_text[m_at] == '.' || m_text[m_at] == 'e' || m_text[m_at] == 'E')) return false;
        if (negative) v = -v;
        return true;
    }

    std::string_view m_text;
    size_t m_at = 0;
};

// Stops at the first fault and leaves the outcome unfilled, so the outcome counts only when the
// error is None. over() is asked only when mustEnd is set, and finish() runs after the last move
// because it reads the replayer's totals. A NotOver fault carries the number of moves as its
// index, one past the last.
template <class Replayer>
ReplayResult Run(Replayer& r, const MoveRecord& record, bool mustEnd, auto&& over, auto&& finish) {
    ReplayResult result;
    for (size_t i = 0; i < record.moves.size(); ++i) {
        ReplayError e = r.Apply(record.moves[i], int(i));
        if (e.fault != ReplayFault::None) {
            result.error = std::move(e);
            return result;
        }
    }
    if (mustEnd && !over()) {
        result.error = Fault(ReplayFault::NotOver, int(record.moves.size()), "the game is not over");
        return result;
    }
    result.outcome = finish();
    return result;
}

template <class Board>
ReplayResult ReplayBlocks(const ModeInfo& mode, uint64_t seed, const MoveRecord& record, bool mustEnd) {
    // Declared before the game and so destroyed after it, which keeps the catalogue alive for as
    // long as the game built on it.
    std::unique_ptr<BlocksItemData> catalogue = MakeCatalogue(mode.board);
    // Stream 4 of the seed, apart from streams 1 and 2 that Start gives the dealer and the tray.
    // Seeding comes before InitData so that anything drawn while filling depends on the deal
    // alone.
    catalogue->Rng.Seed(Quillon::Random::Mix(seed, 4));
    catalogue->InitData();
    auto game = std::make_unique<BlocksGameModel<Board>>();
    game->Start(*catalogue, mode.haveRotateFeature, seed);
    BlockMoveReplayer<Board> r(*game);
    return Run(
        r, record, mustEnd, [&] { return game->IsGameOver(); },
        [&] {
            ReplayOutcome o;
            o.score = game->Score();
            o.moves = r.moves;
            o.rotationsSpent = r.rotationsSpent;
            o.over = game->IsGameOver();
            o.continued = r.continued;
            o.endState = r.EndState();
            return o;
        });
}

ReplayResult ReplayBricks(uint64_t seed, const MoveRecord& record, bool mustEnd) {
    auto game = std::make_unique<BricksFallGame>();
    game->Start(seed, false, 1);
    BricksMoveReplayer r(*game);
    return Run(
        r, record, mustEnd,
        [&] {
            // Resolve comes before the game is read, here and again in the last callback, because
            // Run skips this one when mustEnd is false.
            game->Resolve();
            return game->IsGameOver();
        },
        [&] {
            game->Resolve();
            ReplayOutcome o;
            o.score = game->Score();
            o.moves = r.moves;
            o.rowsBroken = game->RowsBroken();
            o.over = game->IsGameOver();
            o.continued = r.continued;
            o.endState = r.EndState();
            return o;
        });
}

}  // namespace

// The size limit is applied before any parsing. `error` may be null, and it is written only on
// failure, so after a success it still holds its former text.
std::optional<MoveRecord> DecodeMoveRecord(std::string_view text, std::string* error) {
    std::string why;
    std::optional<MoveRecord> record;
    if (text.size() > kMaxMoveRecordText) {
        why = "the record is over " + std::to_string(kMaxMoveRecordText) + " bytes";
    } else {
        record = RecordReader(text).Read(why);
    }
    if (!record && error) *error = why;
    return record;
}

// Checks the deal and the record as a whole before building a game; these refusals carry index -1,
// as no move is to blame.
ReplayResult Replay(const GameDeal& deal, const MoveRecord& record, bool mustEnd) {
    ReplayResult refused;
    const ModeInfo* mode = FindMode(deal.gameIndex);
    if (!mode) {
        refused.error = Fault(ReplayFault::UnknownMode, -1, "no mode has game index " + std::to_string(deal.gameIndex));
        return refused;
    }
    if (record.version != kMoveRecordVersion) {
        refused.error = Fault(ReplayFault::Version, -1,
                              "a record of version " + std::to_string(record.version) + ", not " +
                                  std::to_string(kMoveRecordVersion));
        return refused;
    }
    // Repeated here because a record built in memory has not passed through the decoder's limit.
    if (record.moves.size() > kMaxRecordedMoves) {
        refused.error = Fault(ReplayFault::TooLong, -1, "too many moves");
        return refused;
    }
    // Modes 0 and 2 share SquareBoard and modes 1 and 3 share HexBoard, differing within each pair
    // by the rotation feature taken from the mode; mode 4 goes to the bricks.
    switch (mode->board) {
        case BoardKind::Square: return ReplayBlocks<SquareBoard>(*mode, deal.seed, record, mustEnd);
        case BoardKind::Hexagon: return ReplayBlocks<HexBoard>(*mode, deal.seed, record, mustEnd);
        case BoardKind::Bricks: return ReplayBricks(deal.seed, record, mustEnd);
    }
    return refused;
}

// The views point at string literals, so they stay valid for the whole run. With no default case,
// a compiler can warn when a new fault has no name here.
std::string_view ReplayFaultName(ReplayFault fault) {
    switch (fault) {
        case ReplayFault::None: return "none";
        case ReplayFault::UnknownMode: return "unknown mode";
        case ReplayFault::Version: return "other version";
        case ReplayFault::TooLong: return "too long";
        case ReplayFault::OutOfRange: return "out of range";
        case ReplayFault::WrongMode: return "wrong mode";
        case ReplayFault::NeverDealt: return "never dealt";
        case ReplayFault::CellFull: return "cell full";
        case ReplayFault::NoRotation: return "no rotation";
        case ReplayFault::CannotTurn: return "cannot turn";
        case ReplayFault::GameOver: return "game over";
        case ReplayFault::NotOver: return "game not over";
        case ReplayFault::SecondContinue: return "second continue";
    }
    return "unknown";
}

}  // namespace Fernwick::Blocks
