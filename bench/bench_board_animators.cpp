// Board animators in steady play: one break (or one game over and its continue) from
// the hand-over to the last removed copy, on warm pools, timing the whole cycle and
// counting heap allocations. Goal: no allocation once the pools are warm.
//
//   time           one cycle: the hand-over and every update until the copies are gone
//   allocs_per_cycle   heap allocations (global operator new) per cycle
//   frames_per_cycle   updates the cycle took at 60 updates a second
#include "support/AllocationCounter.h"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "game/blocks/IBlocksGameHost.h"
#include "game/blocks/board/BlocksGrid.h"
#include "game/blocks/effects/BlocksGridAnimator.h"
#include "game/blocks/effects/BlocksParticleController.h"
#include "platform/Graphics.h"
#include "platform/World.h"


namespace {

using namespace Fernwick::Blocks;
using Platform::SceneObject;
using Platform::Vector2;

constexpr float kDt = 1 / 60.0f;

// Only what the board asks while no piece is dragged.
struct Host : IBlocksGameHost {
    int done = 0;
    void OnScored(int, Vector2, bool) override {}
    void OnAddRotate(float) override {}
    void ShowGaugeStep(float) override {}
    BlocksGame& Game() override { return *game; }
    std::unique_ptr<BlocksGame> game;
    bool CanRotate() const override { return false; }
    bool OnSelectItemDragged(BlocksSelectItem&) override { return false; }
    void OnSelectItemDragging(BlocksSelectItem&) override {}
    bool CanPlaceOnGrid(BlocksSelectItem&) override { return false; }
    Vector2 GetBlockPieceSize() const override { return {}; }
    float GetGridRatio() const override { return 1.0f; }
    Platform::SpritePtr RandomSprite(GridColor& color) override {
        color = GridColor::Red;
        return nullptr;
    }
    void SetGameover() override {}
    bool IsGameOver() const override { return false; }
    void GameoverGridAnimationDone() override { ++done; }
    IBlocksTutorialHost* GetTutorialController() override { return nullptr; }
};

Platform::SpritePtr Picture(const char* name, int w, int h) {
    return std::make_shared<Platform::Sprite>(Platform::Sprite{name, w, h, nullptr});
}

// A board of the given shape with the flower or hexagon break animator and the flower
// game-over animator, layers over the board and three emitter kinds of 6 particles.
struct Scene {
    Platform::World world{{540, 960}};
    Host host;
    BlocksGrid* grid = nullptr;
    BlocksGridBreakAnimator* brk = nullptr;
    BlocksGridGameoverAnimatorFlower* over = nullptr;
    Platform::SpritePtr cellPicture = Picture("cell", 128, 128);

    Scene(bool hex, bool flower) {
        SceneObject* canvas = world.CreateObject("canvas");
        canvas->AddComponent<Platform::UiCanvas>();
        canvas->AddComponent<Platform::UiScaler>()->Apply();
        const Vector2 cell = hex ? Vector2{62, 54} : Vector2{62, 62};
        const int cols = hex ? 15 : 8;
        SceneObject* board = world.CreateObject("board", canvas);
        board->Rect().sizeDelta = hex ? Vector2{cell.x * 0.5f * float(cols + 1), cell.y * 8} : cell * 8.0f;
        SceneObject* tpl = world.CreateObject("cell", board);
        tpl->Rect().sizeDelta = cell;
        auto* item = tpl->AddComponent<BlocksGridItem>();
        SceneObject* filled = world.CreateObject("filled", tpl);
        filled->Rect().sizeDelta = cell;
        item->m_imgFilled = filled->AddComponent<Platform::UiImage>();
        auto layer = [&](const char* name) {
            SceneObject* o = world.CreateObject(name, canvas);
            o->Rect().sizeDelta = board->Rect().sizeDelta;
            return &o->Rect();
        };
        Platform::UiRect* copies = layer("grid_animation_layer");
        Platform::UiRect* particles = layer("particle_layer");

        SceneObject* anims = world.CreateObject("animators", canvas);
        if (flower) {
            auto* f = anims->AddComponent<BlocksGridBreakAnimatorFlower>();
            for (int c = 0; c < kGridColorCount; ++c) f->m_bloomData.push_back({GridColor(c), Picture("bloom", 256, 256)});
            brk = f;
        } else {
            brk = anims->AddComponent<BlocksGridBreakAnimatorHex>();
        }
        over = anims->AddComponent<BlocksGridGameoverAnimatorFlower>();
        for (BlocksGridAnimator* a : {static_cast<BlocksGridAnimator*>(brk), static_cast<BlocksGridAnimator*>(over)}) {
            a->m_gridAnimationLayer = copies;
            a->m_particleLayer = particles;
        }
        for (ParticleType kind : {ParticleType::Petal, ParticleType::Dust, ParticleType::Splash}) {
            SceneObject* e = world.CreateObject("emitter", canvas);
            auto* ctl = e->AddComponent<BlocksParticleController>();
            SceneObject* p = world.CreateObject("particle", e);
            p->AddComponent<Platform::UiImage>();
            ctl->m_type = kind;
            ctl->m_template = p;
            ctl->m_total = 6;
            for (const char* n : {"petal_red", "petal_blue", "petal_orange", "petal_pink", "petal_yellow"})
                ctl->m_sprites.push_back(Picture(n, 32, 32));
            brk->m_particleControllerTemplate.push_back(ctl);
        }
        grid = hex ? static_cast<BlocksGrid*>(board->AddComponent<BlocksHexaGrid>())
                   : static_cast<BlocksGrid*>(board->AddComponent<BlocksRectGrid>());
        grid->m_cellTemplate = tpl;
        grid->m_totalRow = 8;
        grid->m_totalCol = cols;
        grid->m_breakAnimator = brk;
        grid->m_gameoverAnimator = over;
        world.CreatePass(canvas);
        host.game = MakeBlocksGame(hex ? BoardKind::Hexagon : BoardKind::Square);
        grid->InitGrid(host, {cell.x * 0.5f, -cell.y * 0.5f}, hex ? Vector2{cell.x * 0.5f, cell.y} : cell);
        world.Frame(kDt);
    }

    // Playable cells of rows [first, last].
    std::vector<BlocksGridItem*> Rows(int first, int last) const {
        std::vector<BlocksGridItem*> out;
        for (BlocksGridItem* c : grid->Grids())
            if (c->Playable() && c->GetGridItemData().R >= first && c->GetGridItemData().R <= last) out.push_back(c);
        return out;
    }
    void Fill(const std::vector<BlocksGridItem*>& cells, int shift) {
        int i = shift;
        for (BlocksGridItem* c : cells) c->SetFilled(true, cellPicture, GridColor(i++ % 9));
    }
    // The board's frame: every animator, until the break's copies and emitters are done.
    int RunBreak(std::vector<BlocksGridItem*>& cells, int shift) {
        Fill(cells, shift);
        for (BlocksGridItem* c : cells) c->SetScored();
        brk->AddGrid(cells);
        int frames = 0;
        while (!brk->AnimatedGrid().empty() || brk->EmittersInUse() > 0) {
            grid->UpdateGrid(kDt);
            ++frames;
        }
        return frames;
    }
    int RunGameover(std::vector<BlocksGridItem*>& cells) {
        Fill(cells, 0);
        grid->Gameover();
        int frames = 0;
        const int before = host.done;
        for (; host.done == before; ++frames) grid->UpdateGrid(kDt);
        grid->Reset();
        for (; !over->AnimatedGrid().empty(); ++frames) grid->UpdateGrid(kDt);
        return frames;
    }
};

void Report(benchmark::State& state, long long allocations, int frames) {
    state.counters["allocs_per_cycle"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["frames_per_cycle"] = benchmark::Counter(static_cast<double>(frames));
}

// Two lines at once (one row twice the width on the hexagon), again and again.
void BM_BreakCycle(benchmark::State& state) {
    Scene scene(state.range(0) != 0, state.range(1) != 0);
    std::vector<BlocksGridItem*> cells = scene.Rows(3, 4);
    int shift = 0;
    for (int i = 0; i < 3; ++i) scene.RunBreak(cells, shift++);  // warm pools and buffers
    int frames = 0;
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) frames = scene.RunBreak(cells, shift++);
    Report(state, static_cast<long long>(Bench::AllocationCount() - before), frames);
    state.SetLabel(std::string(state.range(0) ? "hexagon" : "square") + (state.range(1) ? " flower" : " hex"));
}

// A game over of the whole board, then the continue that fades it off.
void BM_GameoverCycle(benchmark::State& state) {
    Scene scene(state.range(0) != 0, true);
    std::vector<BlocksGridItem*> cells = scene.Rows(0, 7);
    for (int i = 0; i < 3; ++i) scene.RunGameover(cells);
    int frames = 0;
    const uint64_t before = Bench::AllocationCount();
    for (auto _ : state) frames = scene.RunGameover(cells);
    Report(state, static_cast<long long>(Bench::AllocationCount() - before), frames);
    state.SetLabel(state.range(0) ? "hexagon" : "square");
}

}  // namespace

BENCHMARK(BM_BreakCycle)->Args({0, 1})->Args({0, 0})->Args({1, 1})->Args({1, 0})->ArgNames({"hex", "flower"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameoverCycle)->Arg(0)->Arg(1)->ArgName("hex")->Unit(benchmark::kMicrosecond);
