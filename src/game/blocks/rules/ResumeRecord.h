// The games in progress, kept apart from the save file so a game left by Home, the
// back key, quit or a pause resumes where it was: one per mode and kind (a normal
// game, the daily deal of a day). A game is its deal's seed and its move record;
// the rest is what the moves alone do not give back (the gauge between frames, the
// colours, the statistics so far) and the score, which the replay must reach.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/blocks/rules/MoveRecord.h"

namespace Fernwick::Blocks {

inline constexpr int32_t kResumeVersion = 1;
// Bounds of a record we write: one game per mode and kind, a board of at most 120
// cells, a tray of at most this many pieces.
inline constexpr size_t kMaxKeptGames = 16;
inline constexpr size_t kMaxKeptCells = 128;
inline constexpr size_t kMaxKeptPieces = 512;

struct KeptGame {
    int32_t mode = -1;   // game index
    std::string day;     // "YYYY-MM-DD" of a daily deal; empty for a normal game
    uint64_t seed = 0;   // the deal's
    int32_t v = kMoveRecordVersion;
    std::vector<std::vector<int64_t>> moves;  // the move record's tuples
    int64_t score = 0;
    // Statistics of the game so far.
    int64_t lines = 0;
    int64_t continues = 0;
    double seconds = 0.0;
    // Block modes: the rotation gauge as it stood, and the colours shown.
    int32_t rotations = 0;
    float gaugeCount = 0.0f;
    float gaugeFill = 0.0f;
    bool gaugeRising = false;
    std::vector<int32_t> cellColors;   // by board cell; -1 for an empty one
    std::vector<int32_t> pieceColors;  // by tray piece id

    template <class V>
    void Visit(V& v) {
        v("mode", mode);
        v("day", day);
        v("seed", seed);
        v("v", this->v);
        v("moves", moves);
        v("score", score);
        v("lines", lines);
        v("continues", continues);
        v("seconds", seconds);
        v("rotations", rotations);
        v("gaugeCount", gaugeCount);
        v("gaugeFill", gaugeFill);
        v("gaugeRising", gaugeRising);
        v("cellColors", cellColors);
        v("pieceColors", pieceColors);
    }
};

struct ResumeData {
    int32_t version = kResumeVersion;
    std::vector<KeptGame> games;

    template <class V>
    void Visit(V& v) {
        v("version", version);
        v("games", games);
    }
};

// The kept game of that mode and day (empty: a normal game), or null.
const KeptGame* FindKeptGame(const ResumeData& data, int mode, const std::string& day);
// Keeps `game` in its slot, replacing the one there.
void KeepGame(ResumeData& data, KeptGame game);
// Forgets the game of that slot; true when there was one.
bool ForgetGame(ResumeData& data, int mode, const std::string& day);
// Drops what no game of ours writes (an unknown mode, a second game of a slot, sizes
// past the bounds, a record of another version); returns how many games went.
int DropUnusable(ResumeData& data);

// The kept game's moves as a move record; none when a tuple is no move.
std::optional<MoveRecord> KeptMoves(const KeptGame& game);
// The tuples of a move record.
std::vector<std::vector<int64_t>> MoveTuples(const MoveRecord& record);

}  // namespace Fernwick::Blocks
