// The intro plays "tw_intro" with its emitters and removes itself on the update after
// the animation ended; the lobby's entrance plays "tw_show" once.
#include <gtest/gtest.h>

#include "framework/core/SceneStarter.h"
#include "game/blocks/effects/BlocksParticleController.h"
#include "game/shell/BlocksIntro.h"
#include "game/shell/StubTween.h"
#include "platform/Graphics.h"
#include "platform/World.h"

using namespace Fernwick::Blocks;
using Platform::SceneObject;
using ShellTest::AddStubTween;
using ShellTest::StubTween;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Builds the intro's scene by hand: a group with nested tweens, two emitters and a starter that
// runs the intro as its controller. Nothing starts before the first frame, so a test can still
// change tweens after SetUp.
struct IntroWorld : ::testing::Test {
    void SetUp() override {
        canvas = world.CreateObject("canvas");
        canvas->AddComponent<Platform::UiCanvas>();
        canvas->AddComponent<Platform::UiScaler>();
        SceneObject* main = world.CreateObject("IntroGroup", canvas);
        SceneObject* top = world.CreateObject("Top", main);
        SceneObject* logo = world.CreateObject("Logo", main);
        SceneObject* lady = world.CreateObject("Lady", main);
        SceneObject* logoText = world.CreateObject("LogoText", logo);

        slowest = AddStubTween(*logoText, "tw_intro", 0.99f);  // a descendant's tween counts
        // The shorter tweens are over well before the slowest one, so an intro still running after
        // 59 updates shows that it waits for the last tween.
        AddStubTween(*top, "tw_intro", 0.5f);
        AddStubTween(*lady, "TW_INTRO", 0.75f);
        other = AddStubTween(*main, "tw_show", 0.2f);

        intro = world.CreateObject("Intro", canvas)->AddComponent<BlocksIntro>();
        // The intro's references are filled in before any frame runs, because it needs them when
        // the starter starts it.
        intro->m_mainGroup = main;
        intro->m_top = top;
        intro->m_logo = logo;
        intro->m_lady = lady;
        intro->m_ladyParticle = Emitter("LadyParticle", ParticleType::Twinkle);
        intro->m_dustOpeningParticle = Emitter("DustParticle", ParticleType::Dust);

        world.CreateObject("Starter", canvas)->AddComponent<Quillon::Core::SceneStarter>()->m_sceneControllerObjs = {
            intro->Object()};
        world.CreatePass(canvas);
    }
    BlocksParticleController* Emitter(const char* name, ParticleType type) {
        SceneObject* obj = world.CreateObject(name, canvas);
        // The emitter gets a child with an image as the template for its particles.
        SceneObject* particle = world.CreateObject("particle", obj);
        particle->AddComponent<Platform::UiImage>();
        auto* e = obj->AddComponent<BlocksParticleController>();
        e->m_type = type;
        e->m_template = particle;
        e->m_total = 4;
        e->m_isLoop = true;
        return e;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }

    Platform::World world;
    // Plain pointers to objects the world owns; nothing here deletes them.
    SceneObject* canvas = nullptr;
    BlocksIntro* intro = nullptr;
    StubTween* slowest = nullptr;
    StubTween* other = nullptr;
};

}  // namespace

TEST_F(IntroWorld, RemovesItselfInTheUpdateInWhichTwIntroEnds) {
    // Kept in a local so the group can be checked after the intro has cleaned up.
    SceneObject* main = intro->m_mainGroup;
    Frames(1);  // the scene starts: tweens and emitters run
    ASSERT_NE(intro->Chainer(), nullptr);
    EXPECT_TRUE(slowest->playing);
    EXPECT_FALSE(other->playing) << "only tw_intro is played";
    ASSERT_NE(intro->m_ladyParticle, nullptr);
    EXPECT_TRUE(intro->m_ladyParticle->IsAnimated());

    // The slowest tween needs 60 updates; the frame of the start gave it the first.
    Frames(58);
    // 59 updates make about 0.983 s, just short of 0.99 s; the 60th makes 1.0 s and ends the
    // tween.
    EXPECT_TRUE(slowest->playing);
    EXPECT_FALSE(intro->IsDone());
    EXPECT_TRUE(main->ActiveSelf());
    EXPECT_NE(world.Find("DustParticle"), nullptr);

    Frames(1);  // the animation ends and the intro cleans up in the same update
    EXPECT_FALSE(slowest->playing);
    EXPECT_TRUE(intro->IsDone());
    EXPECT_FALSE(main->ActiveSelf());
    // The intro clears its own references in the same update, while the emitters' objects are
    // looked up one frame later, so the test does not depend on destruction being immediate.
    EXPECT_EQ(intro->m_ladyParticle, nullptr);
    EXPECT_EQ(intro->m_dustOpeningParticle, nullptr);
    Frames(1);
    EXPECT_EQ(world.Find("DustParticle"), nullptr) << "the emitters' objects are gone";
    EXPECT_EQ(world.Find("LadyParticle"), nullptr);
    EXPECT_NE(world.Find("IntroGroup"), nullptr) << "the group is hidden, not destroyed";
}

TEST_F(IntroWorld, WithoutTwIntroItStaysUntilIntroDone) {
    // All three matching tweens are renamed before the first frame, so the intro finds nothing to
    // play when it starts.
    slowest->id = "other";
    for (SceneObject* o : {intro->m_top, intro->m_lady})
        o->GetComponent<StubTween>()->id = "other";
    // Four seconds, about four times the length of the slowest tween: the intro must not take a
    // missing animation for a finished one.
    Frames(240);
    EXPECT_FALSE(intro->IsDone());
    EXPECT_TRUE(intro->m_mainGroup->ActiveSelf());
    // The frame after this call leaves room for the clean-up to happen in the intro's next update.
    intro->IntroDone();
    Frames(1);
    EXPECT_TRUE(intro->IsDone());
    EXPECT_FALSE(intro->m_mainGroup->ActiveSelf());
}

TEST(LobbyAnimation, PlaysTwShowOnceOverEveryObjectAndItsDescendants) {
    Platform::World world;
    SceneObject* a = world.CreateObject("Buttons");
    SceneObject* b = world.CreateObject("Title");
    // Two levels below the listed object, so a search of direct children alone would miss it.
    SceneObject* deep = world.CreateObject("Deep", world.CreateObject("Row", a));
    StubTween* t1 = AddStubTween(*deep, "tw_show", 0.49f);  // 30 updates
    StubTween* t2 = AddStubTween(*b, "tw_show", 0.25f);
    // Shares its object with a tween that is played, so only the id can tell them apart.
    StubTween* idle = AddStubTween(*b, "tw_hide", 0.25f);

    auto* anim = world.CreateObject("Animator")->AddComponent<BlocksLobbyAnimationController>();
    anim->m_objects = {a, b};
    anim->InitLobbyAnimationController();
    EXPECT_TRUE(t1->playing && t2->playing);
    EXPECT_FALSE(idle->playing);
    // No scene runs here; the test makes every update itself. After 29 the tween is at about 0.483
    // s of 0.49 s, and the next one ends it.
    for (int i = 0; i < 29; ++i) anim->UpdateLobbyAnimationController(kFrame);
    EXPECT_TRUE(t1->playing);
    anim->UpdateLobbyAnimationController(kFrame);
    EXPECT_FALSE(t1->playing);
    EXPECT_FALSE(anim->Tweener()->IsPlaying());
    // The sum covers both tweens, one play each.
    EXPECT_EQ(t1->plays + t2->plays, 2) << "played once";
}
