// The game's board and tray (the scene builder's, without the game around them) for
// driving with real pointer events: a 540 x 960 canvas, a board (square 8 x 8 or
// hexagon 8 x 15), a tray with its rotator, dealer and deal animator, and a fake game
// host. Deals are scripted through a fake tutorial (by shape index) so each test
// knows its pieces.
#pragma once
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "drive/Finger.h"
#include "framework/core/ISceneController.h"
#include "framework/generic/MathExtensions.h"
#include "game/blocks/IBlocksGameHost.h"
#include "game/blocks/board/BlocksGrid.h"
#include "game/blocks/effects/BlocksGridAnimator.h"
#include "game/blocks/effects/BlocksSelectAnimator.h"
#include "game/blocks/tray/BlocksSelect.h"
#include "game/blocks/tray/BlocksSelectItem.h"
#include "game/blocks/tray/BlocksSelectRandom.h"
#include "game/blocks/tray/BlocksSelectRotator.h"
#include "platform/Graphics.h"
#include "platform/World.h"
#include "scenes/BlockScene.h"

namespace BlocksTest {

using namespace Fernwick::Blocks;
using Platform::SceneObject;
using Platform::Vector2;

struct NoStarter : Quillon::Core::ISceneStarter {
    Quillon::Core::QuillonEngine* Engine() const override { return nullptr; }
    const std::vector<Quillon::Core::ISceneController*>& Controllers() const override { return controllers; }
    std::vector<Quillon::Core::ISceneController*> controllers;
};

// Deals the listed shapes in turn (the first pool piece of each shape), then lets the dealer draw.
struct ScriptedDeals : IBlocksTutorialHost {
    std::deque<std::vector<int>> deals;
    bool acceptDrops = true;

    bool IsNeedTutorial() const override { return !deals.empty(); }
    bool IsValidTutorialGridPlacement(const std::vector<BlocksGridItem*>&) override { return acceptDrops; }
    std::vector<BlocksSelectItem*> GetTutorialSelectItems(std::vector<BlocksSelectItem*>& pool) override {
        std::vector<BlocksSelectItem*> out;
        if (deals.empty()) return out;
        for (int shape : deals.front())
            for (size_t i = 0; i < pool.size(); ++i)
                if (pool[i]->IndexShape() == shape) {
                    out.push_back(pool[i]);
                    pool.erase(pool.begin() + static_cast<long>(i));
                    break;
                }
        deals.pop_front();
        return out;
    }
};

struct Scored {
    int score = 0;
    Vector2 pos{};
    bool playSfx = false;
};

struct FakeHost : IBlocksGameHost {
    BlocksGrid* grid = nullptr;
    BlocksSelect* tray = nullptr;
    ScriptedDeals* tutorial = nullptr;
    Platform::SpritePtr sprite = std::make_shared<Platform::Sprite>(Platform::Sprite{"cell_red", 56, 56, nullptr});
    std::vector<Scored> scored;
    std::vector<float> gauge;
    bool gameOver = false;
    int gameOverCalls = 0;
    int animationDone = 0;
    int fitTests = 0;
    float gridRatio = 1.0f;

    void OnScored(int score, Vector2 pos, bool playSfx) override { scored.push_back({score, pos, playSfx}); }
    void OnAddRotate(float inc) override {
        gauge.push_back(inc);
        tray->OnAddRotate(inc);
    }
    BlocksGame& Game() override { return *game; }
    std::unique_ptr<BlocksGame> game;
    bool CanRotate() const override { return tray->CanRotate(); }
    // The drop as the game controller plays it, noting what the HUD and gauge are handed.
    bool OnSelectItemDragged(BlocksSelectItem& item) override {
        const std::optional<BoardRules::Placement> target = grid->ProcessDraggedItem(item);
        if (!target) return false;
        BlocksSelect* select = tray;
        const BlocksTurn turn =
            game->PlayTurn(item.Id(), *target, item.GetColor(), [select](int id) { return select->FitTest(id); });
        scored.push_back({turn.drop.piecePoints, {}, false});
        if (const std::optional<Vector2> linesAt = grid->ShowTurn(item, turn))
            scored.push_back({turn.drop.linePoints, *linesAt, true});
        gauge.push_back(turn.drop.gaugeIncrement);
        tray->ShowGaugeStep();
        return true;
    }
    void OnSelectItemDragging(BlocksSelectItem& item) override { grid->ProcessDraggingItem(item); }
    bool CanPlaceOnGrid(BlocksSelectItem& item) override {
        ++fitTests;
        return grid->CanPlaceOnGrid(item);
    }
    Vector2 GetBlockPieceSize() const override { return grid->GetBlockPieceSize(); }
    float GetGridRatio() const override { return gridRatio; }
    Platform::SpritePtr RandomSprite(GridColor& color) override {
        color = GridColor::Red;
        return sprite;
    }
    void SetGameover() override {
        gameOver = true;
        ++gameOverCalls;
        grid->Gameover();
    }
    bool IsGameOver() const override { return gameOver; }
    void GameoverGridAnimationDone() override { ++animationDone; }
    IBlocksTutorialHost* GetTutorialController() override { return tutorial; }
};

// Runs the board and tray updates each frame, as the game controller does.
struct Driver : Platform::Component<Driver> {
    BlocksGrid* grid = nullptr;
    BlocksSelect* tray = nullptr;
    void OnFrame(float dt) override {
        if (grid && grid->IsInitialised()) grid->UpdateGrid(dt);
        if (tray) tray->UpdateSelect(dt);
    }
};

enum class Shape { Square, Hexagon };
enum class TrayAnim { Plain, Fade, FromLeft };

// The look whose tray animator the test asks for: the flower looks fade pieces in,
// the others slide them in; the plain animator is an option of any look.
inline const Fernwick::Blocks::Scenes::LookInfo& LookFor(Shape shape, TrayAnim anim) {
    using Fernwick::Blocks::Scenes::kLooks;
    const bool hex = shape == Shape::Hexagon;
    const int flower = hex ? 3 : 0;
    const int plain = hex ? 1 : 2;
    return kLooks[static_cast<size_t>(anim == TrayAnim::FromLeft ? plain : anim == TrayAnim::Fade ? flower : hex ? 1 : 0)];
}

struct BlocksScene {
    explicit BlocksScene(Shape shape = Shape::Square, std::vector<std::vector<int>> deals = {},
                         TrayAnim anim = TrayAnim::Plain, Vector2 screen = {540, 960})
        : world(screen), hex(shape == Shape::Hexagon) {
        Quillon::MathExtensions::SetSeedSource(20261222);
        tutorial.deals.assign(deals.begin(), deals.end());
        // The game's own board and tray, without the game around them.
        const Fernwick::Blocks::Scenes::BlockSceneParts parts = Fernwick::Blocks::Scenes::BuildBlockScene(
            world, LookFor(shape, anim),
            {.plainMotion = anim == TrayAnim::Plain, .hiddenGauge = true, .boardAndTrayOnly = true});
        canvas = parts.canvas;
        grid = parts.grid;
        board = grid->Object();
        tray = parts.tray;
        trayObj = tray->Object();
        rotator = parts.rotator;
        drag = parts.dragArea;
        gridPosOffset = parts.gridPosOffset;
        gridSpace = parts.gridSpace;
        // Each cell shows its coordinates.
        SceneObject* label = world.CreateObject("label", grid->m_cellTemplate);
        grid->m_cellTemplate->GetComponent<BlocksGridItem>()->m_text = label->AddComponent<Platform::UiText>();
        SceneObject* driverObj = world.CreateObject("driver", canvas);
        driver = driverObj->AddComponent<Driver>();
        world.CreatePass(canvas);

        host.grid = grid;
        host.tray = tray;
        host.tutorial = &tutorial;
        if (hex) {
            catalogue = std::make_unique<BlocksHexaItemData>();
        } else {
            catalogue = std::make_unique<BlocksFlowersItemData>();
        }
        catalogue->InitData();
        // The fake feeds the gauge in every shape, as a mode with the gauge does.
        host.game = MakeBlocksGame(hex ? BoardKind::Hexagon : BoardKind::Square);
        host.game->Prepare(*catalogue, true);
        grid->InitGrid(host, gridPosOffset, gridSpace);
        tray->InitSelect(starter, host, *catalogue);
        driver->grid = grid;
        driver->tray = tray;
        Step();  // the deal animation of the plain animator ends on the first update
    }
    ~BlocksScene() { Quillon::MathExtensions::ClearSeedSource(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(1 / 60.0f);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    BlocksGridItem* Cell(int r, int c) const { return grid->JaggedGrid(r, c); }
    // Fills cells straight into the board, as the tutorial does.
    void Fill(std::initializer_list<std::pair<int, int>> cells) {
        for (auto [r, c] : cells) Cell(r, c)->SetFilled(true, host.sprite, GridColor::Blue);
    }
    BlocksSelectItem* Dealt(size_t i) const { return tray->GetActives().at(i); }

    // Screen pixels are world units.
    static Vector2 WorldOf(const Platform::UiRect* rect) { return rect->WorldPosition(); }

    // The fingers (drive/Finger.h), a frame after each sample.
    Drive::Finger& FingerOf(int finger) { return fingers[static_cast<size_t>(finger)]; }
    // Presses a piece at its centre, keeping the finger down.
    void Press(BlocksSelectItem* piece, int finger = 0) { FingerOf(finger).Down(WorldOf(piece->ItemRect())); }
    void MoveTo(Vector2 to, int finger = 0, int steps = 1) { FingerOf(finger).MoveTo(to, steps); }
    void Release(int finger = 0) { FingerOf(finger).Up(); }
    // Starts dragging the piece: press at its centre, then slide up by 150 units.
    void StartDrag(BlocksSelectItem* piece, int finger = 0) {
        Press(piece, finger);
        MoveTo(FingerOf(finger).Position() + Drive::DragPath{}.lift, finger, Drive::DragPath{}.liftSteps);
    }
    // Moves the dragged piece so that its first cell lies on the cell (or any world point).
    void HoverOver(BlocksSelectItem* piece, Vector2 target, int finger = 0) {
        MoveTo(Drive::FingerForFirstCell(*piece, FingerOf(finger).Position(), target), finger, Drive::DragPath{}.aimSteps);
    }
    // A whole drag: onto `target` (world point of the first cell) and release.
    void DragTo(BlocksSelectItem* piece, Vector2 target) { Drive::DragFirstCellTo(FingerOf(0), *piece, target); }
    void DragToCell(BlocksSelectItem* piece, int r, int c) { DragTo(piece, WorldOf(Cell(r, c)->ItemRect())); }
    void Tap(SceneObject* obj, Vector2 slide = {}) {
        Drive::Finger& f = FingerOf(0);
        const Vector2 at = WorldOf(&obj->Rect());
        f.Down(at);
        if (slide.x != 0 || slide.y != 0) f.MoveTo(at + slide, 2);
        f.Up();
    }

    Platform::World world;
    bool hex = false;
    SceneObject* canvas = nullptr;
    SceneObject* board = nullptr;
    SceneObject* trayObj = nullptr;
    SceneObject* drag = nullptr;
    BlocksGrid* grid = nullptr;
    BlocksSelect* tray = nullptr;
    BlocksSelectRotator* rotator = nullptr;
    Driver* driver = nullptr;
    Vector2 gridPosOffset{};
    Vector2 gridSpace{};
    std::unique_ptr<BlocksItemData> catalogue;
    ScriptedDeals tutorial;
    FakeHost host;
    NoStarter starter;
    std::array<Drive::Finger, 4> fingers{Drive::Finger::OnWorld(world, 0), Drive::Finger::OnWorld(world, 1),
                                         Drive::Finger::OnWorld(world, 2), Drive::Finger::OnWorld(world, 3)};
};

}  // namespace BlocksTest
