// Board animators in steady play, on the game's own board of each look: one break (or
// one game over and its continue) from the hand-over to the last removed copy, on warm
// pools, timing the whole cycle and counting heap allocations. Goal: no allocation once the pools are warm.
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
#include "scenes/BlockScene.h"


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

// The game's own board (the scene builder's, without the game around it) of a look:
// its break animator (blooms on the flower looks, pops on the others), its game-over
// animator, layers and emitters.
struct Scene {
    Platform::World world{{540, 960}};
    Host host;
    BlocksGrid* grid = nullptr;
    BlocksGridBreakAnimator* brk = nullptr;
    BlocksGridGameoverAnimator* over = nullptr;
    Platform::SpritePtr cellPicture = Picture("cell", 128, 128);

    explicit Scene(const Scenes::LookInfo& look) {
        const Scenes::BlockSceneParts parts = Scenes::BuildBlockScene(world, look, {.boardAndTrayOnly = true});
        grid = parts.grid;
        brk = grid->m_breakAnimator;
        over = grid->m_gameoverAnimator;
        world.CreatePass(parts.canvas);
        host.game = MakeBlocksGame(look.Mode().board);
        grid->InitGrid(host, parts.gridPosOffset, parts.gridSpace);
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

// The look of a board kind (hex) whose cleared cells bloom (flower) or pop.
const Scenes::LookInfo& LookOf(bool hex, bool flower) {
    for (const Scenes::LookInfo& look : Scenes::kBlockLooks)
        if (look.Hexagon() == hex && look.blooms == flower) return look;
    std::abort();  // every pairing has a look
}

void Report(benchmark::State& state, long long allocations, int frames) {
    state.counters["allocs_per_cycle"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["frames_per_cycle"] = benchmark::Counter(static_cast<double>(frames));
}

// Two lines at once (one row twice the width on the hexagon), again and again.
void BM_BreakCycle(benchmark::State& state) {
    Scene scene(LookOf(state.range(0) != 0, state.range(1) != 0));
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
    Scene scene(LookOf(state.range(0) != 0, true));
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
