// The real scenes and the simulator agree over bot games. A daily game deals from
// the day's seed, as the simulator's model does with --daily; the simulator's bot
// picks each move on the model, the scene plays the same move with a finger (the
// gauge tapped to spend a rotation, the piece tapped round, dragged onto its cell;
// in BricksFall the brick slid to its column), and the whole state of both is
// compared after every move, up to game over or a move cap. At the end the model's
// game is the simulator's own (same score and moves from PlayGame) and the end
// state hashes the same from scene and model. The move record the scene's model
// wrote is the simulator's, and replayed on the deal it gives the same score,
// moves and end state.
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "drive/Finger.h"
#include "drive/ScreenReader.h"
#include "framework/generic/Random.h"
#include "game/blocks/flow/SceneModelState.h"
#include "game/blocks/rules/BlocksBot.h"
#include "game/blocks/rules/Daily.h"
#include "game/blocks/rules/Modes.h"
#include "game/blocks/rules/MoveRecord.h"
#include "game/blocks/rules/MoveReplay.h"
#include "game/blocks/rules/Simulation.h"
#include "game/blocks/tray/BlocksSelectItem.h"
#include "game/bricks/BricksFallBrick.h"
#include "game/bricks/BricksFallGameController.h"
#include "game/bricks/BricksFallGrid.h"
#include "game/bricks/rules/BricksSimulation.h"
#include "scenes/BlockScene.h"
#include "scenes/SceneRig.h"
#include "scenes/Scenes.h"

using namespace Fernwick::Blocks;
using SceneTest::SceneRig;
using SceneTest::Vector2;

namespace {

// A scene waits for this long at most for its animations to end.
constexpr int kMaxWaitFrames = 600;

// The continue offer taken and its ad watched to the reward: the game is on again.
void TakeContinueOffer(SceneRig& rig, const GameController& controller) {
    Platform::SceneObject* button = nullptr;
    for (int i = 0; i < kMaxWaitFrames && !button; ++i) {
        rig.app->Step();
        Platform::SceneObject* b = Drive::FindButton(rig.World(), Scenes::kContinueButton);
        if (b && Drive::Reaches(rig.World(), *b)) button = b;
    }
    ASSERT_NE(button, nullptr) << "no continue offer after the game over";
    rig.Tap(Drive::ScreenCentre(button->Rect()));
    for (int i = 0; i < 20 * 60 && controller.IsGameOver(); ++i) rig.app->Step();
    ASSERT_FALSE(controller.IsGameOver()) << "the watched ad did not continue the game";
}

// One seeded game: the day is only its seed. Days are picked so that the games
// between them spend rotations, reach game over and continue.
struct Game {
    BotKind bot = BotKind::Greedy;
    DailyDate day;
    int maxMoves = 0;
    bool continueOnce = false;  // watch the ad at the first game over and play on
};

// What a game went through, and its end state's hash from scene and model.
struct Played {
    int moves = 0;
    int64_t rotationsSpent = 0;
    int turns = 0;  // taps that turned a piece
    bool continued = false;
    bool over = false;
    uint64_t sceneHash = 0;
    uint64_t modelHash = 1;
};

// The game went where it was picked to go.
void ExpectCovered(const Game& game, const Played& played) {
    EXPECT_EQ(played.sceneHash, played.modelHash) << "the end states differ";
    if (game.continueOnce) {
        EXPECT_TRUE(played.continued) << "the game never reached the game over it was to continue from";
    }
}

std::string Describe(const Game& g) {
    return std::string(kBotNames[size_t(g.bot)]) + " bot, the deal of " + FormatDailyDate(g.day) +
           (g.continueOnce ? ", continued" : "");
}

// ---- block modes ----

template <class Board>
class BlockBotGame {
public:
    BlockBotGame(const ModeInfo& mode, const Game& game) : m_game(game), m_mode(mode) {}

    // Plays to game over or the cap.
    void Play(Played& out) {
        ASSERT_TRUE(EnterScene(m_rig.World(), std::string(m_mode.name), m_game.day));
        ASSERT_TRUE(WaitForTurn()) << "the first deal never became playable";
        const Drive::SceneView view = Drive::SceneView::Of(m_rig.World());
        ASSERT_TRUE(view.InBlockGame());
        m_controller = view.game;
        const uint64_t seed = DailySeed(m_game.day, m_mode.gameIndex);
        ASSERT_EQ(m_controller->DailyDealSeed(), seed);

        // The simulator's game of that seed.
        m_catalogue = MakeCatalogue(m_mode.board);
        m_catalogue->Rng.Seed(Quillon::Random::Mix(seed, 4));
        m_catalogue->InitData();
        m_model.Start(*m_catalogue, m_mode.haveRotateFeature, seed);
        m_bot.Reset(m_game.bot, Quillon::Random::Mix(seed, 3));
        Compare(0);
        if (testing::Test::HasFatalFailure()) return;

        int& moves = out.moves;
        int64_t& spent = out.rotationsSpent;
        bool& continued = out.continued;
        for (;;) {
            if (m_model.IsGameOver() && m_game.continueOnce && !continued) {
                continued = true;
                ASSERT_NO_FATAL_FAILURE(ContinueAfterAd());
                m_model.Continue();
                Compare(moves);  // an empty board, a new deal, score and rotations kept
                continue;
            }
            if (m_model.IsGameOver() || moves >= m_game.maxMoves) break;
            const int64_t spentBefore = spent;
            const auto move = m_bot.Choose(m_model, spent);
            ASSERT_TRUE(move) << "the bot found no move in a game that is not over, move " << moves + 1;
            if (spent != spentBefore) {
                ASSERT_NO_FATAL_FAILURE(SpendRotation());
                Compare(moves);  // rotation mode on, a rotation spent
            }
            const int turns = TurnsTo(move->piece, move->orientation);
            out.turns += turns;
            ASSERT_TRUE(m_model.RotateTo(move->piece, move->orientation));
            if (turns > 0) {
                ASSERT_NO_FATAL_FAILURE(TurnPiece(move->piece, turns));
                Compare(moves);  // the orientations shown
            }
            ++moves;
            ASSERT_NO_FATAL_FAILURE(Place(move->piece, move->anchor, moves));
            Compare(moves);
            if (testing::Test::HasFatalFailure()) return;
        }
        out.over = m_model.IsGameOver();
        if (out.over) {
            EXPECT_TRUE(m_controller->IsGameOver());
            // The scene's game-over sequence follows: the continue offer, once; then the end.
            m_rig.Seconds(2.5f);
            EXPECT_TRUE(Drive::SceneView::Of(m_rig.World()).ScreenShown(continued ? "end" : "continue"));
        }

        // The model played the simulator's game: same score and moves from the simulator itself.
        MoveRecord simMoves;
        const GameResult sim =
            PlayGame(m_mode, *m_catalogue, seed, m_game.bot, m_game.continueOnce, m_game.maxMoves, &simMoves);
        EXPECT_EQ(sim.score, m_model.Score());
        EXPECT_EQ(sim.moves, moves);
        EXPECT_EQ(sim.capped, !m_model.IsGameOver());
        EXPECT_EQ(sim.rotationsSpent, spent);
        EXPECT_EQ(sim.continued, continued);
        EXPECT_GT(moves, 3) << "a game this short proves little";

        out.sceneHash = SceneModel::SceneState(*m_controller).Hash();
        out.modelHash = SceneModel::ModelState(m_model).Hash();

        // The scene's move record is the simulator's and replays to this game.
        EXPECT_EQ(m_controller->Deal().seed, seed);
        EXPECT_EQ(m_controller->Deal().gameIndex, m_mode.gameIndex);
        EXPECT_TRUE(m_controller->Moves() == simMoves) << EncodeMoveRecord(m_controller->Moves());
        const std::optional<MoveRecord> sent = DecodeMoveRecord(EncodeMoveRecord(m_controller->Moves()));
        ASSERT_TRUE(sent.has_value());
        const ReplayResult replay = Replay(m_controller->Deal(), *sent, out.over);
        ASSERT_TRUE(replay.Ok()) << replay.error.reason << " at move " << replay.error.move;
        EXPECT_EQ(replay.outcome->score, m_controller->Score());
        EXPECT_EQ(replay.outcome->moves, moves);
        EXPECT_EQ(replay.outcome->rotationsSpent, spent);
        EXPECT_EQ(replay.outcome->continued, continued);
        EXPECT_EQ(replay.outcome->over, out.over);
        EXPECT_EQ(replay.outcome->endState, BlockMoveReplayer<Board>(m_model).EndState());
    }

private:
    void Compare(int move) {
        SCOPED_TRACE("after move " + std::to_string(move));
        SceneModel::ExpectSame(SceneModel::SceneState(*m_controller), SceneModel::ModelState(m_model));
    }

    BlocksSelect& Tray() const { return *m_controller->m_selection; }
    BlocksSelectItem& Piece(int id) const { return *Tray().Item(id); }

    // Taps (one a piece turns by) from the piece's orientation to orientation k.
    int TurnsTo(int piece, int k) const {
        const GridSelectsData& shape = m_model.tray.Shape(piece);
        int turns = 0;
        for (int o = m_model.tray.RotationIndex(piece); o != k && turns < int(shape.Selects.size()); ++turns)
            o = shape.NextOrientation(o);
        return turns;
    }

    // Frames until the player can act again (gauge still, pieces in place and
    // reachable) or the game is over; false when that never comes.
    bool WaitForTurn() {
        for (int i = 0; i < kMaxWaitFrames; ++i) {
            const Drive::SceneView view = Drive::SceneView::Of(m_rig.World());
            if (view.InBlockGame() && Ready(view)) return true;
            m_rig.app->Step();
        }
        return false;
    }
    bool Ready(const Drive::SceneView& view) {
        if (view.rotator && view.rotator->IsGaugeIncreaseAnimated()) return false;
        if (view.tray->DraggedItem()) return false;
        if (view.game->IsGameOver()) return true;
        for (BlocksSelectItem* piece : view.tray->GetActives())
            if (piece->IsSnappingBack() || piece->IsRotating() || !Drive::Reaches(m_rig.World(), *piece->Object()))
                return false;
        return true;
    }

    void SpendRotation() {
        Platform::SceneObject* gauge = Drive::FindButton(m_rig.World(), Scenes::kRotateButton);
        ASSERT_NE(gauge, nullptr) << "the mode has no gauge to tap";
        m_rig.Tap(Drive::ScreenCentre(gauge->Rect()));
        ASSERT_TRUE(WaitForTurn());
        ASSERT_TRUE(Tray().IsRotateMode()) << "the tap on the gauge spent no rotation";
    }

    // The continue offer taken and its ad watched to the reward; the new deal playable.
    void ContinueAfterAd() {
        ASSERT_NO_FATAL_FAILURE(TakeContinueOffer(m_rig, *m_controller));
        ASSERT_TRUE(WaitForTurn()) << "the deal after the continue never became playable";
    }

    void TurnPiece(int piece, int turns) {
        for (int t = 0; t < turns; ++t) {
            BlocksSelectItem& item = Piece(piece);
            ASSERT_TRUE(item.IsRotatable()) << "piece " << piece << " cannot turn";
            m_rig.Tap(Drive::ScreenCentre(*item.ItemRect()));
            ASSERT_TRUE(WaitForTurn());
        }
    }

    void Place(int piece, int anchor, int move) {
        // The colour is the scene's (each tray piece draws its own when the scene is
        // built); the model takes it so the board's colours can be compared.
        const GridColor color = Piece(piece).GetColor();
        const auto placement = m_model.Collide(piece, anchor);
        ASSERT_TRUE(placement.ok) << "move " << move;
        m_model.Drop(piece, placement, color);
        m_model.SettleGauge();

        const Drive::SceneView view = Drive::SceneView::Of(m_rig.World());
        const int scoreBefore = m_controller->Score();
        ASSERT_TRUE(Drive::DragFirstCellTo(m_rig.finger, Piece(piece), view.CellCentre(anchor)))
            << "the press did not pick piece " << piece << " up, move " << move;
        ASSERT_GT(m_controller->Score(), scoreBefore) << "the scene placed nothing, move " << move;
        ASSERT_TRUE(WaitForTurn()) << "move " << move;
    }

    Game m_game;
    const ModeInfo& m_mode;
    SceneRig m_rig{Vector2{540, 960}, SceneTest::kTutorialsDone};
    BlocksGameController* m_controller = nullptr;
    std::unique_ptr<BlocksItemData> m_catalogue;
    BlocksGameModel<Board> m_model;
    BlocksBot<Board> m_bot{BotKind::Random, 0};
};

template <class Board>
void PlayBlockGames(int gameIndex, std::initializer_list<Game> games) {
    const ModeInfo& mode = *FindBlockMode(gameIndex);
    int64_t spent = 0;
    int turns = 0;
    for (const Game& game : games) {
        SCOPED_TRACE(std::string(mode.name) + ", " + Describe(game));
        Played played;
        BlockBotGame<Board>(mode, game).Play(played);
        if (testing::Test::HasFatalFailure()) return;
        ExpectCovered(game, played);
        spent += played.rotationsSpent;
        turns += played.turns;
    }
    if (mode.haveRotateFeature) {
        EXPECT_GT(spent, 0) << mode.name << ": no game tapped the gauge";
        EXPECT_GT(turns, 0) << mode.name << ": no game turned a piece";
    }
}

// Greedy games to a cap and random ones to game over, continued; in the flower looks
// they spend rotations (the gauge tapped, pieces turned).
TEST(SceneSimAgreement, FlowerBlocksBotGames) {
    PlayBlockGames<SquareBoard>(0, {{BotKind::Greedy, {2027, 1, 5}, 40}, {BotKind::Random, {2027, 1, 15}, 60, true}});
}
TEST(SceneSimAgreement, HexaBotGames) {
    PlayBlockGames<HexBoard>(1, {{BotKind::Greedy, {2026, 12, 24}, 40}, {BotKind::Random, {2027, 3, 1}, 60, true}});
}
TEST(SceneSimAgreement, GlitterBotGames) {
    PlayBlockGames<SquareBoard>(2, {{BotKind::Greedy, {2026, 12, 24}, 40}, {BotKind::Random, {2027, 3, 1}, 60, true}});
}
TEST(SceneSimAgreement, FlowerHexaBotGames) {
    PlayBlockGames<HexBoard>(3, {{BotKind::Random, {2027, 1, 20}, 60, true}, {BotKind::Greedy, {2027, 1, 24}, 60}});
}

// ---- BricksFall ----

// The whole state of a bricks game: the well, every brick's record, score, warning,
// turns, phase and the spawner's count and level.
struct BricksState {
    std::array<std::array<int, kWellCols>, kWellRows> cells{};
    struct Brick {
        int form = -1, startX = 0, startY = 0, colorIndex = 0;
        bool inGrid = false, candidate = false;
        friend bool operator==(const Brick&, const Brick&) = default;
    };
    std::array<Brick, kBrickPoolSize> bricks{};
    int score = 0;
    int rowsBroken = 0;
    int turns = 0;
    bool warning = false;
    bool gameOver = false;
    BricksPhase phase = BricksPhase::PlayerTurn;
    int spawnMoves = 0;
    int spawnLevel = 0;
    friend bool operator==(const BricksState&, const BricksState&) = default;

    uint64_t Hash() const {
        uint64_t h = 14695981039346656037ull;
        auto mix = [&h](int64_t v) {
            for (int i = 0; i < 8; ++i) {
                h ^= (uint64_t(v) >> (8 * i)) & 0xffu;
                h *= 1099511628211ull;
            }
        };
        for (const auto& row : cells)
            for (int c : row) mix(c);
        for (const Brick& b : bricks) {
            for (int v : {b.form, b.startX, b.startY, b.colorIndex}) mix(v);
            mix(b.inGrid);
            mix(b.candidate);
        }
        for (int v : {score, rowsBroken, turns, spawnMoves, spawnLevel}) mix(v);
        mix(warning);
        mix(gameOver);
        mix(int(phase));
        return h;
    }
};

// `score` is what the scene shows, or the model's own.
BricksState StateOf(const BricksFallGame& g, int score) {
    BricksState s;
    for (int r = 0; r < kWellRows; ++r)
        for (int c = 0; c < kWellCols; ++c) s.cells[size_t(r)][size_t(c)] = g.Well().Cell(r, c);
    for (int i = 0; i < kBrickPoolSize; ++i) {
        const BrickRecord& b = g.Brick(i);
        s.bricks[size_t(i)] = {b.form, b.startX, b.startY, b.colorIndex, b.inGrid, b.candidate};
    }
    s.score = score;
    s.rowsBroken = g.RowsBroken();
    s.turns = g.Turns();
    s.warning = g.Warning();
    s.gameOver = g.IsGameOver();
    s.phase = g.Phase();
    s.spawnMoves = g.Spawner().m_move;
    s.spawnLevel = g.Spawner().m_maxLevel;
    return s;
}

// The scene's state; its pictures are checked against its model on the way.
BricksState SceneBricksState(BricksFallGameController& controller) {
    const BricksFallGame& g = controller.Game();
    EXPECT_EQ(controller.Score(), g.Score()) << "the score shown";
    EXPECT_EQ(controller.m_grid->WarningShown(), g.Warning()) << "the warning shown";
    for (int i = 0; i < kBrickPoolSize; ++i) {
        const BrickRecord& r = g.Brick(i);
        const BricksFallBrick* brick = controller.GetBrick(i);
        const bool shown = r.inGrid && r.form >= 0;
        EXPECT_EQ(brick->Object()->ActiveSelf(), shown) << "brick " << i;
        if (!shown) continue;
        EXPECT_EQ(brick->Form(), r.form) << "brick " << i;
        EXPECT_EQ(brick->ColorIndex(), r.colorIndex) << "brick " << i;
        const Vector2 at = brick->ItemRect()->anchoredPosition;
        const Vector2 want = controller.m_grid->TopLeftOf(r.startY, r.startX);
        EXPECT_FLOAT_EQ(at.x, want.x) << "brick " << i;
        EXPECT_FLOAT_EQ(at.y, want.y) << "brick " << i;
    }
    return StateOf(g, controller.Score());
}

void ExpectSameBricks(const BricksState& scene, const BricksState& model) {
    const bool failedBefore = testing::Test::HasFailure();
    for (int r = 0; r < kWellRows; ++r)
        for (int c = 0; c < kWellCols; ++c)
            ASSERT_EQ(scene.cells[size_t(r)][size_t(c)], model.cells[size_t(r)][size_t(c)])
                << "well cell " << r << "," << c << " (the brick in it)";
    for (size_t i = 0; i < scene.bricks.size(); ++i) ASSERT_TRUE(scene.bricks[i] == model.bricks[i]) << "brick " << i;
    ASSERT_EQ(scene.score, model.score);
    EXPECT_EQ(scene.rowsBroken, model.rowsBroken);
    EXPECT_EQ(scene.turns, model.turns);
    EXPECT_EQ(scene.warning, model.warning);
    EXPECT_EQ(scene.gameOver, model.gameOver);
    EXPECT_EQ(int(scene.phase), int(model.phase));
    EXPECT_EQ(scene.spawnMoves, model.spawnMoves);
    EXPECT_EQ(scene.spawnLevel, model.spawnLevel);
    if (!failedBefore && !testing::Test::HasFailure()) {
        EXPECT_TRUE(scene == model) << "a field the messages above do not name differs";
    }
}

class BricksBotGame {
public:
    explicit BricksBotGame(const Game& game) : m_game(game) {}

    void Play(Played& out) {
        ASSERT_TRUE(EnterScene(m_rig.World(), std::string(GameName[kBricksGameIndex]), m_game.day));
        m_rig.app->Step();  // the scene starts
        const Drive::SceneView view = Drive::SceneView::Of(m_rig.World());
        ASSERT_TRUE(view.InBricksGame());
        m_controller = view.bricks;
        ASSERT_TRUE(WaitForTurn()) << "the first turn never came";
        const uint64_t seed = DailySeed(m_game.day, kBricksGameIndex);
        ASSERT_EQ(m_controller->DailyDealSeed(), seed);
        ASSERT_FALSE(m_controller->Game().NeedTutorial()) << "a daily game has no tutorial";

        // The simulator's game of that seed, in the scene's colours.
        const int colours = m_controller->m_spriteData.empty() ? 1 : int(m_controller->m_spriteData[0].m_pieces.size());
        m_model.Start(seed, false, colours);
        m_bot.Reset(m_game.bot, Quillon::Random::Mix(seed, 3));

        int& moves = out.moves;
        bool& continued = out.continued;
        for (;;) {
            m_model.Resolve();
            Compare(moves);
            if (testing::Test::HasFatalFailure()) return;
            if (m_model.IsGameOver() && m_game.continueOnce && !continued) {
                continued = true;
                ASSERT_NO_FATAL_FAILURE(ContinueAfterAd());
                ASSERT_TRUE(m_model.Continue());
                continue;
            }
            if (m_model.IsGameOver() || moves >= m_game.maxMoves) break;
            BricksSlideBot::Move move;
            ASSERT_TRUE(m_bot.Choose(m_model, move)) << "no slide in a game that is not over, move " << moves + 1;
            ++moves;
            ASSERT_NO_FATAL_FAILURE(Slide(move, moves));
            ASSERT_TRUE(m_model.Slide(move.brick, move.column).moved) << "move " << moves;
        }
        out.over = m_model.IsGameOver();
        if (out.over) {
            m_rig.Seconds(3.0f);
            EXPECT_TRUE(Drive::SceneView::Of(m_rig.World()).ScreenShown(continued ? "end" : "continue"));
        }

        MoveRecord simMoves;
        const GameResult sim = PlayBricksGame(seed, m_game.bot, m_game.continueOnce, m_game.maxMoves, &simMoves);
        EXPECT_EQ(sim.score, m_model.Score());
        EXPECT_EQ(sim.moves, moves);
        EXPECT_EQ(sim.rowsBroken, m_model.RowsBroken());
        EXPECT_EQ(sim.capped, !m_model.IsGameOver());
        EXPECT_EQ(sim.continued, continued);
        EXPECT_GT(m_model.RowsBroken(), 0) << "a game that breaks no row proves little";

        out.sceneHash = SceneBricksState(*m_controller).Hash();
        out.modelHash = StateOf(m_model, m_model.Score()).Hash();

        // The scene's move record is the simulator's and replays to this game.
        EXPECT_EQ(m_controller->Deal().seed, seed);
        EXPECT_TRUE(m_controller->Moves() == simMoves) << EncodeMoveRecord(m_controller->Moves());
        const ReplayResult replay = Replay(m_controller->Deal(), m_controller->Moves(), out.over);
        ASSERT_TRUE(replay.Ok()) << replay.error.reason << " at move " << replay.error.move;
        EXPECT_EQ(replay.outcome->score, m_controller->Score());
        EXPECT_EQ(replay.outcome->moves, moves);
        EXPECT_EQ(replay.outcome->rowsBroken, m_model.RowsBroken());
        EXPECT_EQ(replay.outcome->continued, continued);
        EXPECT_EQ(replay.outcome->endState, BricksMoveReplayer(m_model).EndState());
    }

private:
    void Compare(int move) {
        SCOPED_TRACE("after move " + std::to_string(move));
        ExpectSameBricks(SceneBricksState(*m_controller), StateOf(m_model, m_model.Score()));
    }

    // Frames until the player's turn (input open) or the game over.
    bool WaitForTurn() {
        for (int i = 0; i < kMaxWaitFrames; ++i) {
            const BricksFallGame& g = m_controller->Game();
            if (g.IsGameOver()) return true;
            if (g.Phase() == BricksPhase::PlayerTurn && !m_controller->m_grid->InputBlocked()) return true;
            m_rig.app->Step();
        }
        return false;
    }

    // The player's slide with the drive kit: down on the brick's first cell, sideways, up.
    void Slide(const BricksSlideBot::Move& move, int n) {
        const std::optional<Drive::BrickSlide> slide =
            Drive::PlanBrickSlide(Drive::SceneView::Of(m_rig.World()), move.brick, move.column);
        ASSERT_TRUE(slide.has_value()) << "brick " << move.brick << ", move " << n;
        ASSERT_EQ(Drive::TapTarget(m_rig.World(), slide->from), m_controller->GetBrick(move.brick)->Object())
            << "a press on brick " << move.brick << " would not reach it, move " << n;
        const int turns = m_controller->Game().Turns();
        Drive::SlideBrick(m_rig.finger, *slide);
        const BricksFallGame& g = m_controller->Game();
        ASSERT_TRUE(g.Phase() != BricksPhase::PlayerTurn || g.Turns() != turns)
            << "the slide of brick " << move.brick << " to column " << move.column << " did not move it, move " << n;
        ASSERT_TRUE(WaitForTurn()) << "move " << n;
    }

    void ContinueAfterAd() {
        ASSERT_NO_FATAL_FAILURE(TakeContinueOffer(m_rig, *m_controller));
        ASSERT_TRUE(WaitForTurn()) << "the turn after the continue never came";
    }

    Game m_game;
    SceneRig m_rig{Vector2{540, 960}, SceneTest::kTutorialsDone};
    BricksFallGameController* m_controller = nullptr;
    BricksFallGame m_model;
    BricksSlideBot m_bot;
};

TEST(SceneSimAgreement, BricksFallBotGames) {
    for (const Game& game : {Game{BotKind::Random, {2027, 2, 1}, 60, true}, Game{BotKind::Greedy, {2027, 2, 9}, 60}}) {
        SCOPED_TRACE(std::string("BricksFall, ") + Describe(game));
        Played played;
        BricksBotGame(game).Play(played);
        if (testing::Test::HasFatalFailure()) return;
        ExpectCovered(game, played);
    }
}

}  // namespace
