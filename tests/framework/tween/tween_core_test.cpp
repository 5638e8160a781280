// Code-built tweens: segment timing, delays, loops, adapters, callbacks, pause and replay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/tween/CTweens.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/World.h"

using namespace Quillon;
using namespace Quillon::Tween;
using Platform::SceneObject;
using Platform::UiImage;

namespace {

// Each test gets a new fixture, so the box starts unmoved and no tween state carries over between
// tests. Inside one test the box is shared, which is why loops over cases put its position back
// first.
class TweenCore : public ::testing::Test {
protected:
    // Members are initialised in declaration order: the world has to come before the box created
    // in it, and the box before its image.
    Platform::World world;
    SceneObject* box = world.CreateObject("box");
    UiImage* image = box->AddComponent<UiImage>();

    float X() const { return box->Rect().anchoredPosition.x; }

    // x after each update until the tween reports not playing (the last entry).
    std::vector<float> RunX(ITween& tween, float dt, int limit = 200) {
        // The position is stored before the playing flag is checked, so the update that reports
        // the end adds an entry too. The limit stops a tween that fails to end from hanging the
        // test.
        std::vector<float> xs;
        for (int i = 0; i < limit; ++i) {
            const bool playing = tween.UpdateTween(dt);
            xs.push_back(X());
            if (!playing) break;
        }
        return xs;
    }
};

TEST_F(TweenCore, OneSegmentShowsEasedFractionsAfterTheDelayStep) {
    struct Case {
        Easing ease;
        std::vector<float> xs;
    };
    // Even without a delay, the first update only ends the delay and shows the start. Four steps
    // of 0.25 follow, and one more update reports the end, hence six entries with 100 twice. At a
    // quarter of the time InQuad gives 0.25 * 0.25 = 0.0625, so 6.25, and OutQuad gives 1 - 0.75 *
    // 0.75 = 0.4375, so 43.75.
    const Case cases[] = {
        {Easing::Linear, {0, 25, 50, 75, 100, 100}},
        {Easing::InQuad, {0, 6.25f, 25, 56.25f, 100, 100}},
        {Easing::OutQuad, {0, 43.75f, 75, 93.75f, 100, 100}},
    };
    for (const Case& c : cases) {
        // The move is given only its target and starts from the current position, which the
        // previous case left at 100.
        box->Rect().anchoredPosition = {0, 0};
        CTweenMove move(box, Vector2{100, 0}, 1.0f, c.ease, TargetType::Rect);
        move.Start();
        EXPECT_TRUE(move.IsPlaying());
        const std::vector<float> xs = RunX(move, 0.25f);
        EXPECT_EQ(xs, c.xs) << EasingName(c.ease);
        EXPECT_FALSE(move.IsPlaying());
    }
}

TEST_F(TweenCore, DelayHoldsTheStartValue) {
    box->Rect().anchoredPosition = {10, 0};
    CTweenMove move("m", TargetType::Rect, box, {MoveData(Vector2{110, 0}, 1.0f, TweenType::To, Easing::Linear, 0.5f)});
    move.Start();
    // Elapsed 0.2, 0.4, 0.6: the third ends the delay and still shows the start.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(move.UpdateTween(0.2f));
        EXPECT_FLOAT_EQ(X(), 10.0f) << "update " << i;
    }
    // Motion is timed from the update that ended the delay: 0.2 of the way from 10 to 110 is 30.
    // The 0.1 by which the third update overran the delay is dropped; carried over, it would give
    // 40.
    EXPECT_TRUE(move.UpdateTween(0.2f));
    EXPECT_NEAR(X(), 30.0f, 1e-4f);
}

TEST_F(TweenCore, LoopsEndOnTheRightValue) {
    // Each pass takes six updates: one for the delay step, four of movement and a closing one. A
    // following pass begins with its own delay step, so the turning value shows up three times in
    // a row.
    const std::vector<float> there = {0, 25, 50, 75, 100, 100};
    const std::vector<float> back = {100, 75, 50, 25, 0, 0};
    struct Case {
        LoopData loop;
        std::vector<std::vector<float>> passes;
    };
    // The count is the number of extra passes, so 0 plays once and 2 plays three times. With Yoyo
    // an even count ends on the target and an odd one back at the start.
    const Case cases[] = {
        {LoopData(0), {there}},
        {LoopData(2, Loop::Restart), {there, there, there}},
        {LoopData(1, Loop::Yoyo), {there, back}},
        {LoopData(2, Loop::Yoyo), {there, back, there}},
        {LoopData(3, Loop::Yoyo), {there, back, there, back}},
    };
    for (const Case& c : cases) {
        box->Rect().anchoredPosition = {0, 0};
        CTweenMove move("m", TargetType::Rect, box, {MoveData(Vector2{100, 0}, 1.0f, TweenType::To, Easing::Linear)},
                        c.loop);
        move.Start();
        std::vector<float> expected;
        for (const auto& p : c.passes) expected.insert(expected.end(), p.begin(), p.end());
        EXPECT_EQ(RunX(move, 0.25f), expected) << "count " << c.loop.m_loopCount << " type "
                                               << static_cast<int>(c.loop.m_loopType);
        EXPECT_FALSE(move.IsPlaying());
    }
}

TEST_F(TweenCore, EndlessLoopNeverEnds) {
    for (Loop type : {Loop::Restart, Loop::Yoyo}) {
        // A pass of 0.1 seconds takes four updates of 0.05 (delay step, two of movement, closing),
        // so 2000 updates cover about 500 passes.
        CTweenMove move("m", TargetType::Rect, box, {MoveData(Vector2{100, 0}, 0.1f, TweenType::To, Easing::Linear)},
                        LoopData(-1, type));
        move.Start();
        for (int i = 0; i < 2000; ++i) ASSERT_TRUE(move.UpdateTween(0.05f));
        EXPECT_TRUE(move.IsPlaying());
        // The count of -1 marks an endless loop and must not be counted down.
        EXPECT_EQ(move.Tween().Lerper()->LoopsLeft(), -1);
    }
}

TEST_F(TweenCore, TwoSegmentYoyoWalksBackThroughTheSegments) {
    // A -> B -> C, then C -> B -> A.
    CTweenMove move("m", TargetType::Rect, box,
                    {MoveData(Vector2{10, 0}, 0.5f, TweenType::To, Easing::Linear),
                     MoveData(Vector2{10, 10}, 0.5f, TweenType::To, Easing::Linear)},
                    LoopData(1, Loop::Yoyo));
    move.Start();
    std::vector<Vector2> seen;
    for (int i = 0; i < 100; ++i) {
        const bool playing = move.UpdateTween(0.25f);
        const Vector2 p = box->Rect().anchoredPosition;
        // Equal neighbours are stored once, which hides the delay and closing steps and leaves
        // just the path. The turning point (10, 10) therefore appears a single time.
        if (seen.empty() || !(seen.back() == p)) seen.push_back(p);
        if (!playing) break;
    }
    // Each segment lasts two steps of 0.25, so its midpoint is seen between its ends. The way back
    // visits the segments in reverse order with their ends swapped.
    const std::vector<Vector2> expected = {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {10, 5}, {10, 0}, {5, 0}, {0, 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(move.IsPlaying());
}

// The second segment starts from the end of the first: (5, 5) + (10, 0) = (15, 5), then + (0, 20)
// = (15, 25).
TEST_F(TweenCore, ByEndsAtStartPlusValueAndChainsSegments) {
    box->Rect().anchoredPosition = {5, 5};
    CTweenMove move("m", TargetType::Image, box,
                    {MoveData(Vector2{10, 0}, 0.25f, TweenType::By, Easing::Linear),
                     MoveData(Vector2{0, 20}, 0.25f, TweenType::By, Easing::Linear)});
    move.Start();
    RunX(move, 0.25f);
    EXPECT_EQ(box->Rect().anchoredPosition, (Vector2{15, 25}));
}

TEST_F(TweenCore, BackCurvesHoldInsteadOfOvershooting) {
    CTweenMove out(box, Vector2{100, 0}, 1.0f, Easing::OutBack, TargetType::Rect);
    out.Start();
    float maxX = 0;
    while (out.UpdateTween(0.01f)) maxX = std::max(maxX, X());
    // The OutBack curve itself rises above 1 before it settles, so an unclamped tween would pass
    // 100 here.
    EXPECT_LE(maxX, 100.0f);
    EXPECT_FLOAT_EQ(X(), 100.0f);

    box->Rect().anchoredPosition = {0, 0};
    CTweenMove in(box, Vector2{100, 0}, 1.0f, Easing::InBack, TargetType::Rect);
    in.Start();
    float minX = 0;
    // Counts the updates that show exactly the start value. With steps of 0.01 over one second,
    // the negative part of the curve lasts about 63 updates; the check for more than 50 leaves
    // slack.
    int heldAtStart = 0;
    while (in.UpdateTween(0.01f)) {
        minX = std::min(minX, X());
        if (X() == 0.0f) ++heldAtStart;
    }
    EXPECT_EQ(minX, 0.0f);
    EXPECT_GT(heldAtStart, 50);  // the curve is negative until about k = 0.63
}

TEST_F(TweenCore, RotationStartsTheShortWay) {
    box->Rect().localRotation = 270;
    CTweenRotation to(TargetType::Rect, box, RotationData(0.0f, 1.0f, Easing::Linear));
    to.Start();
    const auto& seg = to.Tween().Lerper()->Nodes()[0];
    // Going from 270 to 0 directly would turn 270 degrees. The start is rewritten as the equal
    // angle -90, so the turn is only 90.
    EXPECT_EQ(seg.Start()[0], -90.0f);
    EXPECT_EQ(seg.End()[0], 0.0f);
    // The first update ends the delay and the second moves. Halfway from -90 to 0 is -45, which
    // the world rotation reports as 315.
    to.UpdateTween(0.5f);
    to.UpdateTween(0.5f);  // p = 0.5: -45 degrees
    EXPECT_NEAR(box->Rect().WorldRotation(), 315.0f, 1e-3f);

    box->Rect().localRotation = 270;
    CTweenRotation by("r", TargetType::Rect, box,
                      RotationData(90.0f, TweenData(TweenType::By, Easing::Linear, TimeData(1.0f))));
    by.Start();
    const auto& bySeg = by.Tween().Lerper()->Nodes()[0];
    EXPECT_EQ(bySeg.Start()[0], -90.0f);
    EXPECT_EQ(bySeg.End()[0], 360.0f);

    // Reads are whole degrees of the world rotation.
    SceneObject* child = world.CreateObject("child", box);
    box->Rect().localRotation = 100.4f;
    child->Rect().localRotation = 10.2f;
    CTweenRotation read(TargetType::Rect, child, RotationData(0.0f, 1.0f, Easing::Linear));
    // The angles are added before rounding: 100.4 + 10.2 = 110.6, so 111. Rounding each one first
    // would give 110. The value can be read before Start.
    EXPECT_EQ(read.Tween().GetValues()[0], 111.0f);
}

TEST_F(TweenCore, FadeFlipOnStartPicksTheOppositeEnd) {
    image->color.a = 0.5f;
    // The last argument asks for the flip: a fade towards 1 starts from 0, whatever the current
    // alpha is. Start writes that value at once, before any update.
    CTweenFade in(box, 1.0f, 1.0f, TargetType::Image, true);
    in.Start();
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_EQ(in.Tween().Lerper()->Nodes()[0].Start()[0], 0.0f);

    image->color.a = 0.5f;
    // The target need not be 0 for a fade-out: 0.3 still makes the fade start from 1.
    CTweenFade out(box, 0.3f, 1.0f, TargetType::Image, true);
    out.Start();
    EXPECT_EQ(image->color.a, 1.0f);

    image->color.a = 0.5f;
    // Without the flag the fade starts from the current alpha, so Start leaves 0.5 in place.
    CTweenFade plain(box, 1.0f, 1.0f, TargetType::Image);
    plain.Start();
    EXPECT_EQ(image->color.a, 0.5f);
}

TEST_F(TweenCore, AlphaGroupIsInteractiveOnlyWhenOpaque) {
    ASSERT_EQ(box->GetComponent<Platform::UiAlphaGroup>(), nullptr);
    // Constructing the tween is enough to add the missing group. The target 0.999 is just short of
    // opaque, to show that almost 1 does not count.
    CTweenFade fade(box, 0.999f, 0.25f, 0.0f, Easing::Linear, TargetType::AlphaGroup);
    auto* group = box->GetComponent<Platform::UiAlphaGroup>();
    ASSERT_NE(group, nullptr);  // added by the adapter
    fade.Start();
    while (fade.UpdateTween(0.25f)) {
    }
    EXPECT_FLOAT_EQ(group->alpha, 0.999f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksPointer);

    // The second tween finds the group added by the first and reuses it, so the box ends with two
    // components, its image and one group.
    CTweenFade full(box, 1.0f, 0.25f, 0.0f, Easing::Linear, TargetType::AlphaGroup);
    full.Start();
    while (full.UpdateTween(0.25f)) {
    }
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksPointer);
    EXPECT_EQ(box->Components().size(), 2u);  // still one group
}

TEST_F(TweenCore, ColourOnImageAndText) {
    auto* label = world.CreateObject("label")->AddComponent<Platform::UiText>();
    label->color = {1, 1, 1, 1};
    image->color = {1, 1, 1, 1};
    CTweenColor onImage(box, Color{1, 0, 0, 0.5f}, 1.0f, 0.0f, Easing::Linear, TargetType::Image);
    CTweenColor onText(label->Object(), Color{0, 0, 1, 1}, 1.0f, 0.0f, Easing::Linear, TargetType::Text);
    onImage.Start();
    onText.Start();
    // Three updates are a delay step and two quarters, so both tweens stand halfway. Red and alpha
    // on the image go 1 to 1 and 1 to 0.5, giving 1 and 0.75; alpha is animated like the other
    // channels.
    for (int i = 0; i < 3; ++i) {
        onImage.UpdateTween(0.25f);
        onText.UpdateTween(0.25f);
    }
    EXPECT_EQ(image->color, (Color{1, 0.5f, 0.5f, 0.75f}));
    EXPECT_EQ(label->color, (Color{0.5f, 0.5f, 1, 1}));
}

TEST_F(TweenCore, NumberShowsWholeNumbersEndingOnTheTarget) {
    auto* label = box->AddComponent<Platform::UiText>();
    label->text = "keep";
    CTweenNumber number(box, NumberData(0, 1000, Easing::OutQuad, TimeData(1.0f)));
    number.Start();
    EXPECT_EQ(label->text, "keep");  // not read, not written before the first update
    // Steps of 0.07 do not divide one second evenly: the fifteenth reaches 1.05. The last value
    // must still be exactly 1000.
    while (number.UpdateTween(0.07f)) {
        // A decimal point, a sign or an exponent in any intermediate text would fail here.
        ASSERT_EQ(label->text.find_first_not_of("0123456789"), std::string::npos) << label->text;
    }
    EXPECT_EQ(label->text, "1000");

    struct Case {
        float v;
        const char* text;
    };
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. A small negative number loses
    // its sign instead of printing -0, and large values use neither an exponent nor separators.
    for (const Case& c : {Case{2.5f, "3"}, Case{-2.5f, "-3"}, Case{0.4f, "0"}, Case{-0.4f, "0"},
                          Case{1234567.0f, "1234567"}, Case{99.49f, "99"}}) {
        std::string out;
        TargetText::FormatNumber(c.v, out);
        EXPECT_EQ(out, c.text) << c.v;
    }
}

TEST_F(TweenCore, CompletionCallbackRunsOnEveryUpdateThatFindsTheTweenDone) {
    int calls = 0;
    CTweenFade fade(box, 0.0f, 0.5f, 0.0f, Easing::Linear, TargetType::Image);
    fade.Start().SetCompleteCallback([&] { ++calls; });
    while (fade.UpdateTween(0.25f)) EXPECT_EQ(calls, 0);
    EXPECT_EQ(calls, 1);
    // An update on a finished tween returns false and runs the callback again, so a caller that
    // wants a single call has to stop updating after the first false.
    EXPECT_FALSE(fade.UpdateTween(0.25f));
    EXPECT_EQ(calls, 2);

    // Stop and FastForward call nothing; the next update does.
    calls = 0;
    image->color.a = 1;
    // The callback stays set across Start, which is why it is not given again for this play or the
    // next one.
    fade.Start();
    fade.UpdateTween(0.25f);
    fade.Stop();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(image->color.a, 1.0f);  // stays where it was
    // A stopped tween counts as done for the next update, although it did not reach its target.
    EXPECT_FALSE(fade.UpdateTween(0.25f));
    EXPECT_EQ(calls, 1);

    calls = 0;
    image->color.a = 1;
    fade.Start();
    // The end value is written inside FastForward itself, while the callback waits for the next
    // update.
    fade.FastForward();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_FALSE(fade.IsPlaying());
    fade.UpdateTween(0.25f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenCore, CallbackHoldsSeveralCallablesInOrderAndMayDropItsTween) {
    std::string order;
    // Callables run in the order they were added. A copy takes those present at that moment and
    // then grows on its own.
    OnCompleteCallback cb([&] { order += "a"; });
    cb += [&] { order += "b"; };
    OnCompleteCallback copy = cb;
    copy += [&] { order += "c"; };
    cb();
    EXPECT_EQ(order, "ab");  // the copy's addition is its own
    order.clear();
    copy();
    EXPECT_EQ(order, "abc");

    auto owned = std::make_unique<CTweenMove>(box, Vector2{1, 0}, 0.1f, Easing::Linear, TargetType::Rect);
    // The callback destroys the tween while its own UpdateTween is still running, so UpdateTween
    // must not touch the object after making the call.
    owned->Start().SetCompleteCallback([&] { owned.reset(); });
    // The pointer is tested before each update, because the callback empties it in the middle of
    // the loop.
    for (int i = 0; i < 10 && owned; ++i) owned->UpdateTween(0.1f);
    EXPECT_EQ(owned, nullptr);
}

TEST_F(TweenCore, FastForwardAfterOddYoyoReversalsEndsWhereTheLastSegmentStarted) {
    box->Rect().anchoredPosition = {0, 0};
    CTweenMove move("m", TargetType::Rect, box, {MoveData(Vector2{100, 0}, 0.25f, TweenType::To, Easing::Linear)},
                    LoopData(3, Loop::Yoyo));
    move.Start();
    // With one step per segment, three updates finish the first pass and the fourth is the delay
    // step of the way back. X is still 100 at this point, so the 0 below comes from FastForward.
    // It is also where the full four passes would end.
    for (int i = 0; i < 4; ++i) move.UpdateTween(0.25f);  // into the way back
    move.FastForward();
    EXPECT_EQ(X(), 0.0f);
    EXPECT_FALSE(move.IsPlaying());
}

TEST_F(TweenCore, PlayWhilePlayingRestartsFromTheCurrentValue) {
    CTweenMove move(box, Vector2{100, 0}, 1.0f, Easing::Linear, TargetType::Rect);
    move.Start();
    // The first update is spent on the delay step and the second covers half the way.
    move.UpdateTween(0.5f);
    move.UpdateTween(0.5f);
    ASSERT_EQ(X(), 50.0f);
    // The new play runs from 50 to 100 over the full second again. Its first update shows 50, and
    // the next one 50 + 50 * 0.25 = 62.5.
    move.Play();
    EXPECT_EQ(move.Tween().Lerper()->Nodes()[0].Start()[0], 50.0f);
    move.UpdateTween(0.25f);
    EXPECT_EQ(X(), 50.0f);
    move.UpdateTween(0.25f);
    EXPECT_EQ(X(), 62.5f);
}

TEST_F(TweenCore, PausedTweenReportsPlayingAndDoesNotMove) {
    CTweenMove move("m", TargetType::Rect, box, {MoveData(Vector2{100, 0}, 1.0f, TweenType::To, Easing::Linear, 0.5f)});
    move.Start();
    move.Pause();
    // These updates add up to 2.5 seconds, far more than the delay and the duration together. None
    // of it may count: after Resume the delay still needs its whole 0.5 seconds.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(move.UpdateTween(0.25f));
    EXPECT_TRUE(move.Tween().Lerper()->Nodes()[0].IsDelaying());  // also during the delay
    move.Resume();
    move.UpdateTween(0.25f);
    move.UpdateTween(0.25f);  // elapsed 0.5 is still inside the delay
    move.UpdateTween(0.25f);  // the delay ends
    EXPECT_EQ(X(), 0.0f);
    move.UpdateTween(0.25f);
    EXPECT_EQ(X(), 25.0f);
    // The second pause comes in the middle of the movement, where the value has to hold at 25.
    move.Pause();
    move.UpdateTween(0.25f);
    EXPECT_EQ(X(), 25.0f);
}

TEST_F(TweenCore, ZeroDurationNeverDividesByZero) {
    CTweenMove move(box, Vector2{100, 0}, 0.0f, Easing::OutBounce, TargetType::Rect);
    move.Start();
    EXPECT_TRUE(move.UpdateTween(0.1f));  // ends the delay
    // No time has passed and the duration is zero, so a plain division would be 0 / 0. Progress
    // must count as complete here.
    EXPECT_TRUE(move.UpdateTween(0.0f));  // a zero step shows the end, not NaN
    EXPECT_EQ(X(), 100.0f);
    EXPECT_FALSE(move.UpdateTween(0.1f));
    EXPECT_EQ(X(), 100.0f);
}

TEST_F(TweenCore, DurationDrawnFromARangeStaysInsideIt) {
    CTweenMove move(box, Vector2{100, 0}, RangeData(0.5f, 1.0f), Easing::Linear, TargetType::Rect);
    move.Start();
    int updates = 0;
    while (move.UpdateTween(0.01f)) ++updates;
    // Half a second takes 50 steps of 0.01 and a full second takes 100. The delay step adds one,
    // and the upper bound leaves room for rounding in the summed time.
    EXPECT_GE(updates, 50);
    EXPECT_LE(updates, 103);
    EXPECT_EQ(X(), 100.0f);
}

TEST_F(TweenCore, UnsupportedTargetIsLoggedAndHarmless) {
    std::vector<std::string> errors;
    // The sink is shared by the whole program and this one captures a local vector, so the
    // previous sink has to be put back before the test returns.
    auto previous = Platform::Log::SetSink([&](Platform::LogLevel level, std::string_view line) {
        if (level == Platform::LogLevel::Error) errors.emplace_back(line);
    });
    // A number needs text to show it, and the target here is an image. The tween still runs its
    // time and ends, so the loop below terminates.
    CTweenNumber number("n", TargetType::Image, box, NumberData(0, 10, Easing::Linear, TimeData(0.1f)));
    number.Start();
    while (number.UpdateTween(0.1f)) {
    }
    // With an empty segment list there is nothing to play: Start logs an error and leaves the
    // tween not playing.
    CTweenMove empty("e", TargetType::Rect, box, std::vector<MoveData>{});
    empty.Start();
    EXPECT_FALSE(empty.IsPlaying());
    // Restored before the ASSERT below, which would leave the test early on failure.
    Platform::Log::SetSink(previous);
    // One error for each tween: the repeated updates of the number tween must not log again.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("cannot animate number"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("no segment"), std::string::npos) << errors[1];
}

TEST_F(TweenCore, IdDefaultsToTheObjectName) {
    // Without an id the tween takes the name of its object; the longer constructor puts an
    // explicit id first.
    CTweenScale scale(box, Vector2{2, 2}, 0.5f, 0.0f, Easing::Linear, TargetType::Image);
    EXPECT_EQ(scale.TweenId(), "box");
    CTweenScale named("pop", box, Vector2{2, 2}, 0.5f, 0.0f, Easing::Linear, TargetType::Image);
    EXPECT_EQ(named.TweenId(), "pop");
    named.Start();
    while (named.UpdateTween(0.25f)) {
    }
    // The Image target scales the element's rect.
    EXPECT_EQ(box->Rect().localScale, (Vector2{2, 2}));
}

}  // namespace

namespace {

TEST_F(TweenCore, ARetargetedTweenDrivesOnlyItsNewElement) {
    SceneObject* other = world.CreateObject("other");
    other->AddComponent<UiImage>();
    CTween<TweenMoveData> tween(TargetType::Rect, box, "pooled");
    tween.ReserveSegments(1);
    // This play carries its own start value, so it does not depend on where the box is. The
    // default loop data plays it once.
    tween.Play(TweenLerpData(Platform::Vector2{0, 0}, Platform::Vector2{100, 0}, 0.1f, 0.0f), LoopData());
    tween.UpdateTween(0.05f);  // the delay step
    tween.UpdateTween(0.05f);
    // Taken in mid-play, at about 50, so that a later change in either direction would show.
    const float boxX = X();
    EXPECT_GT(boxX, 0.0f);
    tween.Retarget(TargetType::Rect, other);  // stops the play on the box
    EXPECT_FALSE(tween.IsPlaying());
    // Both ends have x = 0. If the tween still drove the box, its x would drop to 0 and the check
    // below would fail.
    tween.Play(TweenLerpData(Platform::Vector2{0, 0}, Platform::Vector2{0, 50}, 0.1f, 0.0f), LoopData());
    // The cap of 10 updates keeps a tween that does not end from hanging the test; this play needs
    // about four.
    for (int i = 0; i < 10 && tween.UpdateTween(0.05f); ++i) {}
    EXPECT_EQ(X(), boxX);  // the box stays where the first play left it
    EXPECT_EQ(other->Rect().anchoredPosition, (Platform::Vector2{0, 50}));
}

}  // namespace
