// A game's score lives in its rules model, in the block modes and in BricksFall:
// the controller, the score label, the best, the saved live game, the statistics
// and the daily record all show the turns' own count, from the first move through
// the continue to the end screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "drive/Finger.h"
#include "drive/ScreenReader.h"
#include "game/blocks/DailyPersister.h"
#include "game/blocks/StatisticsPersister.h"
#include "game/blocks/board/BlocksGrid.h"
#include "game/blocks/board/BlocksGridItem.h"
#include "game/blocks/flow/BlocksGameController.h"
#include "game/blocks/hud/BlocksUIController.h"
#include "game/blocks/rules/Daily.h"
#include "game/blocks/rules/DailyRecord.h"
#include "game/blocks/tray/BlocksSelect.h"
#include "game/blocks/tray/BlocksSelectItem.h"
#include "game/bricks/BricksFallGameController.h"
#include "game/bricks/rules/BricksSimulation.h"
#include "scenes/GameHud.h"
#include "scenes/SceneRig.h"
#include "scenes/Scenes.h"
#include "support/TempFolder.h"

using namespace Fernwick::Blocks;
using SceneTest::SceneRig;
using SceneTest::Vector2;

namespace {

// Drags the first dealt piece that fits onto the first cell where it fits, row by
// row (which clears lines now and then), and waits for the board; false when no
// dealt piece fits as it is turned.
bool DropOne(SceneRig& rig, BlocksGameController& game) {
    BlocksGrid& grid = *game.m_grid;
    const BoardRules& rules = grid.Rules();
    for (BlocksSelectItem* piece : game.m_selection->GetActives())
        for (int cell = 0; cell < rules.Cells(); ++cell) {
            if (!rules.Collide(piece->CurrentGridData(), cell, true).ok) continue;
            const Vector2 target = grid.Grids()[static_cast<size_t>(cell)]->ItemRect()->WorldPosition();
            for (int tries = 0; tries < 5; ++tries) {
                if (Drive::DragFirstCellTo(rig.finger, *piece, target)) {
                    rig.Seconds(0.7f);
                    return true;
                }
                rig.Seconds(0.3f);  // the tray is still dealing
            }
            return false;
        }
    return false;
}

// Plays until game over, checking after every drop that the controller's score is
// the model's and that the score label has counted up to it.
void PlayToGameOver(SceneRig& rig, BlocksGameController& game) {
    const IGameModel& model = game.Game();
    for (int drop = 0; drop < 300 && !game.IsGameOver(); ++drop) {
        const int before = model.Score();
        ASSERT_TRUE(DropOne(rig, game)) << "drop " << drop;
        const BoardRules::Drop& turn = game.Game().LastTurn().drop;
        ASSERT_GT(model.Score(), before) << "drop " << drop << " placed nothing";
        ASSERT_EQ(model.Score() - before, turn.piecePoints + turn.linePoints) << "drop " << drop << ": counted once";
        ASSERT_EQ(game.Score(), model.Score()) << "drop " << drop;
        ASSERT_EQ(game.m_UIController->m_txtScore->text, std::to_string(model.Score())) << "drop " << drop;
    }
    ASSERT_TRUE(game.IsGameOver());
    EXPECT_TRUE(model.IsGameOver()) << "the rules ended it, not the test";
}

// Slides a brick by its first cell to a column through the finger and waits for the
// player's turn (or the game over), then for the score label's count.
void Slide(SceneRig& rig, const BricksFallGame& model, int brick, int column) {
    const InGridData cell = model.Brick(brick).mapping[0];
    const Drive::SceneView view = Drive::SceneView::Of(rig.World());
    const Vector2 at = view.WellCellCentre(cell.m_gridY, cell.m_gridX);
    rig.Down(at);
    rig.MoveTo(view.WellCellCentre(cell.m_gridY, cell.m_gridX + column - model.Brick(brick).startX), 4);
    rig.Up();
    for (int i = 0; i < 600 && model.Phase() != BricksPhase::PlayerTurn && !model.IsGameOver(); ++i) rig.app->Step();
    rig.Seconds(0.6f);
}

void PlayBricksToGameOver(SceneRig& rig, BricksFallGameController& game, BricksSlideBot& bot) {
    const BricksFallGame& model = game.Game();
    for (int slide = 0; slide < 400 && !game.IsGameOver(); ++slide) {
        BricksSlideBot::Move m;
        ASSERT_TRUE(bot.Choose(model, m));
        // The same slide on a copy of the rules, resolved at once: the points counted once.
        BricksFallGame twin = model;
        twin.Slide(m.brick, m.column);
        twin.Resolve();
        const int before = model.Score();
        Slide(rig, model, m.brick, m.column);
        ASSERT_GT(model.Score(), before) << "slide " << slide << " moved nothing";
        ASSERT_EQ(model.Score(), twin.Score()) << "slide " << slide;
        ASSERT_EQ(game.Score(), model.Score()) << "slide " << slide;
        ASSERT_EQ(game.m_UIController->m_txtScore->text, std::to_string(model.Score())) << "slide " << slide;
    }
    ASSERT_TRUE(game.IsGameOver());
    EXPECT_TRUE(model.IsGameOver());
}

int64_t SavedLiveScore(SceneRig& rig, int gameIndex) {
    const nlohmann::json saved =
        nlohmann::json::parse(TestSupport::ReadText(rig.data / StatisticsPersister::kFileName), nullptr, false);
    if (!saved.is_object() || !saved.contains("modes")) return -1;
    return saved["modes"][static_cast<size_t>(gameIndex)].value("totalScore", int64_t{-1});
}

}  // namespace

TEST(OneScore, ABlockGameShowsSavesAndRecordsItsModelsScoreThroughTheContinue) {
    struct Case {
        const char* scene;
        int gameIndex;
        bool daily;
    };
    const DailyDate day{2026, 12, 25};
    for (const Case c : {Case{"Glitter", 2, false}, Case{"Hexa", 1, false}, Case{"Glitter", 2, true}}) {
        SCOPED_TRACE(std::string(c.scene) + (c.daily ? " daily" : ""));
        SceneRig rig(Vector2{540, 960}, SceneTest::kTutorialsDone);
        ASSERT_TRUE(EnterScene(rig.World(), c.scene, c.daily ? std::optional<DailyDate>(day) : std::nullopt));
        rig.Seconds(1.5f);
        auto* game = rig.World().Find("GameController")->GetComponent<BlocksGameController>();
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->IsDaily(), c.daily);
        const IGameModel& model = game->Game();

        PlayToGameOver(rig, *game);
        if (HasFatalFailure()) return;
        const int first = model.Score();
        // A save during the game carries the model's score as the live game.
        game->Save();
        EXPECT_EQ(SavedLiveScore(rig, c.gameIndex), first);
        if (!c.daily) {
            EXPECT_EQ(SceneTest::EnginePersister<BlocksPersister>()->HighScore(), first) << "a first game is the best";
        }

        // The watched ad: an empty board, a new deal, the model's score kept.
        Platform::SceneObject* offer = rig.World().Find("ContinueScreen");
        ASSERT_NE(offer, nullptr);
        for (int i = 0; i < 60 * 5 && !offer->ActiveSelf(); ++i) rig.app->Step();
        rig.Seconds(0.5f);
        ASSERT_TRUE(rig.TapObject(Scenes::kContinueButton));
        for (int i = 0; i < 60 * 40 && game->IsGameOver(); ++i) rig.app->Step();
        ASSERT_FALSE(game->IsGameOver());
        EXPECT_FALSE(model.IsGameOver()) << "the model continued too";
        EXPECT_EQ(model.Score(), first);
        EXPECT_EQ(game->Score(), first);
        EXPECT_EQ(game->Game().Board().Filled(), BoardRules::Mask{0});
        rig.Seconds(1.5f);

        PlayToGameOver(rig, *game);
        if (HasFatalFailure()) return;
        const int last = model.Score();
        EXPECT_GT(last, first);
        // The second game over goes straight to the end screen, which counts the model's score.
        rig.Seconds(8.0f);
        ASSERT_TRUE(game->IsEnded());
        EXPECT_EQ(game->m_UIController->m_txtEndScore->text, std::to_string(last));
        EXPECT_EQ(game->BestShown(), last);
        EXPECT_EQ(SceneTest::EnginePersister<StatisticsPersister>()->Of(c.gameIndex).totalScore, last);
        if (c.daily) {
            EXPECT_EQ(DailyBest(SceneTest::EnginePersister<DailyPersister>()->Data(), DayNumber(day), c.gameIndex), last);
            EXPECT_EQ(SceneTest::EnginePersister<BlocksPersister>()->HighScore(), 0) << "a daily game keeps off the normal best";
        } else {
            EXPECT_EQ(SceneTest::EnginePersister<BlocksPersister>()->HighScore(), last);
        }
    }
}

TEST(OneScore, ABricksGameShowsSavesAndRecordsItsModelsScoreThroughTheContinue) {
    const DailyDate day{2026, 12, 25};
    for (const bool daily : {false, true}) {
        SCOPED_TRACE(daily ? "daily" : "normal");
        SceneRig rig(Vector2{540, 960}, SceneTest::kTutorialsDone);
        ASSERT_TRUE(EnterScene(rig.World(), "BricksFall", daily ? std::optional<DailyDate>(day) : std::nullopt));
        rig.Seconds(1.0f);
        auto* game = rig.World().Find("GameController")->GetComponent<BricksFallGameController>();
        ASSERT_NE(game, nullptr);
        const BricksFallGame& model = game->Game();
        const int gameIndex = BricksFallGameController::kGameIndex;
        BricksSlideBot bot;
        bot.Reset(BotKind::Random, 5);

        PlayBricksToGameOver(rig, *game, bot);
        if (HasFatalFailure()) return;
        const int first = model.Score();
        game->Save();
        EXPECT_EQ(SavedLiveScore(rig, gameIndex), first);
        if (!daily) {
            EXPECT_EQ(SceneTest::EnginePersister<BlocksPersister>()->HighScore(), first);
        }

        // The continue breaks rows 5 to 8 and scores them in the model.
        Platform::SceneObject* offer = rig.World().Find("ContinueScreen");
        ASSERT_NE(offer, nullptr);
        for (int i = 0; i < 60 * 5 && !offer->ActiveSelf(); ++i) rig.app->Step();
        rig.Seconds(0.5f);
        ASSERT_TRUE(rig.TapObject(Scenes::kContinueButton));
        for (int i = 0; i < 60 * 40 && model.Phase() != BricksPhase::PlayerTurn; ++i) rig.app->Step();
        ASSERT_FALSE(game->IsGameOver());
        rig.Seconds(0.6f);
        EXPECT_GE(model.Score(), first);
        EXPECT_EQ(game->Score(), model.Score());
        EXPECT_EQ(game->m_UIController->m_txtScore->text, std::to_string(model.Score()));

        PlayBricksToGameOver(rig, *game, bot);
        if (HasFatalFailure()) return;
        const int last = model.Score();
        rig.Seconds(8.0f);
        ASSERT_TRUE(game->IsEnded());
        EXPECT_EQ(game->m_UIController->m_txtEndScore->text, std::to_string(last));
        EXPECT_EQ(game->BestShown(), last);
        EXPECT_EQ(SceneTest::EnginePersister<StatisticsPersister>()->Of(gameIndex).totalScore, last);
        if (daily) {
            EXPECT_EQ(DailyBest(SceneTest::EnginePersister<DailyPersister>()->Data(), DayNumber(day), gameIndex), last);
            EXPECT_EQ(SceneTest::EnginePersister<BlocksPersister>()->HighScore(), 0);
        } else {
            EXPECT_EQ(SceneTest::EnginePersister<BlocksPersister>()->HighScore(), last);
        }
    }
}
