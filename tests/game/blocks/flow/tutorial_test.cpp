// The first game of a block mode is the scripted tutorial: exact pieces, a hand
// pointing at the target, drops refused anywhere else and while the next step's
// cells are still to come, the flag cleared and saved at the end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/blocks/flow/FlowWorld.h"
#include "game/blocks/rules/Modes.h"
#include "game/blocks/tutorial/BlocksTutorialData.h"

using namespace FlowTest;

namespace {

using Points = std::vector<TutorialData::Point>;

// The cell the piece's first cell must cover so that the piece covers `targets`.
std::pair<int, int> AnchorFor(const BlocksSelectItem& piece, const Points& targets) {
    auto isTarget = [&](int r, int c) {
        for (const TutorialData::Point& p : targets)
            if (p.y == r && p.x == c) return true;
        return false;
    };
    for (const TutorialData::Point& t : targets) {
        bool all = true;
        for (const GridItemData& cell : piece.CurrentGridData().Cells) all = all && isTarget(t.y + cell.R, t.x + cell.C);
        if (all) return {t.y, t.x};
    }
    ADD_FAILURE() << "the piece cannot cover the targets";
    return {0, 0};
}

struct Tutorial : ::testing::Test {
    void Begin(int gameIndex) {
        game.Start();
        ASSERT_TRUE(game.Persister()->NeedTutorial()) << "a new player needs every tutorial";
        game.Enter(gameIndex);
        script = &BlocksTutorialData::Script(gameIndex);
        ASSERT_FALSE(script->empty());
    }
    const TutorialData& Step(int i) const { return (*script)[static_cast<size_t>(i)]; }
    BlocksSelectItem* OnlyPiece() {
        const std::vector<BlocksSelectItem*> dealt = game.Dealt();
        EXPECT_EQ(dealt.size(), 1u);
        return dealt.empty() ? nullptr : dealt.front();
    }
    // Drops the dealt piece on step i's targets.
    void DropOnTarget(int i) {
        BlocksSelectItem* piece = OnlyPiece();
        ASSERT_NE(piece, nullptr);
        const auto [r, c] = AnchorFor(*piece, Step(i).ToFilledGrids.front().PlacePoints);
        game.DragToCell(piece, r, c);
    }
    bool AllFilled(const Points& points) const {
        for (const TutorialData::Point& p : points)
            if (!game.Filled(p.y, p.x)) return false;
        return true;
    }

    FlowWorld game;
    const std::vector<TutorialData>* script = nullptr;
};

}  // namespace

TEST_F(Tutorial, SquareScriptRefusesOffTargetAndEarlyDropsAndFinishes) {
    Begin(0);
    BlocksTutorialController& tutorial = *game.scene.tutorial;
    EXPECT_EQ(tutorial.TutorialIndex(), 0);
    EXPECT_EQ(game.FilledCount(), 15);
    EXPECT_TRUE(AllFilled(Step(0).FilledGrids));
    BlocksSelectItem* piece = OnlyPiece();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->IndexShape(), 8);
    EXPECT_TRUE(game.scene.hand->ActiveSelf());
    game.Seconds(0.5f);
    EXPECT_TRUE(tutorial.Chainer()->IsTweenPlaying("hand"));
    EXPECT_NE(game.scene.hand->Rect().anchoredPosition, Step(0).HandMove.From) << "the hand glides";

    // A free spot that is not the target: refused, the piece goes back, the hand loops on.
    game.DragToCell(piece, 0, 0);
    EXPECT_EQ(tutorial.TutorialIndex(), 0);
    EXPECT_EQ(game.FilledCount(), 15);
    EXPECT_EQ(game.scene.controller->Score(), 0);
    game.Seconds(0.4f);
    EXPECT_EQ(OnlyPiece(), piece);
    EXPECT_EQ(piece->GetPos(), piece->GetTargetPos()) << "snapped back to its slot";
    EXPECT_TRUE(game.scene.hand->ActiveSelf());
    EXPECT_TRUE(tutorial.Chainer()->IsTweenPlaying("hand"));

    // On target: three rows clear (9 + 30); the next piece is dealt at once, the
    // next cells come a second later.
    DropOnTarget(0);
    EXPECT_EQ(game.scene.controller->Score(), 39);
    EXPECT_EQ(game.FilledCount(), 0);
    EXPECT_EQ(tutorial.TutorialIndex(), 1);
    EXPECT_TRUE(tutorial.IsStepTimerRunning());
    EXPECT_EQ(OnlyPiece()->IndexShape(), 8);

    // D17: a drop before the step's cells are there is refused, even on the target.
    DropOnTarget(1);
    EXPECT_EQ(game.scene.controller->Score(), 39);
    EXPECT_EQ(tutorial.TutorialIndex(), 1);
    EXPECT_EQ(game.FilledCount(), 0);

    game.Seconds(1.0f);
    EXPECT_FALSE(tutorial.IsStepTimerRunning());
    EXPECT_EQ(game.FilledCount(), 30);
    EXPECT_TRUE(AllFilled(Step(1).FilledGrids));

    // The last step clears rows 3 to 5 and columns 2 to 4 at once: 39 cells, 50 points.
    DropOnTarget(1);
    EXPECT_EQ(game.scene.controller->Score(), 39 + 9 + 50);
    EXPECT_EQ(game.FilledCount(), 0);
    EXPECT_EQ(tutorial.TutorialIndex(), -1);
    EXPECT_FALSE(game.Persister()->NeedTutorial());
    EXPECT_NE(game.SaveFile().find("\"needTutorial\":[false,true,true,true,true]"), std::string::npos)
        << "saved at once: " << game.SaveFile();
    EXPECT_FALSE(game.scene.hand->ActiveSelf());
    EXPECT_EQ(game.Dealt().size(), 3u) << "the dealer takes over";

    // Nothing of the script is built again.
    game.Seconds(2.0f);
    tutorial.InitTutorialGrid();
    EXPECT_EQ(game.FilledCount(), 0);
}

TEST_F(Tutorial, HexagonScriptAndAVeryFastLastDrop) {
    Begin(1);
    BlocksTutorialController& tutorial = *game.scene.tutorial;
    EXPECT_TRUE(AllFilled(Step(0).FilledGrids));
    EXPECT_EQ(game.FilledCount(), static_cast<int>(Step(0).FilledGrids.size()));
    EXPECT_EQ(OnlyPiece()->IndexShape(), 18);

    DropOnTarget(0);
    ASSERT_EQ(tutorial.TutorialIndex(), 1) << "the triangles match the target's facing";
    EXPECT_EQ(game.FilledCount(), 0) << "rows 3 and 4 are complete";
    game.Seconds(1.1f);
    EXPECT_TRUE(AllFilled(Step(1).FilledGrids));

    DropOnTarget(1);
    ASSERT_EQ(tutorial.TutorialIndex(), 2);
    ASSERT_TRUE(tutorial.IsStepTimerRunning());
    EXPECT_EQ(OnlyPiece()->IndexShape(), 14);

    // The last piece dropped on its target at once: refused while the step's cells
    // are still to come; no step outside the script is ever built.
    const int score = game.scene.controller->Score();
    DropOnTarget(2);
    EXPECT_EQ(tutorial.TutorialIndex(), 2);
    EXPECT_EQ(game.scene.controller->Score(), score);
    game.Seconds(1.1f);
    EXPECT_TRUE(AllFilled(Step(2).FilledGrids));

    DropOnTarget(2);
    EXPECT_EQ(tutorial.TutorialIndex(), -1);
    EXPECT_GT(game.scene.controller->Score(), score);
    EXPECT_FALSE(game.Persister()->NeedTutorial());
    EXPECT_NE(game.SaveFile().find("\"needTutorial\":[true,false,true,true,true]"), std::string::npos)
        << game.SaveFile();
    game.Seconds(2.0f);
    EXPECT_EQ(tutorial.TutorialIndex(), -1);
    EXPECT_EQ(game.Dealt().size(), 3u);
}

TEST_F(Tutorial, ADoneTutorialDealsFromTheStart) {
    game.Start();
    game.Persister()->SetGameIndex(2);
    game.Persister()->SetNeedTutorial(false);
    game.Enter(2);
    EXPECT_EQ(game.scene.tutorial->TutorialIndex(), -1);
    EXPECT_EQ(game.FilledCount(), 0);
    EXPECT_EQ(game.Dealt().size(), 3u);
    EXPECT_FALSE(game.scene.hand->ActiveSelf());
}

// Every step deals a piece that covers exactly its targets (so only the target is
// accepted), every look of a board shares its script, and the bricks have none here.
TEST(TutorialScripts, EachStepsPieceMatchesItsTargets) {
    const auto& all = BlocksTutorialData::Tutorials();
    ASSERT_EQ(all.size(), kModeCount);
    for (const ModeInfo& mode : kModes) {
        const auto& steps = all[static_cast<size_t>(mode.gameIndex)];
        if (!mode.IsBlockMode()) {
            EXPECT_TRUE(steps.empty()) << mode.name;
            continue;
        }
        const std::unique_ptr<BlocksItemData> catalogue = MakeCatalogue(mode.board);
        catalogue->InitData();
        ASSERT_FALSE(steps.empty()) << mode.name;
        for (size_t i = 0; i < steps.size(); ++i) {
            ASSERT_EQ(steps[i].ToFilledGrids.size(), 1u);
            const TutorialData::TutorialToFilledGrid& target = steps[i].ToFilledGrids.front();
            const GridSelectsData* shape = nullptr;
            for (const GridSelectsData& item : catalogue->GetItems())
                if (item.IndexShape == target.IndexSelectItem) shape = &item;
            ASSERT_NE(shape, nullptr) << mode.name << "/" << i;
            EXPECT_EQ(shape->Selects.front().Cells.size(), target.PlacePoints.size()) << mode.name << "/" << i;
        }
    }
    auto same = [&](size_t a, size_t b) {
        if (all[a].size() != all[b].size()) return false;
        for (size_t i = 0; i < all[a].size(); ++i) {
            const auto& x = all[a][i].ToFilledGrids.front().PlacePoints;
            const auto& y = all[b][i].ToFilledGrids.front().PlacePoints;
            if (all[a][i].FilledGrids.size() != all[b][i].FilledGrids.size() || x.size() != y.size()) return false;
            for (size_t k = 0; k < x.size(); ++k)
                if (x[k].x != y[k].x || x[k].y != y[k].y) return false;
        }
        return true;
    };
    for (const ModeInfo& a : kBlockModes)
        for (const ModeInfo& b : kBlockModes)
            EXPECT_EQ(same(static_cast<size_t>(a.gameIndex), static_cast<size_t>(b.gameIndex)), a.board == b.board)
                << a.name << " and " << b.name;
    EXPECT_TRUE(BlocksTutorialData::Script(-1).empty());
    EXPECT_TRUE(BlocksTutorialData::Script(static_cast<int>(kModeCount)).empty());
}
