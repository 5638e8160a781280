// The scene builders end to end: every scene builds and plays headless without an
// error, the lobby's cards start their mode, and a block mode takes a piece
// dragged from the tray onto the board, all through real pointer events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/blocks/Constants.h"
#include "game/blocks/board/BlocksGrid.h"
#include "game/blocks/flow/BlocksGameController.h"
#include "game/blocks/hud/BlocksUIController.h"
#include "game/blocks/tray/BlocksSelect.h"
#include "game/blocks/tray/BlocksSelectItem.h"
#include "game/blocks/tutorial/BlocksTutorialController.h"
#include "game/bricks/BricksFallGameController.h"
#include "platform/Graphics.h"
#include "scenes/BlockScene.h"
#include "scenes/LobbyScene.h"
#include "scenes/SceneRig.h"
#include "support/LogCapture.h"
#include "support/EveryMode.h"

using namespace Fernwick::Blocks;
using SceneTest::SceneRig;
using SceneTest::Vector2;

namespace {

BlocksGameController* Game(Platform::World& world) {
    Platform::SceneObject* obj = world.Find("GameController");
    return obj ? obj->GetComponent<BlocksGameController>() : nullptr;
}

BricksFallGameController* Bricks(Platform::World& world) {
    Platform::SceneObject* obj = world.Find("GameController");
    return obj ? obj->GetComponent<BricksFallGameController>() : nullptr;
}

int EngineCount(const Platform::World& world) {
    int n = 0;
    for (const auto& root : world.Roots())
        if (root->GetComponent<Quillon::Core::QuillonEngine>() && !root->Destroyed()) ++n;
    return n;
}

std::string ErrorsOf(const TestSupport::LogCapture& log) {
    std::string out;
    for (const auto& l : log.lines)
        if (l.level == Platform::LogLevel::Error) out += l.text + "\n";
    return out;
}

}  // namespace

TEST(Scenes, BuildIndexOrderIsTheLobbyThenTheModesInGameNameOrder) {
    SceneRig rig;
    Platform::World& world = rig.World();
    ASSERT_EQ(world.SceneCount(), static_cast<int>(kModeCount) + 1);
    EXPECT_EQ(world.SceneName(0), "Lobby");
    for (int i = 0; i < static_cast<int>(kModeCount); ++i)
        EXPECT_EQ(world.SceneName(i + 1), Constants::GameName[static_cast<size_t>(i)]);
}

// Every scene, entered as the app enters it, in a tall phone, the design's own and a
// wide window: two seconds of play with no error logged, one engine, the game index
// of the mode set as the lobby would set it.
TEST(Scenes, EverySceneBuildsAndRunsWithoutAnError) {
    const std::vector<Vector2> screens = {{540, 960}, {1080, 2400}, {1280, 720}};
    for (const Vector2 screen : screens) {
        for (const char* scene : TestSupport::EveryScene()) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
            TestSupport::LogCapture log;
            SceneRig rig(screen);
            ASSERT_TRUE(EnterScene(rig.World(), scene));
            rig.app->Step(120);
            EXPECT_EQ(log.Errors(), 0) << ErrorsOf(log);
            EXPECT_EQ(rig.World().ActiveSceneName(), scene);
            EXPECT_EQ(EngineCount(rig.World()), 1);
            ASSERT_NE(rig.Persister(), nullptr);
            const int index = rig.World().SceneIndex(scene) - 1;
            EXPECT_EQ(rig.Persister()->GameIndex(), index < 0 ? 0 : index);
            if (BricksFallGameController* bricks = Bricks(rig.World())) {
                EXPECT_EQ(bricks->Game().Candidates().size(), 6u) << "the tutorial's first step";
                EXPECT_TRUE(bricks->Game().NeedTutorial());
                continue;
            }
            if (index >= 0) {
                BlocksGameController* game = Game(rig.World());
                ASSERT_NE(game, nullptr);
                EXPECT_EQ(game->m_selection->GetActives().size(), 1u) << "a new player's tutorial deals its one piece";
            }
        }
    }
}

TEST(Scenes, UnknownSceneIsRefusedAndNothingLoads) {
    TestSupport::LogCapture log;
    SceneRig rig;
    EXPECT_FALSE(EnterScene(rig.World(), "Tetris"));
    EXPECT_EQ(rig.World().ActiveSceneIndex(), -1);
    EXPECT_TRUE(log.HasPart("Tetris"));
}

// The lobby shows a card per mode whose scene exists; a tap on one stores its game
// index and changes scene behind the cover.
TEST(Scenes, LobbyCardTapStartsItsMode) {
    for (const ModeInfo& mode : kModes) {
        const struct {
            const char* card;
            int gameIndex;
        } c{mode.name.data(), mode.gameIndex};
        SCOPED_TRACE(c.card);
        SceneRig rig;
        ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
        rig.Seconds(Scenes::kIntroSeconds + 0.6f);  // the intro covers the lobby, then the cards pop in
        ASSERT_TRUE(rig.TapObject(c.card));
        EXPECT_EQ(rig.Persister()->GameIndex(), c.gameIndex);
        rig.Seconds(2.0f);
        EXPECT_EQ(rig.World().ActiveSceneName(), c.card);
        EXPECT_TRUE(Game(rig.World()) != nullptr || Bricks(rig.World()) != nullptr);
    }
}

// A tap during the intro starts no mode but ends the intro: the cards are there at
// once, and the next tap opens one long before the intro would have ended. Also in
// its last moments, while the overlay fades over the cards already popping in.
TEST(Scenes, ATapDuringTheIntroSkipsItAndStartsNoMode) {
    ASSERT_LT(0.4f, Scenes::kIntroSeconds);
    for (const float at : {0.2f, Scenes::kIntroSeconds - 0.1f}) {
        SCOPED_TRACE(at);
        SceneRig rig;
        ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
        rig.Seconds(at);
        ASSERT_TRUE(rig.TapObject("Hexa"));
        rig.Seconds(0.1f);
        EXPECT_EQ(rig.World().ActiveSceneName(), "Lobby");
        EXPECT_EQ(rig.Persister()->GameIndex(), 0) << "the skipping tap chose no mode";
        Platform::SceneObject* intro = rig.World().Find("Intro");
        EXPECT_TRUE(intro == nullptr || !intro->ActiveInHierarchy());
        ASSERT_TRUE(rig.TapObject("Hexa"));
        rig.Seconds(2.0f);
        EXPECT_EQ(rig.World().ActiveSceneName(), "Hexa");
    }
}

// The settings panel opens from the cog, its switches change the sound flags, and
// it closes again.
TEST(Scenes, SettingsPanelSwitchesSoundAndCloses) {
    SceneRig rig;
    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    rig.Seconds(Scenes::kIntroSeconds + 0.6f);
    Platform::SceneObject* panel = rig.World().Find(Scenes::kSettingsPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ActiveSelf());
    ASSERT_TRUE(rig.TapObject(Scenes::kSettingsButton));
    rig.Seconds(0.5f);
    EXPECT_TRUE(panel->ActiveSelf());

    ASSERT_TRUE(rig.TapObject(Scenes::kSfxButton));
    ASSERT_TRUE(rig.TapObject(Scenes::kBgmButton));
    EXPECT_FALSE(rig.Settings()->SfxOn());
    EXPECT_FALSE(rig.Settings()->BgmOn());
    EXPECT_TRUE(rig.World().Find(Scenes::kSfxButton)->FindChild("off")->ActiveSelf());
    ASSERT_TRUE(rig.TapObject(Scenes::kSfxButton));
    EXPECT_TRUE(rig.Settings()->SfxOn());
    EXPECT_FALSE(rig.World().Find(Scenes::kSfxButton)->FindChild("off")->ActiveSelf());

    ASSERT_TRUE(rig.TapObject(Scenes::kCloseSettingsButton));
    rig.Seconds(0.5f);
    EXPECT_FALSE(panel->ActiveSelf());
}

// A returning player (tutorials done) drags the first dealt piece onto an empty
// spot of the board: the piece is placed and the score rises by its cells.
TEST(Scenes, DraggingATrayPieceOntoTheBoardPlacesIt) {
    for (const char* scene : {"FlowerBlocks", "Hexa", "Glitter", "FlowerHexa"}) {
        for (const Vector2 screen : {Vector2{540, 960}, Vector2{1080, 2400}}) {
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(int(screen.x)));
            SceneRig rig(screen, SceneTest::kTutorialsDone);
            ASSERT_TRUE(EnterScene(rig.World(), scene));
            rig.Seconds(1.5f);  // the deal animation unblocks the tray
            BlocksGameController* game = Game(rig.World());
            ASSERT_NE(game, nullptr);
            BlocksGrid& grid = *game->m_grid;
            const auto dealt = game->m_selection->GetActives();
            ASSERT_EQ(dealt.size(), 3u);
            BlocksSelectItem* piece = dealt[0];
            const int cells = static_cast<int>(piece->CurrentGridData().Cells.size());

            // An anchor near the board's middle where the whole piece fits.
            int anchor = -1;
            const BoardRules& rules = grid.Rules();
            for (int r = 2; r < rules.Rows() && anchor < 0; ++r)
                for (int c = rules.Cols() / 2 - 1; c < rules.Cols() && anchor < 0; ++c)
                    if (rules.Collide(piece->CurrentGridData(), rules.IndexOf(r, c), true).ok) anchor = rules.IndexOf(r, c);
            ASSERT_GE(anchor, 0);
            const Vector2 target = grid.Grids()[static_cast<size_t>(anchor)]->ItemRect()->WorldPosition();

            // The drag starts; the piece floats above the finger.
            ASSERT_TRUE(Drive::DragFirstCellTo(rig.finger, *piece, target, SceneTest::kHeldDrag));
            EXPECT_NE(grid.Formed(), nullptr) << "the board previews the piece under the finger";
            rig.Up();

            EXPECT_EQ(game->Score(), cells);
            EXPECT_TRUE(rules.IsFilled(anchor));
            EXPECT_EQ(game->m_selection->GetActives().size(), 2u);
            rig.Seconds(0.8f);
            EXPECT_EQ(game->m_UIController->m_txtScore->text, std::to_string(cells)) << "the score label has counted up";
        }
    }
}

// Home from a game goes back to the lobby behind the cover; the lobby's second
// engine destroys itself, so one engine and one set of systems remain.
TEST(Scenes, HomeFromAGameReturnsToTheLobbyWithOneEngine) {
    SceneRig rig(Vector2{540, 960}, SceneTest::kTutorialsDone);
    ASSERT_TRUE(EnterScene(rig.World(), "Glitter"));
    auto* engine = Quillon::Core::QuillonEngine::Instance();
    const size_t systems = engine->Systems().size();
    rig.Seconds(1.5f);
    ASSERT_TRUE(rig.TapObject(Scenes::kHomeButton));
    rig.Seconds(2.0f);
    EXPECT_EQ(rig.World().ActiveSceneName(), "Lobby");
    EXPECT_EQ(EngineCount(rig.World()), 1);
    EXPECT_EQ(Quillon::Core::QuillonEngine::Instance(), engine);
    EXPECT_EQ(engine->Systems().size(), systems);
}

namespace {

// The board cell under which the piece's first cell must lie for the piece to cover
// exactly `targets` (row, column), or -1.
int AnchorCovering(const BoardRules& rules, const GridSelectData& piece, const std::vector<std::pair<int, int>>& targets) {
    BoardRules::Mask want = 0;
    for (auto [r, c] : targets) want |= BoardRules::Mask(1) << rules.IndexOf(r, c);
    for (int a = 0; a < rules.Cells(); ++a) {
        const BoardRules::Placement p = rules.Collide(piece, a, true);
        if (p.ok && p.cells == want) return a;
    }
    return -1;
}

}  // namespace

// A new player's first game is the scripted tutorial: the hand starts over the tray
// and points at the target, a drop one column off is refused, the drop on the
// target clears its lines and the script moves on.
TEST(Scenes, TutorialHandGuidesTheFirstDropOntoItsTarget) {
    struct Case {
        const char* scene;
        std::vector<std::pair<int, int>> targets;  // (row, column) of the first step
    };
    const std::vector<Case> cases = {
        {"FlowerBlocks", {{3, 2}, {3, 3}, {3, 4}, {4, 2}, {4, 3}, {4, 4}, {5, 2}, {5, 3}, {5, 4}}},
        {"Hexa", {{3, 6}, {3, 7}, {4, 5}, {4, 6}}},
    };
    for (const Case& c : cases) {
        for (const Vector2 screen : {Vector2{540, 960}, Vector2{1080, 2400}}) {
            SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(int(screen.x)));
            SceneRig rig(screen);
            ASSERT_TRUE(EnterScene(rig.World(), c.scene));
            rig.Seconds(0.2f);
            BlocksGameController* game = Game(rig.World());
            Platform::SceneObject* hand = rig.World().Find("TutorialHand");
            Platform::SceneObject* tray = rig.World().Find("TrayRoot");
            ASSERT_TRUE(hand && tray && game);
            EXPECT_TRUE(hand->ActiveInHierarchy());
            EXPECT_TRUE(tray->Rect().ContainsWorldPoint(hand->Rect().WorldPosition())) << "the hand starts on the tray";

            const BoardRules& rules = game->m_grid->Rules();
            BlocksSelectItem* piece = game->m_selection->GetActives().at(0);
            const int anchor = AnchorCovering(rules, piece->CurrentGridData(), c.targets);
            ASSERT_GE(anchor, 0);
            Vector2 centre{};
            for (auto [r, col] : c.targets) centre += game->m_grid->JaggedGrid(r, col)->ItemRect()->WorldPosition();
            centre = centre / float(c.targets.size());
            rig.Seconds(1.1f);  // the hand has moved to the target
            // A row's height on screen, in world units.
            const float cell = Vector2::Distance(game->m_grid->JaggedGrid(3, 4)->ItemRect()->WorldPosition(),
                                                 game->m_grid->JaggedGrid(4, 4)->ItemRect()->WorldPosition());
            EXPECT_LT(Vector2::Distance(hand->Rect().WorldPosition(), centre), cell * 1.2f) << "the hand points at the target";

            auto drop = [&](Vector2 at) {
                Drive::DragFirstCellTo(rig.finger, *piece, at, SceneTest::kHeldDrag);
                rig.Up();
                rig.Seconds(0.5f);
            };
            const Vector2 target = game->m_grid->Grids()[static_cast<size_t>(anchor)]->ItemRect()->WorldPosition();
            drop(target + Vector2{cell * 2.0f, 0});
            EXPECT_EQ(game->Score(), 0) << "a drop off the target is refused";
            EXPECT_TRUE(hand->ActiveInHierarchy());
            drop(target);
            EXPECT_GT(game->Score(), static_cast<int>(c.targets.size())) << "the guided drop clears lines";
            EXPECT_EQ(game->TutorialController()->TutorialIndex(), 1) << "on to the second step";
        }
    }
}

// The flower looks' gauge: a full gauge earns a rotation, and a tap on the gauge
// spends it to turn the tray's rotation mode on.
TEST(Scenes, GaugeTapSpendsAHeldRotation) {
    SceneRig rig(Vector2{540, 960}, SceneTest::kTutorialsDone);
    ASSERT_TRUE(EnterScene(rig.World(), "FlowerHexa"));
    rig.Seconds(1.0f);
    BlocksGameController* game = Game(rig.World());
    ASSERT_NE(game, nullptr);
    Platform::SceneObject* gauge = rig.World().Find(Scenes::kRotateButton);
    ASSERT_NE(gauge, nullptr);
    game->OnAddRotate(1.0f);
    rig.Seconds(1.5f);
    ASSERT_TRUE(game->CanRotate());
    EXPECT_TRUE(gauge->FindChild("ready")->ActiveSelf());
    ASSERT_TRUE(rig.TapObject(Scenes::kRotateButton));
    EXPECT_TRUE(game->m_selection->IsRotateMode());
    EXPECT_FALSE(game->CanRotate());
    EXPECT_FALSE(gauge->FindChild("ready")->ActiveSelf());

    // The modes without the gauge have none.
    SceneRig plain(Vector2{540, 960}, SceneTest::kTutorialsDone);
    ASSERT_TRUE(EnterScene(plain.World(), "Glitter"));
    EXPECT_EQ(plain.World().Find(Scenes::kRotateButton), nullptr);
}
