// Tween components on scene objects, the sprite flipbook, and the lerp, typewriter and
// animation helpers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/tween/Animations.h"
#include "framework/tween/TweenChainer.h"
#include "framework/tween/TweenComponents.h"
#include "platform/Graphics.h"
#include "platform/World.h"

using namespace Quillon;
using namespace Quillon::Tween;
using Platform::SceneObject;
using Platform::SpritePtr;
using Platform::UiImage;

namespace {

// Sets only what these tests look at: the name tells which picture is showing, and the size feeds
// the aspect-ratio checks.
SpritePtr MakeSprite(const std::string& name, int w, int h) {
    auto s = std::make_shared<Platform::Sprite>();
    s->name = name;
    s->width = w;
    s->height = h;
    return s;
}

// The holder is created by the world in its member initialiser, so world has to stay declared
// before it.
class Components : public ::testing::Test {
protected:
    Platform::World world;
    SceneObject* holder = world.CreateObject("holder");
};

TEST_F(Components, OtherTargetIsMovedAndTheIdStaysTheComponents) {
    SceneObject* other = world.CreateObject("other");
    auto* move = holder->AddComponent<TweenMove>();
    // The braces set the id and the object to animate; the component itself stays on holder.
    move->m_tweenData = {"tw_show", other};
    move->m_type = TargetType::Rect;
    move->m_moveData = {MoveData(Vector2{0, 50}, 0.25f, TweenType::To, Easing::Linear)};
    move->Setup();
    EXPECT_EQ(move->TweenId(), "tw_show");
    move->Play();
    // UpdateTween returns true while there is more to do, so the empty loop runs the tween to its
    // end. The test checks where it finishes, not how many steps it takes.
    while (move->UpdateTween(0.25f)) {
    }
    EXPECT_EQ(other->Rect().anchoredPosition, (Vector2{0, 50}));
    EXPECT_EQ(holder->Rect().anchoredPosition, (Vector2{0, 0}));
}

// There is no tween before Setup, so each call has to cope with that and report that nothing is
// playing.
TEST_F(Components, OperationsBeforeSetupDoNothing) {
    auto* fade = holder->AddComponent<TweenFade>();
    fade->Play();
    fade->FastForward();
    EXPECT_FALSE(fade->IsPlaying());
    EXPECT_FALSE(fade->UpdateTween(0.1f));
}

TEST_F(Components, ASecondSetupReplacesTheTweenAndTheChainerFollows) {
    holder->AddComponent<UiImage>();
    auto* scale = holder->AddComponent<TweenScale>();
    scale->m_tweenData.m_id = "pop";
    scale->m_scaleData = {ScaleData(Vector2{2, 2}, 0.25f, Easing::Linear)};
    CTweenChainer chainer;
    // Added while the data still asks for a scale of 2; the change to 3 and the new Setup come
    // afterwards.
    chainer.Add(scale);
    scale->m_scaleData = {ScaleData(Vector2{3, 3}, 0.25f, Easing::Linear)};
    scale->Setup();
    ASSERT_NE(scale->Tween(), nullptr);
    EXPECT_EQ(scale->Tween()->Data()[0].m_scale, (Vector2{3, 3}));
    // The id was set as "pop", so the lookup must ignore case.
    ASSERT_TRUE(chainer.PlayExistingTween("POP"));
    while (chainer.Update(0.25f)) {
    }
    // Ending at 3 rather than 2 shows that the chainer plays the component's present tween and did
    // not hold on to the one it had when the component was added.
    EXPECT_EQ(holder->Rect().localScale, (Vector2{3, 3}));
}

TEST_F(Components, EveryKindAnimatesItsTarget) {
    auto* image = holder->AddComponent<UiImage>();
    SceneObject* labelObj = world.CreateObject("label");
    auto* label = labelObj->AddComponent<Platform::UiText>();
    // Shared by the rotation, colour and fade, and the number gets the same 0.25 seconds, so steps
    // of 0.125 also pass through a halfway state.
    const TweenData quick(Easing::Linear, TimeData(0.25f));

    auto* rotation = holder->AddComponent<TweenRotation>();
    rotation->m_type = TargetType::Image;
    rotation->m_rotationData = {RotationData(45.0f, quick)};
    auto* color = holder->AddComponent<TweenColor>();
    color->m_colorData = {ColorData(Color{0, 1, 0, 1}, quick)};
    auto* fade = holder->AddComponent<TweenFade>();
    fade->m_fadeData = {FadeData(0.25f, quick)};
    auto* number = labelObj->AddComponent<TweenNumber>();
    number->m_numData = NumberData(10, 20, Easing::Linear, TimeData(0.25f));

    CTweenChainer chainer;
    chainer.Add(holder, false).Add(labelObj, false);
    chainer.PlayExistingAll();
    while (chainer.Update(0.125f)) {
    }
    EXPECT_EQ(holder->Rect().WorldRotation(), 45.0f);
    // The fade runs after the colour in the same group and keeps only its own channel.
    EXPECT_EQ(image->color, (Color{0, 1, 0, 0.25f}));
    // The number tween writes its value into the label as text, and the end value 20 appears
    // without decimals.
    EXPECT_EQ(label->text, "20");
}

TEST_F(Components, CloneRemapsTheOtherTargetInsideTheCopy) {
    SceneObject* child = world.CreateObject("child", holder);
    auto* move = holder->AddComponent<TweenMove>();
    // The target is a child of the object being cloned. A plain copy of the pointer would make the
    // clone move the original's child.
    move->m_tweenData = {"m", child};
    move->m_type = TargetType::Rect;
    move->m_moveData = {MoveData(Vector2{7, 0}, 0.25f, TweenType::To, Easing::Linear)};
    // Gives the original a tween, so the null check on the copy shows that it was not carried
    // over.
    move->Setup();
    SceneObject* copy = world.Instantiate(*holder, nullptr);
    auto* copied = copy->GetComponent<TweenMove>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->m_tweenData.m_otherTarget, copy->Child(0));
    EXPECT_EQ(copied->Tween(), nullptr);  // a copy builds its own tween
    copied->Setup();
    copied->Play();
    while (copied->UpdateTween(0.25f)) {
    }
    EXPECT_EQ(copy->Child(0)->Rect().anchoredPosition.x, 7.0f);
    // The original child has not moved: only the copy's tween was played.
    EXPECT_EQ(child->Rect().anchoredPosition.x, 0.0f);
}

TEST_F(Components, SpriteAnimationShowsEachClipForItsOwnDurationAtItsPosition) {
    auto* image = holder->AddComponent<UiImage>();
    auto* anim = holder->AddComponent<TweenSpriteAnim>();
    anim->m_tweenData.m_id = "anim";
    // Each clip has a sprite, a duration and a size to fit. For c the size is 50: 200x100 is
    // scaled by 50/200 = 0.25 to 50x25.
    anim->m_clips = {{MakeSprite("a", 10, 10), 0.125f, 0.0f},
                     {MakeSprite("b", 10, 10), 0.25f, 0.0f},
                     {MakeSprite("c", 200, 100), 0.375f, 50.0f}};
    // Two positions for three clips, on purpose: the third clip has to manage without one.
    anim->m_clipPositions = {{1, 1}, {2, 2}};
    anim->m_loopData = LoopData(-1, Loop::Restart);
    anim->Setup();
    anim->Play();

    // Runs of consecutive updates showing the same picture.
    std::vector<std::pair<std::string, int>> runs;
    // One round takes 3 + 4 + 5 = 12 updates, so 40 updates cover three full rounds and part of a
    // fourth. The loop count of -1 keeps UpdateTween true throughout.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(anim->UpdateTween(0.125f));
        const std::string name = image->sprite ? image->sprite->name : "";
        if (runs.empty() || runs.back().first != name) runs.push_back({name, 0});
        ++runs.back().second;
        // c has no position of its own and keeps b's; its picture is fitted, aspect kept.
        EXPECT_EQ(holder->Rect().anchoredPosition, (name == "a" ? Vector2{1, 1} : Vector2{2, 2})) << name;
        if (name == "c") {
            EXPECT_EQ(holder->Rect().Size(), (Vector2{50, 25}));
        }
    }
    ASSERT_GE(runs.size(), 6u);
    // The first run has no previous clip to add its closing step, and the last may be cut off by
    // the end of the loop, so both are left out. Run 0 is a, hence i % 3 picks the clip.
    for (size_t i = 1; i + 1 < runs.size(); ++i) {
        const char* order[] = {"a", "b", "c"};
        EXPECT_EQ(runs[i].first, order[i % 3]);
        // One update per eighth of a second, plus the step that ends the clip's delay and
        // the step that ends the previous clip (which already shows this one).
        const int expected[] = {3, 4, 5};
        // The durations are 1, 2 and 3 updates of 0.125 seconds; with the two extra steps that
        // makes 3, 4 and 5.
        EXPECT_EQ(runs[i].second, expected[i % 3]) << "run " << i;
    }
    // Must stop even an endless loop, and leaves the last clip showing.
    anim->FastForward();
    EXPECT_EQ(image->sprite->name, "c");
    EXPECT_FALSE(anim->IsPlaying());
}

TEST(Lerp, MovesLinearlyThenReportsArrivalOnce) {
    Generic::CLerp lerp({0, 0}, {10, 20}, 1.0f);
    Vector2 cur{};
    EXPECT_TRUE(lerp.IsLerping(0.25f, cur));
    // A quarter of the way from (0, 0) to (10, 20).
    EXPECT_EQ(cur, (Vector2{2.5f, 5}));
    EXPECT_TRUE(lerp.IsLerping(0.75f, cur));
    EXPECT_EQ(cur, (Vector2{10, 20}));
    EXPECT_TRUE(lerp.IsLerping(0.25f, cur));  // runs out: end, once more true
    EXPECT_EQ(cur, (Vector2{10, 20}));
    EXPECT_FALSE(lerp.IsLerping(0.25f, cur));
    // Once the call returns false the output is reset to zero, so a caller must not apply it as a
    // position.
    EXPECT_EQ(cur, (Vector2{0, 0}));

    // With no duration the first call already gives the end point and the second returns false.
    Generic::CLerp instant({1, 1}, {5, 5}, 0.0f);
    EXPECT_TRUE(instant.IsLerping(0.016f, cur));
    EXPECT_EQ(cur, (Vector2{5, 5}));
    EXPECT_FALSE(instant.IsLerping(0.016f, cur));
    // Starts the same lerp again after it has run out.
    instant.Replay();
    EXPECT_TRUE(instant.IsLerping(0.016f, cur));
}

TEST(TypeWriter, TypesOneCharacterEachTimeTheIntervalIsExceeded) {
    Generic::CTypeWriter writer(0.05f);
    writer.AddText("Hi");
    // Starts with other text to show that Write replaces the string and does not append to it.
    std::string txt = "x";
    EXPECT_TRUE(writer.IsTyping());
    EXPECT_TRUE(writer.Write(0.03f, txt));  // takes up the text, adds nothing
    EXPECT_EQ(txt, "");
    EXPECT_TRUE(writer.Write(0.03f, txt));
    EXPECT_EQ(txt, "");
    EXPECT_TRUE(writer.Write(0.03f, txt));  // 0.06 > 0.05
    EXPECT_EQ(txt, "H");
    EXPECT_TRUE(writer.Write(1.0f, txt));  // a long step still adds one letter
    EXPECT_EQ(txt, "Hi");
    // Typing ends with the last letter itself; no further Write is needed to find out.
    EXPECT_FALSE(writer.IsTyping());
    EXPECT_FALSE(writer.Write(0.03f, txt));
    // Only the caller's string is emptied here. The writer keeps "Hi", which returns in front of
    // the next text.
    EXPECT_EQ(txt, "");

    // A new text is appended to what was typed; multi-byte letters come out whole.
    writer.AddText("\xC3\xA9!");  // "é!"
    // The first call only takes up the new text; the second types the two-byte letter as a whole.
    writer.Write(0.1f, txt);
    writer.Write(0.1f, txt);
    EXPECT_EQ(txt, "Hi\xC3\xA9");
    writer.Write(0.1f, txt);
    EXPECT_EQ(txt, "Hi\xC3\xA9!");
    // A sequence cut short is one broken letter: the newline after it is a letter of its own.
    writer.AddText("\xD9\n");
    // D9 announces a two-byte letter, but the newline is no continuation byte. After the call that
    // takes up the text, only the D9 is typed.
    writer.Write(0.1f, txt);
    writer.Write(0.1f, txt);
    EXPECT_EQ(txt, "Hi\xC3\xA9!\xD9");
    // Discards both the typed text and the newline still waiting, so the "a" below comes out
    // alone.
    writer.Clear();
    EXPECT_FALSE(writer.IsTyping());
    writer.AddText("a");
    writer.Write(0.1f, txt);
    writer.Write(0.1f, txt);
    EXPECT_EQ(txt, "a");
}

TEST_F(Components, AnimationsStepWrapAndFit) {
    auto* image = holder->AddComponent<UiImage>();
    const SpritePtr one = MakeSprite("one", 10, 10);
    const SpritePtr big = MakeSprite("big", 400, 200);
    Generic::CAnimations anims({{"idle", {one}, 0.0f}, {"walk", {one, big}, 100.0f}}, image, 0.1f);
    anims.Play(0.2f);  // no current animation
    EXPECT_EQ(image->sprite, nullptr);

    anims.SetAnim("idle");
    // A single picture wraps round to itself, so the sprite must stay the same however often the
    // timer fires.
    for (int i = 0; i < 5; ++i) {
        anims.Play(0.07f);
        EXPECT_EQ(image->sprite, one);
    }
    anims.SetDuration(0.1f);  // a fresh timer: SetAnim alone keeps the running one
    anims.SetAnim("walk");
    std::vector<std::string> shown;
    // With steps of 0.06 against an interval of 0.1, the timer fires at 0.12, on each second call,
    // and starts again from zero. If the extra 0.02 were carried over, the seventh call would
    // already show "one".
    for (int i = 0; i < 8; ++i) {
        anims.Play(0.06f);
        shown.push_back(image->sprite->name);
    }
    const std::vector<std::string> expected = {"one", "big", "big", "one", "one", "big", "big", "one"};
    EXPECT_EQ(shown, expected);
    anims.SetAnim("walk");
    // Twice the interval in one call still moves on by a single picture; two would wrap back to
    // "one".
    anims.Play(0.2f);
    EXPECT_EQ(image->sprite, big);
    // The size for "walk" is 100, so 400x200 is scaled by 100/400 = 0.25 to 100x50.
    EXPECT_EQ(holder->Rect().Size(), (Vector2{100, 50}));

    // An unknown name clears the current animation and does not leave "walk" selected.
    anims.SetAnim("missing");
    EXPECT_EQ(anims.CurrentAnim(), nullptr);
}

}  // namespace
