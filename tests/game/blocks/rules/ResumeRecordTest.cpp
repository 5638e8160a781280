// The resume record keeps one game a slot and drops what no game of ours writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/blocks/rules/ResumeRecord.h"

using namespace Fernwick::Blocks;

namespace {

// A game built here is one DropUnusable keeps in mode 0, so a bad case can spoil one field and
// blame the drop on that field.
KeptGame Game(int mode, std::string day) {
    KeptGame g;
    g.mode = mode;
    g.day = std::move(day);
    g.moves = {{0, 1, 0, 27, 0}, {2}};
    g.score = 12;
    return g;
}

TEST(ResumeRecord, OneGameASlotFoundKeptAndForgotten) {
    // Mode and day together name the slot: the dated game stays beside the undated one, and the
    // third call replaces the first, so the score goes from 12 to 40.
    ResumeData d;
    KeepGame(d, Game(0, ""));
    KeepGame(d, Game(0, "2027-01-03"));
    KeptGame newer = Game(0, "");
    newer.score = 40;
    KeepGame(d, newer);
    ASSERT_EQ(d.games.size(), 2u);
    ASSERT_NE(FindKeptGame(d, 0, ""), nullptr);
    EXPECT_EQ(FindKeptGame(d, 0, "")->score, 40);
    EXPECT_EQ(FindKeptGame(d, 1, ""), nullptr);
    EXPECT_TRUE(ForgetGame(d, 0, "2027-01-03"));
    EXPECT_FALSE(ForgetGame(d, 0, "2027-01-03"));
    const std::optional<MoveRecord> moves = KeptMoves(*FindKeptGame(d, 0, ""));
    ASSERT_TRUE(moves.has_value());
    EXPECT_EQ(MoveTuples(*moves), FindKeptGame(d, 0, "")->moves);
}

TEST(ResumeRecord, WhatNoGameWritesIsDropped) {
    struct Case {
        const char* what;
        void (*edit)(KeptGame&);
    };
    const Case bad[] = {
        {"an unknown mode", [](KeptGame& g) { g.mode = 9; }},
        {"a day that is no day", [](KeptGame& g) { g.day = "2027-02-30"; }},
        {"another record version", [](KeptGame& g) { g.v = 2; }},
        {"a negative score", [](KeptGame& g) { g.score = -1; }},
        {"too many moves", [](KeptGame& g) { g.moves.assign(kMaxRecordedMoves + 1, {2}); }},
        {"too many cells", [](KeptGame& g) { g.cellColors.assign(kMaxKeptCells + 1, 0); }},
        {"too many pieces", [](KeptGame& g) { g.pieceColors.assign(kMaxKeptPieces + 1, 0); }},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.what);
        ResumeData d;
        KeptGame g = Game(1, "");
        c.edit(g);
        // The good game sits in mode 0 and the spoiled one starts in mode 1, so the drop cannot
        // come from a shared slot, and the mode left over tells which game went.
        d.games = {Game(0, ""), g};
        EXPECT_EQ(DropUnusable(d), 1);
        ASSERT_EQ(d.games.size(), 1u);
        EXPECT_EQ(d.games[0].mode, 0);
    }
    // A second game of a slot, and games past the bound.
    ResumeData d;
    d.games = {Game(0, ""), Game(0, "")};
    // The days differ, so these games share no slot and only the bound can cut them. That needs 10
    // + i to stay within 31; past it the day is no day and the game is dropped for that instead.
    for (int i = 0; i < int(kMaxKeptGames) + 4; ++i) d.games.push_back(Game(i % 5, "2027-01-" + std::to_string(10 + i)));
    DropUnusable(d);
    EXPECT_LE(d.games.size(), kMaxKeptGames);
    // Exactly one means the pair collapsed into one game and that game also outlived the cut to
    // the bound.
    EXPECT_EQ(std::count_if(d.games.begin(), d.games.end(), [](const KeptGame& g) { return g.mode == 0 && g.day.empty(); }), 1);
    // A tuple that is no move gives no record.
    KeptGame g = Game(0, "");
    g.moves.push_back({7, 7});
    EXPECT_FALSE(KeptMoves(g).has_value());
}

}  // namespace
