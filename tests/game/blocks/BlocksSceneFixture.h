// A small block scene for driving the board and the tray with real pointer events:
// a 540 x 960 canvas, a board (square 8 x 8 or hexagon 8 x 15) with its cell
// template, a tray with its strip, pool, bomb parent, drag area, blocker, rotator,
// dealer and deal animator, and a fake game host. Deals are scripted through a
// fake tutorial (by shape index) so each test knows its pieces.
#pragma once
#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "drive/Finger.h"
#include "framework/core/ISceneController.h"
#include "framework/generic/MathExtensions.h"
#include "framework/tween/TweenComponents.h"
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
    // A drop's gauge step (the game model fed the gauge).
    void ShowGaugeStep(float inc) override {
        gauge.push_back(inc);
        tray->ShowGaugeStep();
    }
    BlocksGame& Game() override { return *game; }
    std::unique_ptr<BlocksGame> game;
    bool CanRotate() const override { return tray->CanRotate(); }
    bool OnSelectItemDragged(BlocksSelectItem& item) override { return grid->ProcessDraggedItem(item); }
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

struct BlocksScene {
    explicit BlocksScene(Shape shape = Shape::Square, std::vector<std::vector<int>> deals = {},
                         TrayAnim anim = TrayAnim::Plain, Vector2 screen = {540, 960})
        : world(screen), hex(shape == Shape::Hexagon) {
        Quillon::MathExtensions::SetSeedSource(20261222);
        tutorial.deals.assign(deals.begin(), deals.end());
        canvas = world.CreateObject("canvas");
        canvas->AddComponent<Platform::UiCanvas>();
        canvas->AddComponent<Platform::UiScaler>()->Apply();
        BuildBoard();
        BuildTray(anim);
        drag = world.CreateObject("drag", canvas);
        drag->Rect().Stretch();
        tray->m_dragArea = drag;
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

    void BuildBoard() {
        const Vector2 cell = hex ? Vector2{62, 54} : Vector2{60, 60};
        const int cols = hex ? 15 : 8;
        const int rows = 8;
        board = world.CreateObject("board", canvas);
        board->Rect().anchoredPosition = {0, 150};
        board->Rect().sizeDelta = hex ? Vector2{cell.x * 0.5f * float(cols + 1), cell.y * rows}
                                      : Vector2{cell.x * cols, cell.y * rows};
        if (hex) {
            gridSpace = {cell.x * 0.5f, cell.y};
            gridPosOffset = {cell.x * 0.5f, -cell.y * 0.5f};
        } else {
            gridSpace = cell;
            gridPosOffset = {cell.x * 0.5f, -cell.y * 0.5f};
        }
        SceneObject* tpl = world.CreateObject("cell", board);
        tpl->Rect().sizeDelta = cell;
        auto* item = tpl->AddComponent<BlocksGridItem>();
        auto image = [&](const char* name) {
            SceneObject* o = world.CreateObject(name, tpl);
            o->Rect().sizeDelta = {cell.x - 4, cell.y - 4};
            o->SetActive(false);
            auto* img = o->AddComponent<Platform::UiImage>();
            img->catchesPointer = false;
            return img;
        };
        item->m_imgHighlight = image("highlight");
        item->m_imgCanFill = image("canfill");
        item->m_imgFilled = image("filled");
        item->m_imgHelper = image("helper");
        item->m_imgLineHighlight = image("linehighlight");
        SceneObject* label = world.CreateObject("label", tpl);
        item->m_text = label->AddComponent<Platform::UiText>();

        SceneObject* anims = world.CreateObject("animators", canvas);
        if (hex) {
            grid = board->AddComponent<BlocksHexaGrid>();
        } else {
            grid = board->AddComponent<BlocksRectGrid>();
        }
        grid->m_cellTemplate = tpl;
        grid->m_totalRow = rows;
        grid->m_totalCol = cols;
        grid->m_breakAnimator = anims->AddComponent<BlocksGridBreakAnimator>();
        grid->m_gameoverAnimator = anims->AddComponent<BlocksGridGameoverAnimator>();
        grid->m_placeAnimator = anims->AddComponent<BlocksGridPlaceAnimator>();
    }

    void BuildTray(TrayAnim anim) {
        trayObj = world.CreateObject("tray", canvas);
        trayObj->Rect().anchoredPosition = {0, -300};
        trayObj->Rect().sizeDelta = {540, 220};
        tray = trayObj->AddComponent<BlocksSelect>();
        tray->m_initialItemScale = 0.5f;
        tray->m_maxColRowPerBlock = hex ? 4.0f : 3.0f;
        auto child = [&](const char* name, Vector2 size) {
            SceneObject* o = world.CreateObject(name, trayObj);
            o->Rect().sizeDelta = size;
            return o;
        };
        SceneObject* pool = child("pool", {0, 0});
        pool->SetActive(false);
        tray->m_parentPool = &pool->Rect();
        tray->m_parentActive = &child("active", {540, 200})->Rect();
        tray->m_parentBomb = &child("bomb", {200, 200})->Rect();

        // The piece template: a see-through hit box, the cell group, two decorations.
        SceneObject* tpl = world.CreateObject("piece", pool);
        tpl->AddComponent<Platform::UiImage>()->color = Platform::Color::Clear();
        BlocksSelectItem* item = hex ? static_cast<BlocksSelectItem*>(tpl->AddComponent<BlocksSelectHexItem>())
                                     : static_cast<BlocksSelectItem*>(tpl->AddComponent<BlocksSelectRectItem>());
        SceneObject* images = world.CreateObject("images", tpl);
        images->Rect().Stretch();
        item->m_parentImages = &images->Rect();
        auto decoration = [&](const char* name) {
            SceneObject* o = world.CreateObject(name, tpl);
            o->SetActive(false);
            auto* t = o->AddComponent<Quillon::Tween::TweenRotation>();
            t->m_type = Quillon::Tween::TargetType::Rect;
            t->m_rotationData = {Quillon::Tween::RotationData(360.0f, 2.0f, Quillon::Tween::Easing::Linear)};
            t->m_loopData = Quillon::Tween::LoopData(-1);
            return t;
        };
        item->m_tweenRotate = decoration("rotate_deco");
        item->m_tweenBomb = decoration("bomb_deco");
        tray->m_templateItem = tpl;

        SceneObject* blocker = child("blocker", {540, 220});
        blocker->AddComponent<Platform::UiImage>()->color = Platform::Color::Clear();
        tray->m_blocker = blocker->AddComponent<Platform::UiAlphaGroup>();

        SceneObject* rot = world.CreateObject("rotator", canvas);
        rot->Rect().anchoredPosition = {200, -120};
        rot->Rect().sizeDelta = {80, 80};
        rot->AddComponent<Platform::UiImage>();
        rotator = rot->AddComponent<BlocksSelectRotator>();
        SceneObject* gauge = world.CreateObject("gauge", rot);
        rotator->m_imgGauge = gauge->AddComponent<Platform::UiImage>();
        rotator->m_imgGauge->type = Platform::ImageType::Filled;
        rotator->m_imgGauge->catchesPointer = false;
        rotator->m_txtCount = world.CreateObject("count", rot)->AddComponent<Platform::UiText>();
        rotator->m_totalIndicator = world.CreateObject("indicator", rot);
        auto* pulse = rot->AddComponent<Quillon::Tween::TweenScale>();
        pulse->m_type = Quillon::Tween::TargetType::Rect;
        pulse->m_scaleData = {Quillon::Tween::ScaleData({1.1f, 1.1f}, 0.1f, Quillon::Tween::Easing::Linear),
                              Quillon::Tween::ScaleData({1.0f, 1.0f}, 0.1f, Quillon::Tween::Easing::Linear)};
        rotator->m_tweenScale = pulse;
        tray->m_rotator = rotator;

        tray->m_randomer = trayObj->AddComponent<BlocksSelectRandom>();
        switch (anim) {
            case TrayAnim::Plain: tray->m_animator = trayObj->AddComponent<BlocksSelectAnimator>(); break;
            case TrayAnim::Fade: tray->m_animator = trayObj->AddComponent<BlocksSelectAnimatorFade>(); break;
            case TrayAnim::FromLeft: tray->m_animator = trayObj->AddComponent<BlocksSelectAnimatorFromLeft>(); break;
        }
        tray->m_animator->m_selectArea = tray->m_parentActive;
    }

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
