// The move record: the simulator's bot games, written as they play, replay to the
// same game in every mode (also through the text form); an edited record is
// refused at its first illegal move, naming why; the text reader takes only the
// record's shape, within its bounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/generic/Random.h"
#include "game/blocks/rules/BlocksBot.h"
#include "game/blocks/rules/Daily.h"
#include "game/blocks/rules/Modes.h"
#include "game/blocks/rules/MoveRecord.h"
#include "game/blocks/rules/MoveReplay.h"
#include "game/blocks/rules/Simulation.h"
#include "game/bricks/rules/BricksGame.h"
#include "game/bricks/rules/BricksSimulation.h"

using namespace Fernwick::Blocks;

namespace {

// One simulator game of a mode and its record, dealt from a day's seed as the
// score check rebuilds it.
struct RecordedGame {
    // The mode and seed. Together with the record this is all that Replay is given, so everything
    // random in a game has to follow from it.
    GameDeal deal;
    // The simulator's own account of the game, which the replay's outcome is measured against.
    GameResult result;
    // Filled move by move while the bot plays, through the pointer handed to the simulator.
    MoveRecord record;
};

RecordedGame Play(const ModeInfo& mode, BotKind bot, const DailyDate& day, bool allowContinue, int64_t maxMoves) {
    RecordedGame g;
    // The seed depends on both the day and the mode, so two modes on one day do not share a deal.
    g.deal = GameDeal{mode.gameIndex, DailySeed(day, mode.gameIndex)};
    if (mode.IsBlockMode()) {
        std::unique_ptr<BlocksItemData> catalogue = MakeCatalogue(mode.board);
        // The catalogue's random numbers are drawn from the deal's seed under the number 4, before
        // InitData. The hand-played game at the end of the file seeds its catalogue the same way;
        // keep the two alike, or its pieces would no longer be those the replay rebuilds from the
        // deal.
        catalogue->Rng.Seed(Quillon::Random::Mix(g.deal.seed, 4));
        catalogue->InitData();
        g.result = PlayGame(mode, *catalogue, g.deal.seed, bot, allowContinue, maxMoves, &g.record);
    } else {
        g.result = PlayBricksGame(g.deal.seed, bot, allowContinue, maxMoves, &g.record);
    }
    return g;
}

TEST(MoveRecord, BotGamesReplayToTheSameGameInEveryMode) {
    for (const ModeInfo& mode : kModes) {
        // Summed over the mode's twelve games, two bots on six days each. They guard against a run
        // that passes without having replayed a continue or a spent rotation.
        int continues = 0, spends = 0;
        for (BotKind bot : {BotKind::Random, BotKind::Greedy})
            for (int day = 1; day <= 6; ++day) {
                SCOPED_TRACE(std::string(mode.name) + " " + std::string(kBotNames[size_t(bot)]) + " day " +
                             std::to_string(day));
                const RecordedGame g = Play(mode, bot, {2027, 1, day}, true, 100000);
                // A game stopped by the move limit has not ended, and the replay below insists on
                // an ended game.
                ASSERT_FALSE(g.result.capped);
                for (const RecordedMove& m : g.record.moves) {
                    // The comparison adds 1 for a continue and 0 for any other move.
                    continues += m.kind == MoveKind::Continue;
                    spends += m.rotationsSpent;
                }
                // Through the text form, as a score check receives it.
                const std::optional<MoveRecord> read = DecodeMoveRecord(EncodeMoveRecord(g.record));
                ASSERT_TRUE(read.has_value());
                // Compared before replaying, so a loss in the text form is told apart from a fault
                // in the replay.
                ASSERT_EQ(*read, g.record);
                const ReplayResult r = Replay(g.deal, *read, true);
                ASSERT_TRUE(r.Ok()) << r.error.reason << " at move " << r.error.move;
                EXPECT_EQ(r.outcome->score, g.result.score);
                EXPECT_EQ(r.outcome->moves, g.result.moves);
                EXPECT_EQ(r.outcome->rotationsSpent, g.result.rotationsSpent);
                EXPECT_EQ(r.outcome->continued, g.result.continued);
                EXPECT_TRUE(r.outcome->over);
                // Broken rows are compared for the brick mode alone, where they are part of the
                // result.
                if (!mode.IsBlockMode()) {
                    EXPECT_EQ(r.outcome->rowsBroken, g.result.rowsBroken);
                }
                // Another day's deal does not take this game.
                EXPECT_FALSE(Replay({mode.gameIndex, DailySeed({2027, 2, day}, mode.gameIndex)}, *read, true).Ok());
            }
        EXPECT_GT(continues, 0) << mode.name;
        // Modes without the rotation feature have nothing to spend and are excused.
        if (mode.haveRotateFeature) {
            EXPECT_GT(spends, 0) << mode.name << ": no game spent a rotation";
        }
    }
}

// An edit of a fair record, and the fault it is refused with.
struct Edit {
    const char* what;
    // 0 to 3 are block modes and 4 is BricksFall; the edits rely on this when they put a slide or
    // a placement into the wrong kind of game.
    int gameIndex;
    // The fault expected first. Where an edited move could break several rules, the edit is shaped
    // so that this one is met.
    ReplayFault fault;
    // Changes the record of a game of that deal; returns the index of the move that must be named.
    int (*apply)(MoveRecord&, const GameDeal&);
};

// Returns the index of the first move of that kind, or -1 when there is none.
int FirstOf(const MoveRecord& r, MoveKind kind) {
    for (size_t i = 0; i < r.moves.size(); ++i)
        if (r.moves[i].kind == kind) return int(i);
    return -1;
}

// The first move made a slide that no brick of the first turn can make.
int Blocked(MoveRecord& r, const GameDeal& deal) {
    // The game is dealt again from the seed and resolved to its first turn, because the record
    // holds moves and not where the bricks stand.
    BricksFallGame g;
    g.Start(deal.seed, false, 1);
    g.Resolve();
    for (int b = 0; b < kBrickPoolSize; ++b) {
        if (!g.CanPress(b)) continue;
        const int left = g.Well().ReachLeft(b), right = g.Well().ReachRight(b);
        // Aims one column beyond the brick's reach, on the left if there is room and otherwise on
        // the right. A reach starting at column 2 gives column 1; a reach from 0 to 3 gives column
        // 4. A brick free to go from wall to wall gets its own left limit, which the next line
        // does not accept as an answer.
        r.moves[0] = RecordedMove::Slide(b, left > 0 ? left - 1 : right < kWellCols - 1 ? right + 1 : left);
        if (left > 0 || right < kWellCols - 1) return 0;
    }
    // No brick was blocked inside the well. The loop has left the last pressable brick in the
    // move, so that brick is slid to the column where it already stands, which is refused with the
    // same fault.
    r.moves[0] = RecordedMove::Slide(r.moves[0].brick, g.Brick(r.moves[0].brick).startX);
    return 0;
}

// Range is judged before presence, which the pairs show: brick kBrickPoolSize - 1 is a valid
// number with no brick in the well, so it was never dealt, while kBrickPoolSize itself is out of
// range. The lambdas capture nothing, as they must to fit the plain function pointer.
const Edit kEdits[] = {
    {"a slot past the tray", 0, ReplayFault::OutOfRange, [](MoveRecord& r, const GameDeal&) { r.moves[0].slot = 3; return 0; }},
    {"a cell off the board", 1, ReplayFault::OutOfRange, [](MoveRecord& r, const GameDeal&) { r.moves[0].anchor = 1 << 20; return 0; }},
    {"an orientation the piece lacks", 2, ReplayFault::OutOfRange,
     [](MoveRecord& r, const GameDeal&) { r.moves[0].orientation = 9; return 0; }},
    {"a slot placed twice in one deal", 0, ReplayFault::NeverDealt,
     [](MoveRecord& r, const GameDeal&) { r.moves[1] = r.moves[0]; r.moves[1].anchor = 0; return 1; }},
    {"a piece dropped on itself", 3, ReplayFault::CellFull,
     [](MoveRecord& r, const GameDeal&) { r.moves[1].slot = r.moves[0].slot == 0 ? 1 : 0; r.moves[1].anchor = r.moves[0].anchor;
                         // Orientation 0 without a spend rules out a range or rotation fault, so
                         // the filled cell is what stops the move.
                         r.moves[1].orientation = 0; r.moves[1].rotationsSpent = 0; return 1; }},
    {"a rotation spent before any was earned", 0, ReplayFault::NoRotation,
     [](MoveRecord& r, const GameDeal&) { r.moves[0].rotationsSpent = 1; return 0; }},
    {"a continue in mid-game", 2, ReplayFault::NotOver,
     [](MoveRecord& r, const GameDeal&) { r.moves.insert(r.moves.begin() + 2, RecordedMove::Continue()); return 2; }},
    {"a second continue", 1, ReplayFault::SecondContinue,
     [](MoveRecord& r, const GameDeal&) { r.moves.push_back(RecordedMove::Continue()); return int(r.moves.size()) - 1; }},
    {"a move after the end", 0, ReplayFault::GameOver,
     [](MoveRecord& r, const GameDeal&) { r.moves.push_back(r.moves[0]); return int(r.moves.size()) - 1; }},
    {"a slide in a block mode", 0, ReplayFault::WrongMode,
     [](MoveRecord& r, const GameDeal&) { r.moves[3] = RecordedMove::Slide(0, 1); return 3; }},
    {"a brick that is not in the well", 4, ReplayFault::NeverDealt,
     [](MoveRecord& r, const GameDeal&) { r.moves[0].brick = kBrickPoolSize - 1; return 0; }},
    {"a brick past the pool", 4, ReplayFault::OutOfRange,
     [](MoveRecord& r, const GameDeal&) { r.moves[0].brick = kBrickPoolSize; return 0; }},
    {"a column off the well", 4, ReplayFault::OutOfRange, [](MoveRecord& r, const GameDeal&) { r.moves[0].column = 8; return 0; }},
    {"a slide through a brick or to where it stands", 4, ReplayFault::CellFull, &Blocked},
    {"a placement in BricksFall", 4, ReplayFault::WrongMode,
     [](MoveRecord& r, const GameDeal&) { r.moves[0] = RecordedMove::Place(0, 0, 0, 0); return 0; }},
    {"a BricksFall continue in mid-game", 4, ReplayFault::NotOver,
     [](MoveRecord& r, const GameDeal&) { r.moves.insert(r.moves.begin() + 1, RecordedMove::Continue()); return 1; }},
    {"a second BricksFall continue", 4, ReplayFault::SecondContinue,
     [](MoveRecord& r, const GameDeal&) { r.moves.push_back(RecordedMove::Continue()); return int(r.moves.size()) - 1; }},
};

TEST(MoveRecord, AnEditedRecordIsRefusedAtItsFirstIllegalMove) {
    for (const Edit& e : kEdits) {
        SCOPED_TRACE(e.what);
        const ModeInfo& mode = *FindMode(e.gameIndex);
        // Played anew for each edit from a fixed day, so the edits do not build on one another and
        // the indexes they use stay valid from run to run.
        const RecordedGame g = Play(mode, BotKind::Greedy, {2027, 3, 7}, true, 100000);
        // The untouched record has to pass first; otherwise a refusal would say nothing about the
        // edit.
        ASSERT_TRUE(Replay(g.deal, g.record, true).Ok());
        // The two edits that append a continue count as a second one because the game has already
        // taken its first.
        ASSERT_GE(FirstOf(g.record, MoveKind::Continue), 0) << "the game was to reach its continue";
        MoveRecord edited = g.record;
        const int at = e.apply(edited, g.deal);
        const ReplayResult r = Replay(g.deal, edited, true);
        ASSERT_FALSE(r.Ok());
        // Names are compared in place of the enum values so that a failure prints words.
        EXPECT_EQ(ReplayFaultName(r.error.fault), ReplayFaultName(e.fault)) << r.error.reason;
        // Moves before the edited one are still legal, so naming this index shows that the replay
        // got that far and stopped there.
        EXPECT_EQ(r.error.move, at) << r.error.reason;
        EXPECT_FALSE(r.error.reason.empty());
    }
}

TEST(MoveRecord, TheRecordAsAWholeIsJudgedBeforeItsMoves) {
    const RecordedGame g = Play(kModes[0], BotKind::Random, {2027, 1, 2}, false, 100000);
    MoveRecord cut = g.record;
    // Without its last move the game has not ended, though each move left in it is legal.
    cut.moves.pop_back();
    struct Case {
        const char* what;
        GameDeal deal;
        MoveRecord record;
        bool mustEnd;
        ReplayFault fault;
        // -1 when the record is refused as a whole. A game that stops too early names the place
        // where the next move would be, which is the number of moves.
        int move;
    };
    MoveRecord otherVersion = g.record;
    otherVersion.version = 2;
    MoveRecord tooLong;
    // One move over the limit. The first of these continues would be illegal too, so TooLong at -1
    // shows that the length is checked before any move is played.
    tooLong.moves.assign(kMaxRecordedMoves + 1, RecordedMove::Continue());
    const Case cases[] = {
        {"an unknown mode", {7, g.deal.seed}, g.record, true, ReplayFault::UnknownMode, -1},
        {"another version", g.deal, otherVersion, true, ReplayFault::Version, -1},
        {"too many moves", g.deal, tooLong, true, ReplayFault::TooLong, -1},
        {"a game not over", g.deal, cut, true, ReplayFault::NotOver, int(cut.moves.size())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReplayResult r = Replay(c.deal, c.record, c.mustEnd);
        ASSERT_FALSE(r.Ok());
        EXPECT_EQ(ReplayFaultName(r.error.fault), ReplayFaultName(c.fault));
        EXPECT_EQ(r.error.move, c.move);
    }
    // Unfinished games replay when an end is not asked for (a resumed game).
    const ReplayResult open = Replay(g.deal, cut, false);
    // The same shortened record that was refused above passes once the end is not demanded, and
    // reports itself as not over.
    ASSERT_TRUE(open.Ok());
    EXPECT_FALSE(open.outcome->over);
}

TEST(MoveRecord, TheTextReaderTakesOnlyTheRecordsShape) {
    const MoveRecord record{1, {RecordedMove::Place(1, 0, 27, 0), RecordedMove::Turn(2, 1, 1),
                                RecordedMove::Slide(3, 4), RecordedMove::Continue()}};
    // A move's first number is its kind: 0 places, 1 slides, 2 continues and 3 turns. The
    // arguments follow in the order given, so Place(1, 0, 27, 0) becomes [0,1,0,27,0].
    EXPECT_EQ(EncodeMoveRecord(record), "{\"v\":1,\"moves\":[[0,1,0,27,0],[3,2,1,1],[1,3,4],[2]]}");
    // White space, the order of the keys and a final line break do not matter to the reader,
    // although the writer uses a single form.
    const std::optional<MoveRecord> spaced = DecodeMoveRecord(" { \"moves\" : [ [2] , [1,3,4] ] , \"v\" : 1 }\n");
    ASSERT_TRUE(spaced.has_value());
    EXPECT_EQ(spaced->moves.size(), 2u);

    // One character over the text limit. The list below keeps a pointer into this string, so it
    // has to be declared first and left unchanged.
    const std::string big(kMaxMoveRecordText + 1, ' ');
    // Wrong shapes are refused, not repaired: missing, extra or doubled keys, a move with too few
    // or too many numbers, values too large, and numbers written as fractions or with an exponent,
    // even where 3e1 would be a whole 30.
    const char* refused[] = {
        "",
        "[]",
        "{\"v\":1}",
        "{\"moves\":[]}",
        "{\"v\":1,\"moves\":[],\"score\":99999}",
        "{\"v\":1,\"v\":2,\"moves\":[]}",
        "{\"v\":1.5,\"moves\":[]}",
        "{\"v\":\"1\",\"moves\":[]}",
        "{\"v\":1,\"moves\":[[0,1,0,27]]}",
        "{\"v\":1,\"moves\":[[9]]}",
        "{\"v\":1,\"moves\":[[2,0]]}",
        "{\"v\":1,\"moves\":[[1,99999999999,0]]}",
        "{\"v\":1,\"moves\":[[1,9999999999999,0]]}",
        "{\"v\":1,\"moves\":[[1,[2],0]]}",
        "{\"v\":1,\"moves\":[[1,2,3e1]]}",
        "{\"v\":1,\"moves\":[[2]]} x",
        "{\"v\":1,\"moves\":[[2],]}",
        "{\"v\":1,\"moves\":[[2]",
        big.c_str(),
    };
    for (const char* text : refused) {
        std::string why;
        EXPECT_FALSE(DecodeMoveRecord(text, &why).has_value()) << text;
        // A refusal has to come with a reason for the caller to show.
        EXPECT_FALSE(why.empty()) << text;
    }
    std::string many = "{\"v\":1,\"moves\":[";
    // Counting up to and including the limit writes one move too many; each move is well formed,
    // so its shape is no ground for refusal.
    for (size_t i = 0; i <= kMaxRecordedMoves; ++i) many += i ? ",[2]" : "[2]";
    many += "]}";
    EXPECT_FALSE(DecodeMoveRecord(many).has_value());
}

}  // namespace

namespace {

// A piece turned in rotation mode but left in the tray stays turned; the record
// keeps that turn (before the placement that ends the turn) and the rotation
// spent, and its replay ends where the game is.
TEST(MoveRecord, APieceTurnedButNotPlacedIsWrittenAndReplayed) {
    const ModeInfo& mode = kModes[0];
    const GameDeal deal{mode.gameIndex, DailySeed({2027, 1, 5}, mode.gameIndex)};
    std::unique_ptr<BlocksItemData> catalogue = MakeCatalogue(mode.board);
    catalogue->Rng.Seed(Quillon::Random::Mix(deal.seed, 4));
    catalogue->InitData();
    BlocksGameModel<SquareBoard> g;
    g.Start(*catalogue, mode.haveRotateFeature, deal.seed);
    MoveRecord record;
    // Attached before the first move, since a replay starts from the deal and needs every move
    // from there.
    g.RecordMovesTo(&record);
    // The bot's own seed, 7, is not part of the deal. The replay repeats the recorded choices and
    // does not run the bot.
    BlocksBot<SquareBoard> bot(BotKind::Greedy, 7);
    int64_t spent = 0;
    int turnedLeft = 0;
    for (int move = 0; move < 400 && !g.IsGameOver(); ++move) {
        // With a rotation in hand: spend it and turn every piece once; the bot then places one.
        if (g.CanRotate() && !g.tray.IsRotateMode() && g.tray.Actives().size() >= 2) {
            // At least two pieces must be in the tray here: the bot places one of them, and
            // another stays behind turned, which is the case under test.
            ASSERT_TRUE(g.SpendRotation());
            for (int id : g.tray.Actives()) g.tray.Rotate(id);
            std::vector<RecordedMove> pending;
            // Asks for what has been spent and turned since the last placement, without ending the
            // turn. The spend is carried by the first of these moves.
            g.PendingMoves(pending);
            ASSERT_FALSE(pending.empty());
            EXPECT_EQ(pending[0].rotationsSpent, 1);
            ++turnedLeft;
        }
        const auto m = bot.Choose(g, spent);
        ASSERT_TRUE(m.has_value());
        // The piece is turned before Collide, because the cells it covers depend on its
        // orientation. The gauge is settled after the drop, before the next pass asks whether a
        // rotation is in hand.
        ASSERT_TRUE(g.RotateTo(m->piece, m->orientation));
        g.Drop(m->piece, g.Collide(m->piece, m->anchor));
        g.SettleGauge();
    }
    // Without this the test could pass with no piece ever turned by hand.
    ASSERT_GT(turnedLeft, 0) << "no rotation was ever earned";
    int turns = 0;
    for (const RecordedMove& m : record.moves) turns += m.kind == MoveKind::Turn;
    EXPECT_GT(turns, 0);
    // Spends and turns since the last placement resume too.
    MoveRecord resumed = record;
    // Adds to the moves already there. If the loop stopped between placements with a spend or turn
    // open, the record alone would fall short of the live game.
    g.PendingMoves(resumed.moves);
    const ReplayResult r = Replay(deal, resumed);
    ASSERT_TRUE(r.Ok()) << r.error.reason << " at move " << r.error.move;
    EXPECT_EQ(r.outcome->score, g.Score());
    // The live game's end state is taken through the replayer's own function, so both sides have
    // the same form and equal scores cannot hide a different position.
    EXPECT_EQ(r.outcome->endState, BlockMoveReplayer<SquareBoard>(g).EndState());
}

}  // namespace
