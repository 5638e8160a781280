// The driver kit: a button is whatever listens for a click, whatever its name; a
// finger sends evenly spaced samples and, for a mouse, whole pixels; a brick slide
// runs from the brick's first cell straight along its row to the column.
#include <gtest/gtest.h>

#include <vector>

#include "drive/Finger.h"
#include "drive/ScreenReader.h"
#include "game/bricks/BricksFallGameController.h"
#include "platform/EventTrigger.h"
#include "platform/World.h"
#include "scenes/SceneRig.h"

namespace {

using Platform::PointerAction;
using Platform::PointerEventType;
using Platform::PointerSample;
using Platform::Vector2;

// The handler is empty because only the presence of a Click listener matters to these tests;
// nothing here ever sends a click.
void Clickable(Platform::SceneObject* obj) {
    obj->AddComponent<Platform::UiEventTrigger>()->On(PointerEventType::Click, "t", [](const Platform::PointerEvent&) {});
}

TEST(ScreenReader, EveryActiveObjectListeningForAClickIsAButton) {
    Platform::World world;
    Platform::SceneObject* canvas = world.CreateObject("canvas");
    Clickable(world.CreateObject("any_new_name", canvas));
    // A press-and-drag surface is no button.
    world.CreateObject("piece", canvas)->AddComponent<Platform::UiEventTrigger>()->On(
        PointerEventType::Down, "t", [](const Platform::PointerEvent&) {});
    // The close button stays active itself and only its parent is switched off, so the search has
    // to respect the state of the whole parent chain and not just the object's own flag.
    Platform::SceneObject* hidden = world.CreateObject("hidden_panel", canvas);
    Clickable(world.CreateObject("close", hidden));
    hidden->SetActive(false);

    std::vector<std::string> names;
    for (Platform::SceneObject* b : Drive::Buttons(world)) names.push_back(b->Name());
    EXPECT_EQ(names, std::vector<std::string>{"any_new_name"});
    EXPECT_NE(Drive::FindButton(world, "any_new_name"), nullptr);
    EXPECT_EQ(Drive::FindButton(world, "piece"), nullptr);
    EXPECT_EQ(Drive::FindButton(world, "close"), nullptr);
    // Switching the parent back on is enough to find the button again, so the answer must come
    // from the state at the time of the call.
    hidden->SetActive(true);
    EXPECT_NE(Drive::FindButton(world, "close"), nullptr);
}

TEST(Finger, MovesInEvenStepsEndingExactlyOnTheTargetAndStepsAFrameAfterEachSample) {
    std::vector<PointerSample> sent;
    int frames = 0;
    // The first callback receives the samples, the second runs one frame, and 2 is the pointer id
    // that the samples must carry.
    Drive::Finger finger([&](const PointerSample& s) { sent.push_back(s); }, [&] { ++frames; }, 2);
    finger.Down({10, 10});
    // The way from (10,10) to (40,70) in 3 moves gives steps of (10,20): samples at (20,30),
    // (30,50) and (40,70). With the press and the release that makes 5 samples and 5 frames.
    finger.MoveTo({40, 70}, 3);
    finger.Up();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(sent[0].action, PointerAction::Down);
    EXPECT_EQ(sent[1].position, (Vector2{20, 30}));
    EXPECT_EQ(sent[3].position, (Vector2{40, 70}));
    EXPECT_EQ(sent[4].action, PointerAction::Up);
    // Up takes no position, so the release has to repeat the last one sent.
    EXPECT_EQ(sent[4].position, (Vector2{40, 70}));
    for (const PointerSample& s : sent) EXPECT_EQ(s.pointerId, 2);
    EXPECT_FALSE(finger.IsDown());
}

TEST(Finger, AMouseSendsWholePixelsAndWithoutAStepRunsNoFrame) {
    std::vector<PointerSample> sent;
    Drive::Finger mouse([&](const PointerSample& s) { sent.push_back(s); });
    mouse.wholePixels = true;
    // Rounding goes to the nearest pixel and not down: 10.4 gives 10, 10.6 gives 11, 20.5 gives 21
    // and 0.2 gives 0.
    mouse.Down({10.4f, 10.6f});
    mouse.MoveTo({20.5f, 0.2f});
    EXPECT_EQ(sent[0].position, (Vector2{10, 11}));
    EXPECT_EQ(sent[1].position, (Vector2{21, 0}));
    // Position reports the rounded point that was sent, not the one asked for.
    EXPECT_EQ(mouse.Position(), (Vector2{21, 0}));
    EXPECT_TRUE(mouse.IsDown());
}

TEST(BrickSlide, RunsFromTheFirstCellAlongItsRowToTheColumnAndNeedsAWell) {
    SceneTest::SceneRig rig({540, 960}, SceneTest::kTutorialsDone);
    ASSERT_TRUE(EnterScene(rig.World(), "Lobby"));
    rig.Seconds(0.5f);
    EXPECT_FALSE(Drive::PlanBrickSlide(Drive::SceneView::Of(rig.World()), 0, 3)) << "no well in the lobby";

    ASSERT_TRUE(EnterScene(rig.World(), "BricksFall"));
    rig.Seconds(1.0f);
    const Drive::SceneView view = Drive::SceneView::Of(rig.World());
    const Fernwick::Blocks::BricksFallGame& game = view.bricks->Game();
    // Stays -1 when no brick lies in the grid with a mapped cell; the assertion after the loop
    // then ends the test before Brick is asked for index -1.
    int brick = -1;
    for (int i = 0; i < Fernwick::Blocks::kBrickPoolSize && brick < 0; ++i)
        if (game.Brick(i).inGrid && game.Brick(i).mappingCount > 0) brick = i;
    ASSERT_GE(brick, 0);
    const Fernwick::Blocks::BrickRecord& b = game.Brick(brick);
    const Fernwick::Blocks::InGridData first = b.mapping[0];
    // The brick's own column is among the cases, which makes a slide of no length. The cast gives
    // the braced list one element type, as the loop requires.
    for (int column : {0, int(b.startX), 7}) {
        const auto slide = Drive::PlanBrickSlide(view, brick, column);
        ASSERT_TRUE(slide) << column;
        EXPECT_EQ(slide->from, view.WellCellCentre(first.m_gridY, first.m_gridX));
        // The column is where the brick's startX should land, while the finger holds the first
        // cell, which may lie further along. With startX 3 and the first cell in column 4, a slide
        // to column 0 ends with the finger over column 1.
        const Vector2 there = view.WellCellCentre(first.m_gridY, first.m_gridX + column - b.startX);
        EXPECT_NEAR(slide->to.x, there.x, 1e-3f) << column;
        EXPECT_EQ(slide->to.y, slide->from.y);
    }
    EXPECT_FALSE(Drive::PlanBrickSlide(view, -1, 3));

    // Press, the moves, and the release unless the path keeps the finger down.
    std::vector<PointerSample> sent;
    Drive::Finger finger([&](const PointerSample& s) { sent.push_back(s); });
    // A slide of 120 across in 4 moves advances 30 each time: 130, 160, 190, 220.
    const Drive::BrickSlide slide{{100, 200}, {220, 200}};
    Drive::SlideBrick(finger, slide, {.moves = 4, .release = false});
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].action, PointerAction::Down);
    EXPECT_EQ(sent[1].position, (Vector2{130, 200}));
    EXPECT_EQ(sent[4].position, (Vector2{220, 200}));
    EXPECT_TRUE(finger.IsDown());
    // With the default options this call adds five more samples and ends in a release, so sent[9]
    // is the last of ten.
    Drive::SlideBrick(finger, slide);
    ASSERT_EQ(sent.size(), 10u);
    EXPECT_EQ(sent[9].action, PointerAction::Up);
}

}  // namespace
