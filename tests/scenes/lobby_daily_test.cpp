// The lobby's daily button: today's deal of that card's mode, with no tutorial; the
// card itself starts a normal game again afterwards.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "framework/core/QuillonEngine.h"
#include "framework/serialization/GamePersisters.h"
#include "game/blocks/DailyPersister.h"
#include "game/blocks/flow/BlocksGameController.h"
#include "game/blocks/rules/Daily.h"
#include "scenes/LobbyScene.h"
#include "scenes/SceneRig.h"
#include "scenes/Scenes.h"

using namespace Fernwick::Blocks;
using SceneTest::SceneRig;

namespace {

// Asks the engine for the persister on each call and holds no pointer, so a test can use it on
// either side of a scene change.
DailyPersister* Daily() { return SceneTest::EnginePersister<DailyPersister>(); }

}  // namespace

TEST(LobbyDaily, TheDailyButtonPlaysTodaysDealAndTheCardANormalGame) {
    SceneRig rig;
    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    // The lobby gets its intro time and a little more before the first tap.
    rig.Seconds(Scenes::kIntroSeconds + 0.6f);
    // The date is taken from the system clock, so the expected deal differs from day to day and
    // has to be worked out here instead of being written down as a fixed seed.
    const DailyDate today = DailyDateOfUnixTime(int64_t(std::time(nullptr)));
    ASSERT_TRUE(rig.TapObject("GlitterDaily"));
    // The tap itself must store the choice: index 2 (Glitter) and the date are checked before the
    // two seconds given to the scene change.
    EXPECT_EQ(rig.Persister()->GameIndex(), 2);
    ASSERT_NE(Daily(), nullptr);
    ASSERT_TRUE(Daily()->Playing().has_value());
    EXPECT_EQ(*Daily()->Playing(), today);
    rig.Seconds(2.0f);
    EXPECT_EQ(rig.World().ActiveSceneName(), "Glitter");
    Platform::SceneObject* obj = rig.World().Find("GameController");
    auto* game = obj ? obj->GetComponent<BlocksGameController>() : nullptr;
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->IsDaily());
    // The expected seed is built from the same date and index 2, which ties the deal to both the
    // day and the mode.
    EXPECT_EQ(game->DailyDealSeed(), DailySeed(today, 2));
    // The rig was built without kTutorialsDone, so the missing tutorial comes from the game being
    // daily, not from tutorials already finished.
    EXPECT_EQ(game->TutorialPersister(), nullptr) << "no tutorial in a daily game";

    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    rig.Seconds(Scenes::kIntroSeconds + 0.6f);
    ASSERT_TRUE(rig.TapObject("Glitter"));
    // The date stored by the pill must be gone by now; an empty Playing marks a normal game.
    EXPECT_FALSE(Daily()->Playing().has_value());
}

// On a small phone (pixels as CSS pixels) the pill is drawn small on its card, but a
// finger's 44 x 44 around its centre reaches it: a tap just above or below the picture
// still plays the daily deal, not the card's normal game.
TEST(LobbyDaily, TheDailyPillTakesAFingerSizedTap) {
    for (const SceneTest::Vector2 phone : {SceneTest::Vector2{360, 640}, SceneTest::Vector2{390, 844}}) {
        SCOPED_TRACE(std::to_string(int(phone.x)) + "x" + std::to_string(int(phone.y)));
        SceneRig rig(phone);
        ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
        rig.Seconds(Scenes::kIntroSeconds + 0.6f);
        Platform::SceneObject* pill = rig.World().Find("HexaDaily");
        ASSERT_NE(pill, nullptr);
        Platform::Vector2 c[4];
        pill->Rect().WorldCorners(c);
        // Neighbouring corners of an upright rect differ either in x or in y, so one term is the
        // height and the other is 0, whichever corner comes first: y values 100, 130, 130 give 30
        // + 0.
        const float drawn = std::abs(c[1].y - c[0].y) + std::abs(c[2].y - c[1].y);  // one of them is the height
        ASSERT_LT(drawn, 44.0f) << "the picture alone is smaller than a finger";
        const Platform::Vector2 centre = pill->Rect().WorldPosition();
        // 20 from the centre is inside the 22 that half of 44 allows, and outside the picture of a
        // pill drawn less than 40 high.
        rig.Tap({centre.x, centre.y - 20.0f});
        // The index alone would not tell the pill from the card, as both belong to the Hexa mode;
        // the stored date does.
        EXPECT_TRUE(Daily()->Playing().has_value());
        EXPECT_EQ(rig.Persister()->GameIndex(), 1);
    }
}

TEST(LobbyDaily, ADailyGameIsMarkedInTheHudAndAfterwardsThePillShowsItsBestAndTheStreak) {
    SceneRig rig(Platform::Vector2{540, 960}, SceneTest::kTutorialsDone);
    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    rig.Seconds(Scenes::kIntroSeconds + 0.6f);
    // Find also returns objects that are switched off, which this check relies on: the line exists
    // but is inactive.
    EXPECT_FALSE(rig.World().Find(Scenes::kDailyStreakLine)->ActiveSelf()) << "no streak before a first daily game";
    EXPECT_TRUE(rig.World().Find("HexaDaily")->FindChild("label")->ActiveSelf());
    ASSERT_TRUE(rig.TapObject("HexaDaily"));
    rig.Seconds(2.0f);
    ASSERT_EQ(rig.World().ActiveSceneName(), "Hexa");
    EXPECT_TRUE(rig.World().Find("DailyBadge")->ActiveInHierarchy());

    auto* game = rig.World().Find("GameController")->GetComponent<BlocksGameController>();
    ASSERT_NE(game, nullptr);
    // The game is finished by hand. The score goes in before OnEnded, so the ended game has the 37
    // points the pill shows later.
    game->OnScored(37, {}, false);
    game->SetIsGameOver(true);
    game->OnEnded();
    rig.Seconds(1.0f);
    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    rig.Seconds(1.0f);
    Platform::SceneObject* pill = rig.World().Find("HexaDaily");
    EXPECT_FALSE(pill->FindChild("label")->ActiveSelf());
    ASSERT_TRUE(pill->FindChild("done")->ActiveSelf());
    EXPECT_EQ(pill->FindChild("done")->GetComponent<Platform::UiText>()->text, "\u2713 37");
    EXPECT_TRUE(rig.World().Find("GlitterDaily")->FindChild("label")->ActiveSelf()) << "another mode is not done";
    Platform::SceneObject* streak = rig.World().Find(Scenes::kDailyStreakLine);
    ASSERT_TRUE(streak->ActiveSelf());
    EXPECT_EQ(streak->GetComponent<Platform::UiText>()->text, "Days in a row: 1");

    // A normal game has no badge.
    ASSERT_TRUE(rig.TapObject("Glitter"));
    rig.Seconds(2.0f);
    ASSERT_EQ(rig.World().ActiveSceneName(), "Glitter");
    EXPECT_FALSE(rig.World().Find("DailyBadge")->ActiveInHierarchy());
}

// Follows both labels frame by frame while the score counts up past an old record of 30 to 50.
TEST(LobbyDaily, TheCrownCountsUpWithTheScoreNeverAheadOfIt) {
    SceneRig rig(Platform::Vector2{540, 960}, SceneTest::kTutorialsDone);
    ASSERT_TRUE(EnterScene(rig.World(), "Glitter"));
    rig.Persister()->SetHighScore(30);
    rig.Seconds(1.0f);
    auto* game = rig.World().Find("GameController")->GetComponent<BlocksGameController>();
    ASSERT_NE(game, nullptr);
    Platform::UiText* score = rig.World().Find("TopBar")->FindChild("score")->GetComponent<Platform::UiText>();
    Platform::UiText* best = rig.World().Find("TopBar")->FindChild("best")->FindChild("score")->GetComponent<Platform::UiText>();
    ASSERT_NE(score, nullptr);
    ASSERT_NE(best, nullptr);
    // Set by hand so that the count starts from the record above, whatever the label showed
    // before.
    best->text = "30";
    game->OnScored(50, {}, false);
    bool passed = false;
    for (int frame = 0; frame < 90; ++frame) {
        rig.app->Step();
        // std::stoi throws when a text does not start with a number, so both labels must show
        // digits in every frame.
        const int shownScore = std::stoi(score->text), shownBest = std::stoi(best->text);
        // The crown holds the old record until the shown score passes it, then moves with it: a
        // score of 12 leaves 30, a score of 41 gives 41.
        EXPECT_EQ(shownBest, std::max(30, shownScore)) << "frame " << frame;
        passed = passed || shownScore > 30;
    }
    // Without a frame above 30 the comparison in the loop would also hold for a crown that never
    // moved.
    EXPECT_TRUE(passed);
    EXPECT_EQ(best->text, "50");
}
