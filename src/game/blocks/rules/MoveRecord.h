// The move record of a game: the moves it consists of, compact and versioned, and
// their replay on the rules model. A game is its deal (mode and seed) plus its
// moves; replaying them from the same deal gives the same score, moves and end
// state. The block and the bricks models write it as they play (RecordMovesTo);
// a score check or a resumed game replays it.
//
// Moves, as integer tuples (the text form):
//   [0, slot, orientation, anchor, spent]  place: spend `spent` rotations, turn the
//                                          piece in deal slot `slot` to `orientation`,
//                                          drop it with its first cell on board cell
//                                          `anchor` (block modes)
//   [3, slot, orientation, spent]          turn a dealt piece without placing it (it
//                                          stays turned); `spent` as above
//   [1, brick, column]                     slide a settled brick to a column (BricksFall)
//   [2]                                    the one continue after a game over
// `spent` is 0 or 1: a spent rotation lets every dealt piece turn until the next
// placement, so a turn's spend is on its first move.
//
// Text form: {"v":1,"moves":[[0,1,0,27,0],[2],...]} (JSON; keys in any order, no
// others). Reading is bounded (kMaxMoveRecordText bytes, kMaxRecordedMoves moves,
// no nesting beyond the tuples) and never trusts a value: every field is checked
// when the move is replayed.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Fernwick::Blocks {

inline constexpr int kMoveRecordVersion = 1;
inline constexpr size_t kMaxRecordedMoves = 50000;
inline constexpr size_t kMaxMoveRecordText = 1 << 20;

enum class MoveKind : uint8_t { Place = 0, Slide = 1, Continue = 2, Turn = 3 };

struct RecordedMove {
    MoveKind kind = MoveKind::Place;
    int slot = 0;            // Place, Turn: the piece's place in its deal, 0 to 2
    int orientation = 0;     // Place, Turn
    int anchor = 0;          // Place: the board cell under the piece's first cell
    int rotationsSpent = 0;  // Place, Turn: rotations spent just before the move
    int brick = 0;           // Slide: the brick's index in the well
    int column = 0;          // Slide: its target column

    static RecordedMove Place(int slot, int orientation, int anchor, int spent) {
        return {MoveKind::Place, slot, orientation, anchor, spent, 0, 0};
    }
    static RecordedMove Turn(int slot, int orientation, int spent) {
        return {MoveKind::Turn, slot, orientation, 0, spent, 0, 0};
    }
    static RecordedMove Slide(int brick, int column) { return {MoveKind::Slide, 0, 0, 0, 0, brick, column}; }
    static RecordedMove Continue() { return {MoveKind::Continue}; }
    friend bool operator==(const RecordedMove&, const RecordedMove&) = default;
};

struct MoveRecord {
    int version = kMoveRecordVersion;
    std::vector<RecordedMove> moves;
    friend bool operator==(const MoveRecord&, const MoveRecord&) = default;
};

// Where a model writes its moves. A copy of a model writes nowhere: a bot's trial
// copies must not add to the game's record.
struct MoveSink {
    MoveRecord* to = nullptr;

    MoveSink() = default;
    MoveSink(const MoveSink&) {}
    MoveSink& operator=(const MoveSink&) { return *this; }
    void Write(const RecordedMove& m) {
        if (to) to->moves.push_back(m);
    }
};

// The tuple of a move, as in the text form.
std::vector<int64_t> MoveTuple(const RecordedMove& move);
// A move from its tuple; none when the kind is unknown, the length is wrong for the
// kind or a value is outside int. (Whether it is legal is the replay's question.)
std::optional<RecordedMove> MoveFromTuple(std::span<const int64_t> tuple);

// The compact text form.
std::string EncodeMoveRecord(const MoveRecord& record);
// A record from its text form; none (and a reason in *error) when the text is not
// that form or over its bounds. The version is read, not judged (Replay judges it).
std::optional<MoveRecord> DecodeMoveRecord(std::string_view text, std::string* error = nullptr);

// The deal a game plays: its mode (game index, as in kModes) and seed. A daily game's
// seed is DailySeed(date, gameIndex); the scene's normal games draw one per game.
struct GameDeal {
    int gameIndex = 0;
    uint64_t seed = 0;
};

enum class ReplayFault : uint8_t {
    None,
    UnknownMode,     // the deal's game index names no mode
    Version,         // the record is of another format version
    TooLong,         // more than kMaxRecordedMoves moves
    OutOfRange,      // a field outside what any game of the mode has (slot, cell, column ...)
    WrongMode,       // a block move in BricksFall or a slide in a block mode
    NeverDealt,      // no dealt piece in that slot, or no settled brick with that index
    CellFull,        // the piece does not fit there, or the brick cannot reach that column
    NoRotation,      // a rotation spent with none earned, or twice in a turn
    CannotTurn,      // a piece turned while no rotation is spent
    GameOver,        // a move after the game is over
    NotOver,         // a continue while the game is on, or (mustEnd) a record ending mid-game
    SecondContinue,  // a continue after the one continue
};

// What a replay found: the first illegal move (its index; -1 for the record as a
// whole) and why, in words for a log or an answer.
struct ReplayError {
    ReplayFault fault = ReplayFault::None;
    int move = -1;
    std::string reason;
};

// The end of a replayed game. `moves` counts placements (block modes) or slides
// (BricksFall), as the simulator does; `endState` hashes the whole model state at
// the end (board or well, tray or bricks, score, gauge, spawner).
struct ReplayOutcome {
    int64_t score = 0;
    int64_t moves = 0;
    int64_t rotationsSpent = 0;
    int64_t rowsBroken = 0;
    bool over = false;
    bool continued = false;
    uint64_t endState = 0;
};

struct ReplayResult {
    std::optional<ReplayOutcome> outcome;  // set when every move was legal
    ReplayError error;                     // else the first illegal one

    bool Ok() const { return outcome.has_value(); }
};

// Replays the record on the rules model from the deal. With mustEnd a record whose
// game is not over at its end is refused (NotOver, move = the record's length).
ReplayResult Replay(const GameDeal& deal, const MoveRecord& record, bool mustEnd = false);

// A short English name of a fault ("cell full", ...).
std::string_view ReplayFaultName(ReplayFault fault);

}  // namespace Fernwick::Blocks
