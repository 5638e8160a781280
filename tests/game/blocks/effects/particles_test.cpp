// Particle emitters: defaults and scene ranges, runs that end once, loops that stop,
// the per-kind motions, and a fixed set of particles reused across many bursts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "framework/ui/UiTestWorld.h"
#include "game/blocks/effects/BlocksParticleController.h"
#include "support/LogCapture.h"

using namespace Fernwick::Blocks;
using Platform::SceneObject;
using Platform::Vector2;
using Range = ParticleRangeCustomization;

namespace {

Platform::SpritePtr MakeSprite(const char* name, int w, int h) {
    auto s = std::make_shared<Platform::Sprite>();
    s->name = name;
    s->width = w;
    s->height = h;
    return s;
}

// One emitter in a UI world of its own, so cases in a loop share nothing. The constructor only
// fills in the settings, and the particles appear in Init, so a test changes a setting such as
// m_showDelay between the two.
struct Emitter {
    UiTest::UiWorld ui;
    SceneObject* obj = nullptr;
    BlocksParticleController* ctl = nullptr;

    // A 400 x 300 emitter whose template is a plain image.
    explicit Emitter(ParticleType type, int total, bool loop = false) {
        obj = ui.world.CreateObject("emitter", ui.canvas);
        obj->Rect().sizeDelta = {400, 300};
        ctl = obj->AddComponent<BlocksParticleController>();
        // The template starts out beside the emitter under the canvas. Set-up then moves it into
        // the emitter as its first child, so counts of the canvas's children only settle after
        // Init.
        SceneObject* tmpl = ui.world.CreateObject("template", ui.canvas);
        tmpl->AddComponent<Platform::UiImage>();
        ctl->m_type = type;
        ctl->m_template = tmpl;
        ctl->m_total = total;
        ctl->m_isLoop = loop;
        ctl->m_sprites = {MakeSprite("a", 20, 10), MakeSprite("b", 30, 30)};
    }
    void Init() { ctl->InitParticleController(); }
    const std::vector<BlocksParticle*>& Particles() const { return ctl->GetParticles(); }
    // Steps until the run reports done; the number of steps, or -1 after maxSteps.
    int RunUntilDone(float dt, int maxSteps = 100000) {
        // Counting from 1 keeps every success above zero, so callers check for a result greater
        // than 0 and a run that never ends fails them with -1.
        for (int i = 1; i <= maxSteps; ++i) {
            ctl->UpdateParticleController(dt);
            if (ctl->IsDone()) return i;
        }
        return -1;
    }
    int ActiveCount() const {
        int n = 0;
        for (const BlocksParticle* p : Particles()) n += p->Object()->ActiveSelf() ? 1 : 0;
        return n;
    }
};

// Exact comparison is enough here, because the ends compared are small whole numbers that are
// copied or shifted by a whole number.
bool SameRange(Range a, Range b) { return a.min == b.min && a.max == b.max; }

TEST(BlocksParticleController, KindsTakeTheirDefaultsUnlessTheSceneSetsRanges) {
    struct Case {
        ParticleType type;
        Range delay, x, y;
    };
    // Each row gives the delay, then the x speeds, then the y speeds. Delays are in hundredths of
    // a second, so confetti's {1, 1} means 0.01 s and petal's {0, 300} means up to 3 s.
    const Case cases[] = {
        {ParticleType::Confetti, {1, 1}, {20, 50}, {70, 400}}, {ParticleType::Dust, {0, 60}, {1, 40}, {20, 80}},
        {ParticleType::Petal, {0, 300}, {0, 180}, {220, 400}}, {ParticleType::Splash, {0, 300}, {0, 180}, {220, 400}},
        {ParticleType::Spread, {0, 200}, {100, 250}, {0, 0}},  {ParticleType::Twinkle, {0, 250}, {11, 11}, {11, 11}},
    };
    for (const Case& c : cases) {
        Emitter e(c.type, 3);
        e.Init();
        ASSERT_EQ(e.Particles().size(), 3u);
        for (const BlocksParticle* p : e.Particles()) {
            EXPECT_TRUE(SameRange(p->ShowDelay(), c.delay)) << int(c.type);
            EXPECT_TRUE(SameRange(p->SpeedXRange(), c.x)) << int(c.type);
            EXPECT_TRUE(SameRange(p->SpeedYRange(), c.y)) << int(c.type);
        }
        // These ranges differ from every default in the table, so a kind that put its own default
        // over the scene's value would show up.
        Emitter set(c.type, 2);
        set.ctl->m_showDelay = {50, 100};
        set.ctl->m_speedXRange = {5, 6};
        set.ctl->m_speedYRange = {7, 8};
        set.Init();
        for (const BlocksParticle* p : set.Particles()) {
            EXPECT_TRUE(SameRange(p->ShowDelay(), {50, 100}));
            EXPECT_TRUE(SameRange(p->SpeedXRange(), {5, 6}));
            EXPECT_TRUE(SameRange(p->SpeedYRange(), {7, 8}));
        }
    }
}

TEST(BlocksParticleController, SetUpMakesChildrenFromTheTemplate) {
    Emitter e(ParticleType::Dust, 4);
    // With a ratio of 2 the 20 x 10 sprite gives a 40 x 20 picture and the 30 x 30 one gives 60 x
    // 60. The size check below reads the native size from the image, so it holds whichever sprite
    // a particle drew.
    e.ctl->m_nativeSizeRatio = 2.0f;
    SceneObject* tmpl = e.ctl->m_template;
    e.Init();
    ASSERT_EQ(e.obj->ChildCount(), 4u);
    EXPECT_EQ(e.obj->Child(0), tmpl);  // the template is particle 0
    for (size_t i = 0; i < 4; ++i) {
        SceneObject* child = e.obj->Child(i);
        EXPECT_EQ(child->Name(), "particle" + std::to_string(i));
        EXPECT_FALSE(child->ActiveSelf());
        auto* image = child->GetComponent<Platform::UiImage>();
        EXPECT_FALSE(image->catchesPointer);
        ASSERT_NE(image->sprite, nullptr);
        EXPECT_EQ(image->Rect().Size(), image->NativeSize() * 2.0f);
        EXPECT_NE(child->GetComponent<BlocksParticleDust>(), nullptr);
    }
    EXPECT_EQ(e.ctl->Area(), &e.obj->Rect());  // no area set: the emitter's own rect

    // Forcing a picture: native size, then r / 10 with r in [5, 7).
    auto big = MakeSprite("big", 100, 50);
    // The upper end is left out, so r is 5 or 6 and a picture 100 wide becomes 50 or 60 wide,
    // never 70. Each particle may get a different one of the two.
    e.ctl->ForceChangeImage(big, 5, 7);
    for (const BlocksParticle* p : e.Particles()) {
        EXPECT_EQ(p->Image()->sprite, big);
        const float w = p->Image()->Rect().Size().x;
        EXPECT_TRUE(std::fabs(w - 50) < 1e-3f || std::fabs(w - 60) < 1e-3f) << w;
    }
    // A lower end of 0 turns the scaling off: the picture keeps its native 100 x 50 instead of
    // taking a factor from the range.
    e.ctl->ForceChangeImage(big, 0, 7);
    EXPECT_EQ(e.Particles()[0]->Image()->Rect().Size(), (Vector2{100, 50}));

    // A second set-up changes nothing and says so.
    TestSupport::LogCapture log;
    // The log capture begins after the first set-up, so the single warning counted below belongs
    // to this call alone.
    e.Init();
    EXPECT_EQ(e.obj->ChildCount(), 4u);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 1);
}

TEST(BlocksParticleController, MissingTemplateIsAnError) {
    TestSupport::LogCapture log;
    Emitter e(ParticleType::Splash, 3);
    // Without a template there is nothing to make children from, so set-up leaves the particle
    // list empty and logs one error.
    e.ctl->m_template = nullptr;
    e.Init();
    EXPECT_TRUE(e.Particles().empty());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
}

// Steps the emitter and records, per particle, the time at which it first showed.
std::vector<float> ShowTimes(Emitter& e, float dt, float until) {
    // A particle that never shows keeps -1, which then fails the callers' lower bounds, so no
    // separate check for missing particles is needed.
    std::vector<float> shown(e.Particles().size(), -1.0f);
    // The recorded time is that of the end of the update in which the particle showed, so it can
    // lie up to one dt after the true moment. Only the first showing is kept.
    for (float t = dt; t <= until; t += dt) {
        e.ctl->UpdateParticleController(dt);
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i] < 0 && e.Particles()[i]->Object()->ActiveSelf()) shown[i] = t;
    }
    return shown;
}

TEST(BlocksParticleController, ShowDelaysComeFromTheRangeInHundredths) {
    Emitter e(ParticleType::Confetti, 10);
    e.ctl->m_showDelay = {50, 100};
    e.Init();
    e.ctl->StartParticle();
    // Delays of 50 to 100 hundredths put each showing between 0.5 s and 1.0 s. Watching until 1.2
    // s leaves room for the latest one, and the 1e-4 absorbs the rounding of the summed time.
    for (float t : ShowTimes(e, 0.01f, 1.2f)) {
        EXPECT_GT(t, 0.5f - 1e-4f);
        EXPECT_LT(t, 1.0f + 1e-4f);
    }

    // Dust waits (0, 60) shifted by 0.28 s; after ending, the range is back to (0, 60).
    Emitter d(ParticleType::Dust, 10);
    d.Init();
    // The shift moves both ends of each particle's range, so {0, 60} becomes {28, 88}.
    d.ctl->AddShowDelay(28);
    for (const BlocksParticle* p : d.Particles()) EXPECT_TRUE(SameRange(p->ShowDelay(), {28, 88}));
    d.ctl->StartParticle();
    // Watching stops at 0.95 s, after the latest showing at 0.88 s but before any dust can have
    // ended, since dust stays visible for at least a second. The shifted range is therefore still
    // in use, and the same run is then played to its end.
    for (float t : ShowTimes(d, 0.01f, 0.95f)) {
        EXPECT_GT(t, 0.28f - 1e-4f);
        EXPECT_LT(t, 0.88f + 1e-4f);
    }
    ASSERT_GT(d.RunUntilDone(0.01f), 0);
    for (const BlocksParticle* p : d.Particles()) EXPECT_TRUE(SameRange(p->ShowDelay(), {0, 60}));
}

TEST(BlocksParticleController, ManyBurstsReuseTheSameParticlesAndEndOncePerRun) {
    const ParticleType kinds[] = {ParticleType::Confetti, ParticleType::Dust, ParticleType::Splash,
                                  ParticleType::Spread,   ParticleType::Twinkle, ParticleType::Petal};
    for (ParticleType kind : kinds) {
        Emitter e(kind, 5);
        e.Init();
        // This is a copy of the pointers, not a reference to the controller's list, so the
        // comparison after each run would notice a particle replaced or reordered.
        const std::vector<BlocksParticle*> particles = e.Particles();
        // Counted after Init, once the template has left the canvas. Anything a run left behind on
        // the canvas would raise the number.
        const size_t objects = e.ui.canvas->ChildCount();
        int doneReports = 0;
        for (int run = 0; run < 40; ++run) {
            e.ctl->StartParticle();
            ASSERT_TRUE(e.ctl->IsAnimated());
            int steps = 0;
            // The cap turns a run that never ends into a failed assertion below instead of a hang.
            while (e.ctl->IsAnimated() && steps < 100000) {
                // Done and animated must not both hold: the report may come only on the update
                // that ends the last particle.
                ASSERT_FALSE(e.ctl->IsDone()) << "done before the last particle ended";
                e.ctl->UpdateParticleController(1 / 60.0f);
                ++steps;
            }
            ASSERT_TRUE(e.ctl->IsDone()) << int(kind) << " run " << run;
            ++doneReports;
            // The report is cleared by hand, so that the check after the extra update can tell a
            // second report from the first one.
            e.ctl->SetDone(false);
            // Every particle is back: inactive, not playing, none made or lost.
            EXPECT_EQ(e.ActiveCount(), 0);
            for (const BlocksParticle* p : e.Particles()) EXPECT_FALSE(p->IsPlaying());
            // The count of ended particles must be back at zero, or the next run would start with
            // some already counted.
            EXPECT_EQ(e.ctl->TotalDone(), 0);
            EXPECT_EQ(e.Particles(), particles);
            EXPECT_EQ(e.obj->ChildCount(), 5u);
            // Further updates report nothing more.
            e.ctl->UpdateParticleController(1 / 60.0f);
            EXPECT_FALSE(e.ctl->IsDone());
        }
        EXPECT_EQ(doneReports, 40);
        EXPECT_EQ(e.ui.canvas->ChildCount(), objects);
        // Spread particles move on tweens. An empty list after forty runs shows that finished
        // tweens are dropped and do not pile up. The cast holds because this kind makes only
        // BlocksParticleSpread.
        if (kind == ParticleType::Spread) {
            for (const BlocksParticle* p : particles) EXPECT_TRUE(static_cast<const BlocksParticleSpread*>(p)->Tweens().empty());
        }
    }
}

TEST(BlocksParticleController, StartDuringARunChangesNothing) {
    Emitter e(ParticleType::Splash, 6);
    e.Init();
    e.ctl->StartParticle();
    // Forty updates are about 0.67 s, while splash delays reach 3 s, so the second start usually
    // meets some particles in flight and others still waiting.
    for (int i = 0; i < 40; ++i) e.ctl->UpdateParticleController(1 / 60.0f);
    std::vector<Vector2> before;
    for (const BlocksParticle* p : e.Particles()) before.push_back(p->Rect().anchoredPosition);
    const int active = e.ActiveCount();
    e.ctl->StartParticle();
    // No update runs between the two readings, so the positions must match exactly, and any
    // difference comes from the second start.
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(e.Particles()[i]->Rect().anchoredPosition, before[i]);
    EXPECT_EQ(e.ActiveCount(), active);
}

TEST(BlocksParticleController, StoppedLoopLetsEveryFlakeFinishThenReportsDone) {
    Emitter e(ParticleType::Confetti, 8, true);
    e.Init();
    e.ctl->StartParticle();
    // Loops: after 20 s nothing has ended the run.
    for (int i = 0; i < 1200; ++i) e.ctl->UpdateParticleController(1 / 60.0f);
    EXPECT_FALSE(e.ctl->IsDone());
    EXPECT_TRUE(e.ctl->IsAnimated());
    // The ones in flight keep falling after the stop.
    e.ctl->StopParticle();
    // Only flakes that are playing and not yet hiding are followed, as one already on its way out
    // could end on the very next update.
    std::vector<std::pair<BlocksParticle*, float>> falling;
    for (BlocksParticle* p : e.Particles())
        if (p->IsPlaying() && !p->IsHiding()) falling.emplace_back(p, p->Rect().anchoredPosition.y);
    ASSERT_FALSE(falling.empty());
    e.ctl->UpdateParticleController(1 / 60.0f);
    for (auto [p, y] : falling) {
        EXPECT_TRUE(p->IsPlaying());
        EXPECT_LT(p->Rect().anchoredPosition.y, y);
    }
    ASSERT_GT(e.RunUntilDone(1 / 60.0f), 0);
    EXPECT_EQ(e.ActiveCount(), 0);
    EXPECT_FALSE(e.ctl->IsAnimated());
}

// Time from a particle's show to the start of its fade-out, per particle.
std::vector<float> VisibleTimes(Emitter& e, float dt) {
    // The -1 marks make a missed event fail the callers. A particle that never showed gives -1 -
    // (-1) = 0, and one that showed at 0.5 s but never hid gives -1.5, both below the shortest
    // lifetime of 1 s.
    std::vector<float> shownAt(e.Particles().size(), -1.0f), hidingAt(e.Particles().size(), -1.0f);
    float t = 0.0f;
    // The emitter must have been started and its done report must be clear, or the loop ends at
    // once. The 60 s limit stops a run that never finishes.
    while (!e.ctl->IsDone() && t < 60.0f) {
        e.ctl->UpdateParticleController(dt);
        t += dt;
        for (size_t i = 0; i < shownAt.size(); ++i) {
            const BlocksParticle* p = e.Particles()[i];
            if (shownAt[i] < 0 && p->IsPlaying()) shownAt[i] = t;
            if (hidingAt[i] < 0 && p->IsHiding()) hidingAt[i] = t;
        }
    }
    std::vector<float> out;
    for (size_t i = 0; i < shownAt.size(); ++i) out.push_back(hidingAt[i] - shownAt[i]);
    return out;
}

TEST(BlocksParticleController, SplashAndDustLifetimes) {
    const struct {
        ParticleType type;
        float min, max;
    } cases[] = {{ParticleType::Splash, 1.0f, 1.99f}, {ParticleType::Dust, 1.0f, 3.99f}};
    for (const auto& c : cases) {
        Emitter e(c.type, 12);
        e.Init();
        e.ctl->StartParticle();
        for (float v : VisibleTimes(e, 0.01f)) {
            // Showing and hiding are each noticed only at the end of an update, so the measured
            // time can be off by one 0.01 s step. The 0.011 covers that step and a little
            // rounding.
            EXPECT_GE(v, c.min - 0.011f) << int(c.type);
            EXPECT_LE(v, c.max + 0.011f) << int(c.type);
        }
    }
}

TEST(BlocksParticleController, TwinkleCountsUpdatesNotSeconds) {
    // Ten updates last a third of a second at 30 frames a second but a twelfth at 120. A fade
    // driven by time would need four times as many updates at the higher rate, so the same bounds
    // could not hold for both.
    for (float dt : {1 / 30.0f, 1 / 120.0f}) {
        Emitter e(ParticleType::Twinkle, 1);
        e.ctl->m_showDelay = {1, 1};
        e.Init();
        e.ctl->StartParticle();
        BlocksParticle* p = e.Particles()[0];
        // The 0.01 s delay passes within the first update at 1/30 s but only on the second at
        // 1/120 s, so updates before the showing must stay out of the count.
        int updates = 0;  // counted from the update on which it shows
        while (p->Alpha() < 1.0f && updates < 100) {
            e.ctl->UpdateParticleController(dt);
            if (p->IsPlaying()) ++updates;
        }
        EXPECT_EQ(updates, 10) << dt;
        int more = 0;
        while (!e.ctl->IsDone() && more < 100) {
            e.ctl->UpdateParticleController(dt);
            ++more;
        }
        EXPECT_GE(more, 10) << dt;
        EXPECT_LE(more, 12) << dt;
    }
}

TEST(BlocksParticleController, ConfettiFallsFromAboveAndSpinsUntilBelowTheArea) {
    Emitter e(ParticleType::Confetti, 6);
    e.Init();
    e.ctl->StartParticle();
    e.ctl->UpdateParticleController(0.02f);  // (1, 1): shown after 0.01 s
    for (BlocksParticle* p : e.Particles()) {
        ASSERT_TRUE(p->IsPlaying());
        EXPECT_FLOAT_EQ(p->Alpha(), 1.0f);  // confetti shows at once
        const Vector2 pos = p->Rect().anchoredPosition;
        // The area is 300 high, so its top edge is at 150 and flakes start from 180 up to 450. The
        // fastest falls 400 x 0.02 = 8 in this update, which lowers the bound to 172.
        EXPECT_GE(pos.y, 30 + 150 - 400 * 0.02f);  // less one step of its fall
        EXPECT_LT(pos.y, 300 + 150);
        EXPECT_LE(std::fabs(pos.x), 200);
    }
    std::vector<float> startY;
    for (BlocksParticle* p : e.Particles()) startY.push_back(p->Rect().anchoredPosition.y);
    bool spun = false;
    // Half a second of falling takes a flake down by at most 200, from 172 to -28, still far above
    // the -180 where it may hide. So each flake is in its first fall when the heights are
    // compared.
    for (int i = 0; i < 30; ++i) {
        e.ctl->UpdateParticleController(1 / 60.0f);
        // One turned flake at any update is enough, since a rotation may pass through zero at the
        // moment it is read.
        for (BlocksParticle* p : e.Particles()) spun |= p->Rect().localRotation != 0.0f;
    }
    EXPECT_TRUE(spun);
    for (size_t i = 0; i < startY.size(); ++i) EXPECT_LT(e.Particles()[i]->Rect().anchoredPosition.y, startY[i]);
    // Each hides only once below the area's lower edge less 30.
    while (!e.ctl->IsDone()) {
        e.ctl->UpdateParticleController(1 / 60.0f);
        for (BlocksParticle* p : e.Particles())
            if (p->IsHiding()) {
                EXPECT_LT(p->Rect().anchoredPosition.y, -150.0f - 30.0f + 1.0f);
            }
    }
}

TEST(BlocksParticleController, SpreadFliesPastTheAreaEdgeOnItsTween) {
    Emitter e(ParticleType::Spread, 10);
    e.Init();
    e.ctl->StartParticle();
    std::vector<bool> checked(10, false);
    while (!e.ctl->IsDone()) {
        e.ctl->UpdateParticleController(0.01f);
        for (size_t i = 0; i < 10; ++i) {
            auto* p = static_cast<BlocksParticleSpread*>(e.Particles()[i]);
            // Each particle is examined once, on the first update that finds it hiding, while it
            // still rests where its tween left it.
            if (checked[i] || !p->IsHiding()) continue;
            // The tween ended at the target, which lies past the edge on one axis:
            // |x| >= 150 + 50 or |y| >= 200 + 50 (the area is 400 x 300).
            checked[i] = true;
            const Vector2 t = p->Target();
            EXPECT_EQ(p->Rect().anchoredPosition, t);
            EXPECT_TRUE(std::fabs(t.x) >= 200 || std::fabs(t.y) >= 250) << t.x << "," << t.y;
            // The target lies less than 50 beyond the bounds above, so x stays under 250 and y
            // under 300 whichever axis carried it out.
            EXPECT_LT(std::fabs(t.x), 250);
            EXPECT_LT(std::fabs(t.y), 300);
        }
    }
    // Without this the test would pass even if no particle had ever been seen hiding, as the
    // checks above would not have run.
    for (bool c : checked) EXPECT_TRUE(c);
}

TEST(BlocksParticleController, PetalShrinksAwayThenEnds) {
    Emitter e(ParticleType::Petal, 4);
    e.ctl->m_showDelay = {1, 1};
    e.Init();
    e.ctl->StartParticle();
    e.ctl->UpdateParticleController(0.02f);
    for (BlocksParticle* p : e.Particles()) EXPECT_GE(p->Rect().localScale.x, 0.9f);
    // Within the shrink delay (0.5 to 0.99 s) nothing shrinks.
    for (int i = 0; i < 23; ++i) e.ctl->UpdateParticleController(0.02f);
    for (BlocksParticle* p : e.Particles()) EXPECT_GE(p->Rect().localScale.x, 0.9f);
    ASSERT_GT(e.RunUntilDone(0.02f, 1000), 0);
    // A petal ends at scale zero and is left so, which means the next start has to bring the scale
    // back.
    for (BlocksParticle* p : e.Particles()) EXPECT_FLOAT_EQ(p->Rect().localScale.x, 0.0f);
}

TEST(BlocksParticleController, CopyOfAnInitialisedEmitterDrivesItsOwnParticles) {
    Emitter e(ParticleType::Dust, 3);
    e.Init();
    SceneObject* copy = e.ui.world.Instantiate(*e.obj, e.ui.canvas);
    auto* ctl = copy->GetComponent<BlocksParticleController>();
    ASSERT_EQ(ctl->GetParticles().size(), 3u);
    // The copy's list must point to the copy's own children. Pointers carried over unchanged would
    // have it move the original's particles.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(ctl->GetParticles()[i]->Object(), copy->Child(i));
    // The area was filled in with the original's rect during Init, so it too has to be redirected
    // to the copy.
    EXPECT_EQ(ctl->Area(), &copy->Rect());
    ctl->StartParticle();
    // RunUntilDone steps only the original's controller, so the copy gets its own loop here, with
    // the same -1 for a run that never ends.
    ASSERT_GT([&] {
        for (int i = 1; i < 100000; ++i) {
            ctl->UpdateParticleController(1 / 60.0f);
            if (ctl->IsDone()) return i;
        }
        return -1;
    }(), 0);
    EXPECT_FALSE(e.ctl->IsDone());  // the original was never started
}

TEST(BlocksParticleController, CopyOfALiveEmitterDoesNotReplayTheOriginalsDraws) {
    Emitter e(ParticleType::Dust, 8);
    e.Init();
    SceneObject* copy = e.ui.world.Instantiate(*e.obj, e.ui.canvas);
    auto* ctl = copy->GetComponent<BlocksParticleController>();
    e.ctl->StartParticle();
    ctl->StartParticle();
    // Ninety updates are 1.5 s, past dust's longest delay of 0.6 s, so each particle has had its
    // turn to show in both emitters.
    for (int i = 0; i < 90; ++i) {
        e.ctl->UpdateParticleController(1 / 60.0f);
        ctl->UpdateParticleController(1 / 60.0f);
    }
    int same = 0;
    for (size_t i = 0; i < 8; ++i) {
        const Platform::Vector2 a = e.ctl->GetParticles()[i]->Rect().anchoredPosition;
        const Platform::Vector2 b = ctl->GetParticles()[i]->Rect().anchoredPosition;
        if (a.x == b.x && a.y == b.y) ++same;
    }
    // Chance may make a few positions agree. Only all eight matching would mean that the copy
    // repeats the original's random draws.
    EXPECT_LT(same, 8);
}

}  // namespace

namespace {

// Sum of the frame-to-frame turns, each taken the short way round.
float TurnOver(BlocksParticle* p, BlocksParticleController* ctl, float dt, float seconds) {
    float total = 0.0f;
    float last = p->Rect().localRotation;
    // The summed time is rounded, so the loop may run one frame more or less than seconds / dt.
    // Callers have to allow for that.
    for (float t = 0; t < seconds; t += dt) {
        ctl->UpdateParticleController(dt);
        float d = p->Rect().localRotation - last;
        // Rotation wraps round, so a step from 350 to 10 reads as -340 and is corrected to 20.
        // This works only while a real turn stays under 180 degrees a frame; here the largest is
        // 200 / 30, about 7.
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        total += d;
        last = p->Rect().localRotation;
    }
    return total;
}

TEST(BlocksParticleController, SpinDoesNotDependOnTheFrameRate) {
    for (float dt : {1 / 30.0f, 1 / 60.0f, 1 / 240.0f}) {
        Emitter e(ParticleType::Confetti, 4);
        e.ctl->m_showDelay = {1, 1};
        e.ctl->m_speedYRange = {1, 2};  // slow falls: still in the air after a second
        e.Init();
        e.ctl->StartParticle();
        e.ctl->UpdateParticleController(0.02f);
        // The flakes are measured one after another on the same controller, so the last is read
        // after about four seconds. At 2 units a second it has dropped some 8 units from at least
        // 180 and is still in flight.
        for (BlocksParticle* p : e.Particles()) {
            ASSERT_TRUE(p->IsPlaying());
            // A flake may spin either way, so only the size of the turn is compared.
            const float turned = std::fabs(TurnOver(p, e.ctl, dt, 1.0f));
            // Spins are 100 to 200 degrees a second; one second of frames, give or take one.
            EXPECT_GE(turned, 100.0f * (1.0f - dt) - 1.0f) << dt;
            // At 1/30 s the limits come to about 95.7 and 207.7 degrees, and they close in on 100
            // and 200 as frames get shorter. A spin counted per update would turn eight times as
            // far at 1/240 s.
            EXPECT_LE(turned, 200.0f * (1.0f + dt) + 1.0f) << dt;
        }
    }
}

}  // namespace
