// The board animators on a real board: copies on a layer over the board, breaks that
// bloom or pop and then go all at once, the placement squash, the game over that
// reports once, the continue that fades the copies off an empty board, pooled
// emitters that come back after every break, and mirrored triangles that stay mirrored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "game/blocks/BlocksSceneFixture.h"
#include "game/blocks/effects/BlocksParticleController.h"

using namespace BlocksTest;
using Platform::SpritePtr;

namespace {

constexpr int kSingle = 0;
constexpr float kDt = 1 / 60.0f;

SpritePtr Picture(const std::string& name, int w, int h) {
    return std::make_shared<Platform::Sprite>(Platform::Sprite{name, w, h, nullptr});
}

int CountObjects(const SceneObject* o) {
    int n = 1;
    for (const auto& c : o->Children()) n += CountObjects(c.get());
    return n;
}

const GridColor kRowColors[8] = {GridColor::Red,   GridColor::Blue,   GridColor::Orange, GridColor::Pink,
                                 GridColor::Yellow, GridColor::Green, GridColor::Purple, GridColor::White};

// A block scene whose board gets real animators: an animation layer and a particle
// layer laid over the board, and emitter templates of the kinds asked for.
struct AnimatedScene {
    BlocksScene s;
    SceneObject* layer = nullptr;
    SceneObject* particles = nullptr;
    SceneObject* animators = nullptr;
    std::vector<SpritePtr> petals;
    std::map<GridColor, SpritePtr> blooms;
    ParticleRangeCustomization showDelay{0, 20};  // short, so the tests wait less

    explicit AnimatedScene(Shape shape, std::vector<std::vector<int>> deals = {}) : s(shape, std::move(deals)) {
        auto overBoard = [&](const char* name) {
            SceneObject* o = s.world.CreateObject(name, s.board->Parent());
            o->Rect().anchoredPosition = s.board->Rect().anchoredPosition;
            o->Rect().sizeDelta = s.board->Rect().sizeDelta;
            return o;
        };
        layer = overBoard("grid_animation_layer");
        particles = overBoard("particle_layer");
        animators = s.world.CreateObject("board_animators", s.canvas);
        for (const char* c : {"red", "blue", "orange", "pink", "yellow"})
            petals.push_back(Picture(std::string("petal_") + c, 32, 32));
        for (int c = 0; c < kGridColorCount; ++c)
            blooms[GridColor(c)] = Picture("bloom_" + std::to_string(c), 256, 256);
    }

    BlocksParticleController* Emitter(ParticleType type, int total) {
        SceneObject* e = s.world.CreateObject("emitter", s.canvas);
        e->Rect().sizeDelta = {120, 120};
        auto* ctl = e->AddComponent<BlocksParticleController>();
        SceneObject* p = s.world.CreateObject("particle", e);
        p->AddComponent<Platform::UiImage>();
        ctl->m_type = type;
        ctl->m_template = p;
        ctl->m_total = total;
        ctl->m_sprites = type == ParticleType::Petal ? petals : std::vector<SpritePtr>{Picture("dust", 56, 56)};
        ctl->m_showDelay = showDelay;
        return ctl;
    }

    template <class A>
    A* Make(std::vector<ParticleType> kinds) {
        A* a = animators->AddComponent<A>();
        a->m_gridAnimationLayer = &layer->Rect();
        a->m_particleLayer = &particles->Rect();
        for (ParticleType k : kinds) a->m_particleControllerTemplate.push_back(Emitter(k, 3));
        if constexpr (std::is_base_of_v<BlocksGridBreakAnimatorFlower, A>) {
            // Every colour but Special blooms.
            for (auto& [color, sprite] : blooms)
                if (color != GridColor::Special) a->m_bloomData.push_back({color, sprite});
        }
        return a;
    }
    template <class A>
    A* Break(std::vector<ParticleType> kinds = {ParticleType::Petal, ParticleType::Dust}) {
        A* a = Make<A>(kinds);
        s.grid->m_breakAnimator = a;
        a->InitBlocksGridAnimator(*s.grid);
        s.Step();  // the emitter templates are freed at the end of a frame
        return a;
    }
    template <class A>
    A* Gameover() {
        A* a = Make<A>({});
        s.grid->m_gameoverAnimator = a;
        a->InitBlocksGridAnimator(*s.grid);
        return a;
    }
    template <class A>
    A* Place() {
        A* a = Make<A>({});
        s.grid->m_placeAnimator = a;
        a->InitBlocksGridAnimator(*s.grid);
        return a;
    }

    void Fill(BlocksGridItem* cell, GridColor color) { cell->SetFilled(true, s.host.sprite, color); }
    // What the board does with complete lines: empty the cells, then hand them over.
    void Clear(const std::vector<BlocksGridItem*>& cells) {
        for (BlocksGridItem* c : cells) c->SetScored();
        s.grid->m_breakAnimator->AddGrid(cells);
    }
    std::vector<BlocksGridItem*> Row(int r) const {
        std::vector<BlocksGridItem*> out;
        for (int c = 0; c < s.grid->m_totalCol; ++c)
            if (s.Cell(r, c)->Playable()) out.push_back(s.Cell(r, c));
        return out;
    }
    std::vector<BlocksGridItem*> FillRow(int r) {
        std::vector<BlocksGridItem*> row = Row(r);
        for (size_t i = 0; i < row.size(); ++i) Fill(row[i], kRowColors[i % 8]);
        return row;
    }
    // Copies shown on the animation layer.
    std::vector<BlocksGridItem*> Copies() const {
        std::vector<BlocksGridItem*> out;
        for (const auto& c : layer->Children())
            if (c->ActiveSelf())
                if (auto* item = c->GetComponent<BlocksGridItem>()) out.push_back(item);
        return out;
    }
    // The board cell a copy shows.
    BlocksGridItem* SourceOf(const BlocksGridItem* copy) const {
        const GridItemData& d = copy->GetGridItemData();
        return s.Cell(d.R, d.C);
    }
    // Steps until the predicate holds; the seconds it took, or -1.
    float StepUntil(const std::function<bool()>& done, float maxSeconds = 10.0f) {
        for (int i = 1; i <= int(maxSeconds / kDt); ++i) {
            s.Step();
            if (done()) return float(i) * kDt;
        }
        return -1.0f;
    }
};

}  // namespace

// ---- breaks ----

TEST(BlocksGridBreakAnimatorFlower, CopiesBloomInTurnAndGoTogetherAfterTheLastFade) {
    AnimatedScene a(Shape::Square);
    a.s.Cell(3, 0)->m_imgFilled->catchesPointer = true;  // the board's picture may take the pointer
    auto* brk = a.Break<BlocksGridBreakAnimatorFlower>();
    const int made = brk->CopiesMade();
    EXPECT_EQ(made, 2 * 64);  // two per cell, made with the board
    EXPECT_EQ(brk->ParticleControllers().size(), 64u);
    EXPECT_EQ(brk->TotalParticleType(), 2);

    const std::vector<BlocksGridItem*> row = a.FillRow(3);
    a.Clear(row);
    std::vector<BlocksGridItem*> copies = a.Copies();
    ASSERT_EQ(copies.size(), 8u);
    ASSERT_EQ(brk->AnimatedGrid().size(), 1u);
    const auto& listed = brk->AnimatedGrid().front()->cells;
    std::set<BlocksGridItem*> sources;
    for (BlocksGridItem* copy : copies) {
        BlocksGridItem* cell = a.SourceOf(copy);
        sources.insert(cell);
        // A still picture of the cleared cell, over it, on the layer; the cell is empty.
        EXPECT_TRUE(cell->IsAvailable());
        EXPECT_FALSE(cell->m_imgFilled->Object()->ActiveSelf());
        EXPECT_EQ(copy->GetColor(), cell->GetColor());
        EXPECT_EQ(BlocksScene::WorldOf(copy->ItemRect()), BlocksScene::WorldOf(cell->ItemRect()));
        // Bloom of its colour, shown at half its native size; the copy starts small.
        EXPECT_EQ(copy->m_imgFilled->sprite, a.blooms[cell->GetColor()]);
        EXPECT_TRUE(copy->m_imgFilled->Object()->ActiveSelf());
        EXPECT_EQ(copy->m_imgFilled->Rect().Size(), (Vector2{128, 128}));
        EXPECT_FLOAT_EQ(copy->ItemRect()->localScale.x, 0.45f);
        EXPECT_FALSE(copy->m_imgFilled->catchesPointer);  // a copy is only a picture
    }
    EXPECT_EQ(sources.size(), 8u);
    // The last copy of the shuffled list is in front.
    EXPECT_EQ(a.layer->Child(a.layer->ChildCount() - 1), listed.back()->item->Object());

    // Particles: one petal and one dust emitter per copy, shown 0.035 s later per copy
    // in shuffled order, the petals in the colour of their cell.
    EXPECT_EQ(brk->EmittersInUse(), 16);
    std::vector<int> delays;
    for (const auto& set : brk->ParticleControllers()) {
        for (BlocksParticleController* e : set) {
            if (!e->Object()->ActiveSelf() || e->m_type != ParticleType::Petal) continue;
            delays.push_back(e->GetParticles().front()->ShowDelay().min);
            const Vector2 at = e->Rect().anchoredPosition;
            auto cell = std::find_if(row.begin(), row.end(),
                                     [&](BlocksGridItem* c) { return c->ItemRect()->anchoredPosition == at; });
            ASSERT_NE(cell, row.end());
            const size_t i = size_t(cell - row.begin());
            const int petal[8] = {0, 1, 2, 3, 4, 0, 0, 0};  // red blue orange pink yellow green purple white
            for (BlocksParticle* p : e->GetParticles()) EXPECT_EQ(p->Image()->sprite, a.petals[size_t(petal[i])]);
        }
    }
    std::sort(delays.begin(), delays.end());
    EXPECT_EQ(delays, (std::vector<int>{3, 7, 10, 14, 17, 21, 24, 28}));

    // The copies start growing one after the other in list order, 0.245 s apart from
    // first to last; they all stay until the last fade, then go on the same update.
    std::vector<float> grows(8, -1.0f);
    float gone = -1.0f;
    for (int f = 1; f <= 120 && gone < 0; ++f) {
        a.s.Step();
        for (size_t i = 0; i < listed.size(); ++i)
            if (grows[i] < 0 && listed[i]->item->ItemRect()->localScale.x > 0.45f) grows[i] = float(f) * kDt;
        const int shown = int(a.Copies().size());
        if (shown == 0) gone = float(f) * kDt;
        else ASSERT_EQ(shown, 8) << "frame " << f;
    }
    for (size_t i = 1; i < grows.size(); ++i) EXPECT_GE(grows[i], grows[i - 1]);
    EXPECT_NEAR(grows.back() - grows.front(), 0.245f, 1.5f * kDt);
    EXPECT_GT(gone, 0.945f);
    EXPECT_LT(gone, 0.945f + 4 * kDt);
    EXPECT_TRUE(brk->AnimatedGrid().empty());
    EXPECT_EQ(brk->CopiesInUse(), 0);
    EXPECT_EQ(brk->CopiesMade(), made);
}

TEST(BlocksGridBreakAnimatorFlower, ColoursWithoutABloomShowOnlyParticlesAndStillGo) {
    AnimatedScene a(Shape::Square);
    auto* brk = a.Break<BlocksGridBreakAnimatorFlower>({ParticleType::Dust});
    std::vector<BlocksGridItem*> row = a.Row(5);
    for (BlocksGridItem* c : row) a.Fill(c, GridColor::Special);  // no bloom entry
    a.Clear(row);
    for (BlocksGridItem* copy : a.Copies()) EXPECT_FALSE(copy->m_imgFilled->Object()->ActiveSelf());
    EXPECT_EQ(brk->EmittersInUse(), 8);
    // Nothing to wait for: the copies go on the next update, the particles play on.
    a.s.Step();
    EXPECT_TRUE(a.Copies().empty());
    EXPECT_TRUE(brk->AnimatedGrid().empty());
    EXPECT_EQ(brk->EmittersInUse(), 8);
}

TEST(BlocksGridBreakAnimator, EveryBreakRemovesAllItsCopiesHoweverItWasShuffled) {
    struct Case {
        Shape shape;
        bool hex;  // the pop-and-shrink animator, else the flower one
    };
    for (Case c : {Case{Shape::Square, false}, Case{Shape::Square, true}, Case{Shape::Hexagon, false},
                   Case{Shape::Hexagon, true}}) {
        AnimatedScene a(c.shape);
        BlocksGridBreakAnimator* brk = c.hex ? static_cast<BlocksGridBreakAnimator*>(a.Break<BlocksGridBreakAnimatorHex>())
                                             : a.Break<BlocksGridBreakAnimatorFlower>();
        const int made = brk->CopiesMade();
        // Overlapping breaks of different rows, some cells broken again while their
        // earlier copy still plays: each break takes its own copies and loses them all.
        int shuffled = 0;
        for (int round = 0; round < 12; ++round) {
            const int r = round % 4;
            const std::vector<BlocksGridItem*> row = a.FillRow(r);
            a.Clear(row);
            std::vector<int> order;
            for (const auto* cell : brk->AnimatedGrid().back()->cells) order.push_back(cell->source);
            shuffled += std::is_sorted(order.begin(), order.end()) ? 0 : 1;
            a.s.StepSeconds(0.25f);
        }
        EXPECT_GT(shuffled, 9);  // not in board order
        EXPECT_GT(brk->CopiesInUse(), 0);
        const float gone = a.StepUntil([&] { return a.Copies().empty(); });
        EXPECT_GT(gone, 0.0f);
        EXPECT_LT(gone, 1.0f);
        EXPECT_TRUE(brk->AnimatedGrid().empty());
        EXPECT_EQ(brk->CopiesInUse(), 0);
        // Cells broken twice within one animation took a second copy from the pool
        // made at set-up: nothing was built during play.
        EXPECT_EQ(brk->CopiesMade(), made);
        const int grown = brk->CopiesMade();
        for (int round = 0; round < 12; ++round) {
            a.Clear(a.FillRow(round % 4));
            a.s.StepSeconds(0.25f);
        }
        a.StepUntil([&] { return a.Copies().empty(); });
        EXPECT_EQ(brk->CopiesMade(), grown) << "the pool is warm";
    }
}

TEST(BlocksGridBreakAnimatorHex, CellsPopAndShrinkAwayWithParticles) {
    AnimatedScene a(Shape::Square);
    auto* brk = a.Break<BlocksGridBreakAnimatorHex>({ParticleType::Petal});
    a.Clear(a.FillRow(0));
    const auto& listed = brk->AnimatedGrid().front()->cells;
    for (const auto* cell : listed) {
        // The piece picture itself, centred, at full alpha.
        EXPECT_EQ(cell->item->m_imgFilled->sprite, a.s.host.sprite);
        EXPECT_TRUE(cell->item->m_imgFilled->Object()->ActiveSelf());
        EXPECT_EQ(cell->item->m_imgFilled->Rect().anchoredPosition, (Vector2{0, 0}));
    }
    // Petals keep the emitter's own pictures (no colouring in this break).
    std::set<int> delays;
    for (const auto& set : brk->ParticleControllers())
        if (set[0]->Object()->ActiveSelf()) delays.insert(set[0]->GetParticles().front()->ShowDelay().min);
    EXPECT_EQ(delays, (std::set<int>{3, 7, 10, 14, 17, 21, 24, 28}));

    float peak = 0.0f;
    const float gone = a.StepUntil([&] {
        for (const auto* cell : listed) peak = std::max(peak, cell->item->ItemRect()->localScale.x);
        return a.Copies().empty();
    });
    EXPECT_NEAR(peak, 1.2f, 0.02f);
    // The last copy starts after 0.245 s and pops for 0.3 s.
    EXPECT_GT(gone, 0.545f);
    EXPECT_LT(gone, 0.545f + 5 * kDt);
}

TEST(BlocksGridBreakAnimator, MirroredTrianglesStayMirroredThroughTheBreak) {
    for (bool hex : {true, false}) {
        AnimatedScene a(Shape::Hexagon);
        BlocksGridBreakAnimator* brk = hex ? static_cast<BlocksGridBreakAnimator*>(a.Break<BlocksGridBreakAnimatorHex>())
                                           : a.Break<BlocksGridBreakAnimatorFlower>();
        // Row 0: columns 3 to 11, odd columns point up (mirrored).
        const std::vector<BlocksGridItem*> row = a.FillRow(0);
        ASSERT_EQ(row.size(), 9u);
        a.Clear(row);
        const std::vector<BlocksGridItem*> copies = a.Copies();
        ASSERT_EQ(copies.size(), 9u);
        int mirrored = 0;
        for (BlocksGridItem* copy : copies) mirrored += a.SourceOf(copy)->IsYScale() ? 1 : 0;
        EXPECT_EQ(mirrored, 5);
        bool sawUpsideDown = false;
        int frames = 0;
        while (!a.Copies().empty() && frames++ < 120) {
            for (BlocksGridItem* copy : copies) {
                if (!copy->Object()->ActiveSelf()) continue;
                const float sign = a.SourceOf(copy)->ItemRect()->localScale.y;
                const Vector2 sc = copy->ItemRect()->localScale;
                // Same facing as the cell, or flat at the very end of a shrink.
                if (sc.y * sign < 0.0f || (sc.y == 0.0f) != (sc.x == 0.0f)) sawUpsideDown = true;
            }
            a.s.Step();
        }
        EXPECT_FALSE(sawUpsideDown) << (hex ? "hex" : "flower");
        EXPECT_TRUE(a.Copies().empty());
        // The board's own triangles were never touched.
        for (BlocksGridItem* cell : row)
            EXPECT_EQ(cell->ItemRect()->localScale, (Vector2{1.0f, cell->IsYScale() ? -1.0f : 1.0f}));
        (void)brk;
    }
}

// ---- particles ----

TEST(BlocksGridAnimator, EmittersComeBackToTheirPoolAfterManyBreaks) {
    AnimatedScene a(Shape::Square);
    auto* brk = a.Break<BlocksGridBreakAnimatorFlower>({ParticleType::Petal, ParticleType::Dust, ParticleType::Spread});
    const int objects = CountObjects(a.s.canvas);
    const int layerChildren = int(a.particles->ChildCount());
    EXPECT_EQ(layerChildren, 64 * 3);
    for (int round = 0; round < 40; ++round) {
        a.Clear(a.FillRow(round % 8));
        a.s.StepSeconds(0.2f);
    }
    EXPECT_GT(brk->EmittersInUse(), 0);
    EXPECT_GT(a.StepUntil([&] { return brk->EmittersInUse() == 0 && a.Copies().empty(); }), 0.0f);
    for (const auto& set : brk->ParticleControllers())
        for (BlocksParticleController* e : set) {
            EXPECT_FALSE(e->IsDone());
            EXPECT_FALSE(e->IsAnimated());
        }
    for (int t = 0; t < 3; ++t) EXPECT_EQ(brk->GetNonactiveParticle(t), 0);
    // Nothing was made on the way: the same emitters, copies and particles.
    EXPECT_EQ(int(a.particles->ChildCount()), layerChildren);
    EXPECT_EQ(CountObjects(a.s.canvas), objects);
}

TEST(BlocksGridAnimator, BreaksBeyondThePoolShowNoParticlesForTheExtraCells) {
    AnimatedScene a(Shape::Square);
    auto* brk = a.Break<BlocksGridBreakAnimatorHex>({ParticleType::Dust, ParticleType::Petal});
    // Three whole-board breaks at once: 192 cells for 64 sets of each kind.
    for (int i = 0; i < 3; ++i) {
        std::vector<BlocksGridItem*> all;
        for (int r = 0; r < 8; ++r)
            for (BlocksGridItem* c : a.FillRow(r)) all.push_back(c);
        a.Clear(all);
    }
    EXPECT_EQ(brk->EmittersInUse(), 128);
    EXPECT_EQ(brk->GetNonactiveParticle(0), -1);
    EXPECT_EQ(brk->GetNonactiveParticle(1), -1);
    EXPECT_EQ(int(a.Copies().size()), 192);
    EXPECT_GT(a.StepUntil([&] { return brk->EmittersInUse() == 0 && a.Copies().empty(); }), 0.0f);
    EXPECT_EQ(brk->GetNonactiveParticle(0), 0);
}

// ---- placement ----

TEST(BlocksGridPlaceAnimatorFlower, PlacedCellsSquashAndSettleOnTheirOwnFacing) {
    for (Shape shape : {Shape::Square, Shape::Hexagon}) {
        AnimatedScene a(shape, {{kSingle}});
        auto* place = a.Place<BlocksGridPlaceAnimatorFlower>();
        // A drop through the board: the placed cell itself squashes.
        BlocksGridItem* cell = shape == Shape::Square ? a.s.Cell(2, 2) : a.s.Cell(0, 5);
        const float sign = cell->ItemRect()->localScale.y;
        if (shape == Shape::Hexagon) {
            ASSERT_EQ(sign, -1.0f);
        }
        a.s.DragToCell(a.s.Dealt(0), cell->GetGridItemData().R, cell->GetGridItemData().C);
        ASSERT_FALSE(cell->IsAvailable());
        ASSERT_EQ(place->AnimatedGrid().size(), 1u);
        EXPECT_TRUE(a.Copies().empty());

        float lo = 2.0f, hi = 0.0f;
        const float done = a.StepUntil([&] {
            const Vector2 sc = cell->ItemRect()->localScale;
            EXPECT_GT(sc.y * sign, 0.0f);
            EXPECT_FLOAT_EQ(sc.y, sc.x * sign);
            lo = std::min(lo, sc.x);
            hi = std::max(hi, sc.x);
            return place->AnimatedGrid().empty();
        });
        EXPECT_NEAR(lo, 0.8f, 0.03f);
        EXPECT_NEAR(hi, 1.1f, 0.03f);
        EXPECT_GT(done, 0.37f);
        EXPECT_LT(done, 0.37f + 8 * kDt);  // plus one update per segment
        EXPECT_EQ(cell->ItemRect()->localScale, (Vector2{1.0f, sign}));
    }
}

TEST(BlocksGridPlaceAnimatorFlower, PlacingAgainMidSquashSettlesAtRestScale) {
    AnimatedScene a(Shape::Hexagon);
    auto* place = a.Place<BlocksGridPlaceAnimatorFlower>();
    BlocksGridItem* up = a.s.Cell(0, 5);
    BlocksGridItem* down = a.s.Cell(0, 4);
    place->AddGrid({up, down});
    a.s.StepSeconds(0.22f);  // both mid-squash, enlarged
    EXPECT_GT(std::fabs(up->ItemRect()->localScale.y), 1.0f);
    place->AddGrid({up});
    EXPECT_EQ(up->ItemRect()->localScale, (Vector2{1.0f, -1.0f}));  // restarts from rest
    a.StepUntil([&] { return place->AnimatedGrid().empty(); });
    EXPECT_EQ(up->ItemRect()->localScale, (Vector2{1.0f, -1.0f}));
    EXPECT_EQ(down->ItemRect()->localScale, (Vector2{1.0f, 1.0f}));
}

TEST(BlocksGridPlaceAnimator, ThePlainOneLeavesTheCellsAlone) {
    AnimatedScene a(Shape::Square);
    auto* place = a.Place<BlocksGridPlaceAnimator>();
    place->AddGrid({a.s.Cell(0, 0)});
    a.s.Step();
    EXPECT_TRUE(place->AnimatedGrid().empty());
    EXPECT_EQ(place->CopiesMade(), 0);
    EXPECT_EQ(a.s.Cell(0, 0)->ItemRect()->localScale, (Vector2{1.0f, 1.0f}));
}

// ---- game over and continue ----

TEST(BlocksGridGameoverAnimator, ReportsDoneOnceWhenTheLastCellIsGrey) {
    struct Case {
        Shape shape;
        bool flower;
        int filled;
        float reportAfter;  // seconds, within a few updates
    };
    const Case cases[] = {
        {Shape::Square, true, 40, 0.98f}, {Shape::Hexagon, true, 40, 0.98f}, {Shape::Square, true, 1, 0.2f},
        {Shape::Square, true, 0, 0.0f},   {Shape::Square, false, 40, 0.0f},  {Shape::Hexagon, false, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.shape)) + (c.flower ? " flower " : " plain ") + std::to_string(c.filled));
        AnimatedScene a(c.shape);
        BlocksGridGameoverAnimator* over =
            c.flower ? static_cast<BlocksGridGameoverAnimator*>(a.Gameover<BlocksGridGameoverAnimatorFlower>())
                     : a.Gameover<BlocksGridGameoverAnimator>();
        int n = 0;
        for (BlocksGridItem* cell : a.s.grid->Grids())
            if (n < c.filled && cell->Playable()) {
                a.Fill(cell, GridColor::Green);
                ++n;
            }
        a.s.grid->Gameover();
        EXPECT_EQ(int(a.Copies().size()), c.filled);
        EXPECT_EQ(a.s.host.animationDone, 0);  // only ever from an update
        const float reported = a.StepUntil([&] { return a.s.host.animationDone > 0; });
        EXPECT_GE(reported, c.reportAfter);
        EXPECT_LE(reported, c.reportAfter + 4 * kDt);
        a.s.StepSeconds(2.0f);
        EXPECT_EQ(a.s.host.animationDone, 1);
        // The copies stay over the board, grey when the animation greys them.
        EXPECT_EQ(int(a.Copies().size()), c.filled);
        for (BlocksGridItem* copy : a.Copies())
            EXPECT_EQ(copy->m_imgFilled->color, c.flower ? (Platform::Color{0.5f, 0.5f, 0.5f, 1.0f}) : Platform::Color::White());
        (void)over;
    }
}

TEST(BlocksGridGameoverAnimatorFlower, ContinueFadesTheCopiesOffAnEmptyBoard) {
    AnimatedScene a(Shape::Square);
    auto* over = a.Gameover<BlocksGridGameoverAnimatorFlower>();
    const int made = over->CopiesMade();
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if ((r + c) % 3 != 0) a.Fill(a.s.Cell(r, c), GridColor::Pink);
    a.s.host.SetGameover();
    a.StepUntil([&] { return a.s.host.animationDone > 0; });
    const size_t shown = a.Copies().size();
    ASSERT_GT(shown, 30u);

    // The board empties at once; the grey copies wait 0.2 s, fade together in 0.1 s, go.
    a.s.grid->Reset();
    for (BlocksGridItem* cell : a.s.grid->Grids()) {
        EXPECT_TRUE(cell->IsAvailable());
        EXPECT_FALSE(cell->m_imgFilled->Object()->ActiveSelf());
    }
    a.s.StepSeconds(0.18f);
    ASSERT_EQ(a.Copies().size(), shown);
    for (BlocksGridItem* copy : a.Copies()) EXPECT_FLOAT_EQ(copy->m_imgFilled->color.a, 1.0f);
    a.s.StepSeconds(0.08f);
    std::set<float> alphas;
    for (BlocksGridItem* copy : a.Copies()) alphas.insert(copy->m_imgFilled->color.a);
    EXPECT_EQ(alphas.size(), 1u);  // all at the same time
    EXPECT_LT(*alphas.begin(), 1.0f);
    const float gone = a.StepUntil([&] { return a.Copies().empty(); });
    EXPECT_GT(gone, 0.0f);
    EXPECT_LT(gone, 0.1f);
    EXPECT_TRUE(over->AnimatedGrid().empty());
    EXPECT_EQ(a.s.host.animationDone, 1);  // continuing reports nothing

    // A second game over on the refilled board plays again with the same copies.
    for (int c = 0; c < 8; ++c) a.Fill(a.s.Cell(7, c), GridColor::Red);
    a.s.grid->Gameover();
    EXPECT_EQ(a.Copies().size(), 8u);
    for (BlocksGridItem* copy : a.Copies()) EXPECT_FLOAT_EQ(copy->m_imgFilled->color.a, 1.0f);
    a.StepUntil([&] { return a.s.host.animationDone > 1; });
    EXPECT_EQ(a.s.host.animationDone, 2);
    EXPECT_EQ(over->CopiesMade(), made);
}

TEST(BlocksGridGameoverAnimator, ThePlainOneDropsItsCopiesOnContinue) {
    AnimatedScene a(Shape::Hexagon);
    auto* over = a.Gameover<BlocksGridGameoverAnimator>();
    for (BlocksGridItem* c : a.FillRow(3)) (void)c;
    a.s.grid->Gameover();
    a.s.Step();
    EXPECT_EQ(a.s.host.animationDone, 1);
    EXPECT_EQ(a.Copies().size(), 15u);
    a.s.grid->Reset();
    a.s.Step();
    EXPECT_TRUE(a.Copies().empty());
    EXPECT_TRUE(over->AnimatedGrid().empty());
    // Continue with nothing left to undo changes nothing.
    over->OnContinueAnim();
    a.s.Step();
    EXPECT_EQ(a.s.host.animationDone, 1);
}

// ---- through the board ----

TEST(BlocksGridAnimator, ADropThatCompletesARowAndAColumnBreaksEachCellOnceAndSquashesThePiece) {
    AnimatedScene a(Shape::Square, {{kSingle}});
    auto* brk = a.Break<BlocksGridBreakAnimatorFlower>();
    auto* place = a.Place<BlocksGridPlaceAnimatorFlower>();
    for (int i = 0; i < 8; ++i) {
        if (i != 5) a.Fill(a.s.Cell(3, i), GridColor::Yellow);
        if (i != 3) a.Fill(a.s.Cell(i, 5), GridColor::Blue);
    }
    a.s.DragToCell(a.s.Dealt(0), 3, 5);
    ASSERT_EQ(a.s.host.scored.size(), 2u);  // the piece, then the lines
    EXPECT_EQ(a.s.host.scored[1].score, 20);

    // Fifteen copies, one per cleared cell, the crossing cell once; the board is empty.
    std::set<BlocksGridItem*> sources;
    for (BlocksGridItem* copy : a.Copies()) sources.insert(a.SourceOf(copy));
    EXPECT_EQ(a.Copies().size(), 15u);
    EXPECT_EQ(sources.size(), 15u);
    for (BlocksGridItem* cell : sources) EXPECT_TRUE(cell->IsAvailable());
    EXPECT_EQ(brk->EmittersInUse(), 30);
    // Petals in the colour of the cell they burst from: the row's yellow, the column's
    // blue, the dropped piece's red.
    for (const auto& set : brk->ParticleControllers()) {
        BlocksParticleController* petals = set[0];
        if (!petals->Object()->ActiveSelf()) continue;
        const Vector2 at = petals->Rect().anchoredPosition;
        const SpritePtr want = at == a.s.Cell(3, 5)->ItemRect()->anchoredPosition ? a.petals[0]
                               : at.y == a.s.Cell(3, 0)->ItemRect()->anchoredPosition.y ? a.petals[4]
                                                                                         : a.petals[1];
        EXPECT_EQ(petals->GetParticles().front()->Image()->sprite, want);
    }
    // The dropped cell squashes on the board while its copy blooms above it.
    ASSERT_EQ(place->AnimatedGrid().size(), 1u);
    EXPECT_EQ(place->AnimatedGrid().front()->cells.front()->item, a.s.Cell(3, 5));
    a.s.StepSeconds(0.1f);
    EXPECT_LT(a.s.Cell(3, 5)->ItemRect()->localScale.x, 1.0f);

    EXPECT_GT(a.StepUntil([&] { return a.Copies().empty() && place->AnimatedGrid().empty(); }), 0.0f);
    EXPECT_EQ(a.s.Cell(3, 5)->ItemRect()->localScale, (Vector2{1.0f, 1.0f}));
    EXPECT_GT(a.StepUntil([&] { return brk->EmittersInUse() == 0; }), 0.0f);
}
