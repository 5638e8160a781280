#include "scenes/BricksScene.h"

#include <array>
#include <iterator>
#include <memory>
#include <string>

#include "framework/ui/Screens.h"
#include "game/blocks/BlocksGameSfxController.h"
#include "game/blocks/effects/BlocksParticleController.h"
#include "game/blocks/hud/BlocksUIController.h"
#include "game/bricks/BricksFallAnimators.h"
#include "game/bricks/BricksFallBrick.h"
#include "game/bricks/BricksFallGameController.h"
#include "game/bricks/BricksFallGrid.h"
#include "game/bricks/BricksFallMovers.h"
#include "game/bricks/BricksFallTutorialController.h"
#include "game/bricks/rules/BricksGame.h"
#include "game/bricks/rules/BricksWell.h"
#include "game/bricks/rules/SpawnPatterns.h"
#include "scenes/SceneKit.h"

namespace Fernwick::Blocks::Scenes {

using namespace Quillon::Tween;
using Platform::UiRect;
using Platform::World;

namespace {

// ---- Layout (units of the 540 x 960 design, y up from the centre) ----

// The well: 8 x 12 cells of 60 in a 12-unit frame, under the top bar.
constexpr float kCell = 60;
constexpr Vector2 kWellCentre{0, -44};
constexpr Vector2 kWellArea{480, 720};
constexpr Vector2 kWellArt{504, 744};
constexpr float kWellAbove = 372;  // from the centre to the frame's top
constexpr float kWellBelow = 372;
constexpr float kBottomMargin = 14;
constexpr float kWellMaxGap = 110;
// Column lights take the top bar's orange (the game sets their alpha).
constexpr Color kColumnTint = Color::Rgb(0xFF7A1A);
// The warning glow covers rows 0 to 2.
constexpr Vector2 kWarningSize{480, 180};
// The script's hand positions are taken from this point of the well.
constexpr Vector2 kHandOrigin{8, 138};
constexpr Vector2 kHintPos{0, kWellAbove + 30};  // over the frame, under the top bar
constexpr Vector2 kHintSize{500, 36};

// Colour names of the brick pictures, in the game's colour order.
constexpr std::array<const char*, 6> kColours = {"red", "green", "blue", "yellow", "pink", "purple"};
constexpr std::array<GridColor, 6> kGridColours = {GridColor::Red,    GridColor::Green, GridColor::Blue,
                                                   GridColor::Yellow, GridColor::Pink,  GridColor::Purple};

class Builder {
public:
    Builder(World& world, const LookInfo& look) : kit(world), look(look) {}
    void Build();

private:
    std::string Art(const std::string& suffix) const { return std::string(look.art) + "_" + suffix; }
    void Well(SceneObject* column);
    void Bricks(SceneObject* well);
    void Animators(SceneObject* well);
    void Hand(SceneObject* root);
    void Pictures();

    SceneKit kit;
    const LookInfo& look;
    SceneObject* m_canvas = nullptr;
    SceneObject* m_controllerObj = nullptr;
    BricksFallGameController* m_game = nullptr;
    BlocksUIController* m_ui = nullptr;
    BricksFallGameScreenController* m_fit = nullptr;
    BricksFallGrid* m_grid = nullptr;
    BricksFallTutorialController* m_tutorial = nullptr;
    SceneObject* m_wellRoot = nullptr;
    SceneObject* m_brickPlace = nullptr;
    std::unique_ptr<HudBuilder> m_hud;
};

void Builder::Build() {
    World& world = kit.World();
    m_canvas = kit.Canvas("GameCanvas");
    kit.Backdrop(m_canvas, Art("background"));

    m_controllerObj = world.CreateObject("GameController");
    m_game = m_controllerObj->AddComponent<BricksFallGameController>();
    m_ui = m_controllerObj->AddComponent<BlocksUIController>();
    auto* sfx = m_controllerObj->AddComponent<BlocksGameSfxController>();
    m_fit = m_controllerObj->AddComponent<BricksFallGameScreenController>();
    m_tutorial = m_controllerObj->AddComponent<BricksFallTutorialController>();
    m_game->m_brickMoverSwipe = m_controllerObj->AddComponent<BricksFallBrickMoverSwipe>();
    m_game->m_brickMoverDown = m_controllerObj->AddComponent<BricksFallBrickMoverDown>();

    SceneObject* column = kit.Node(m_canvas, "MainScreen", {}, kReference);
    column->AddComponent<ColumnFit>();
    Well(column);
    m_hud = std::make_unique<HudBuilder>(kit, look, m_ui, m_fit);
    UiRect* bar = m_hud->TopBar(column);
    // The well stays under the bar on tall screens, the spare room below it.
    auto* centre = m_wellRoot->AddComponent<CentreUnder>();
    centre->m_bar = bar;
    centre->m_above = kWellAbove;
    centre->m_below = kWellBelow;
    centre->m_minGap = kReference.y * 0.5f - kTopBarHeight - kWellAbove - kWellCentre.y;
    centre->m_bottomMargin = kBottomMargin;
    centre->m_maxGap = kWellMaxGap;
    m_hud->ContinueScreen(m_canvas);
    m_hud->EndScreen(m_canvas);

    m_fit->m_mainCanvas = &m_canvas->Rect();
    m_fit->m_mainScreen = &column->Rect();
    m_fit->m_originalWidth = kReference.x;
    m_fit->m_objectToScale.push_back(&m_wellRoot->Rect());

    m_game->m_UIController = m_ui;
    m_game->m_gameSfxController = sfx;
    m_game->m_mainCanvas = &m_canvas->Rect();
    m_game->m_grid = m_grid;
    m_game->m_tutorialController = m_tutorial;
    m_game->m_screenController = m_fit;
    // Cell (0, 0)'s centre is half a cell in from the well's top-left corner.
    m_game->m_gridPosOffset = {kCell * 0.5f, -kCell * 0.5f};
    m_game->m_gridSpace = {kCell, kCell};
    Pictures();

    m_hud->FinishScene(m_canvas, m_controllerObj);
}

void Builder::Pictures() {
    // A family per form a game can show (its six colours), and the vertical pair drawn turned.
    BrickSpritesData turned;
    for (size_t c = 0; c < kColours.size(); ++c)
        turned.m_pieces.push_back({kGridColours[c], kit.Sprite(Art("brick" + std::to_string(kPairForm) + "_" + kColours[c]))});
    for (int f = 0; f < kBrickFormCount; ++f) {
        if (f == kVerticalPairForm || !FormCanShow(f)) continue;
        BrickSpritesData family;
        for (size_t c = 0; c < kColours.size(); ++c)
            family.m_pieces.push_back({kGridColours[c], kit.Sprite(Art("brick" + std::to_string(f) + "_" + kColours[c]))});
        family.m_itemDataIndex.push_back({f, 0.0f});
        m_game->m_spriteData.push_back(std::move(family));
    }
    turned.m_itemDataIndex.push_back({kVerticalPairForm, 90.0f});
    m_game->m_spriteData.push_back(std::move(turned));
}

void Builder::Well(SceneObject* column) {
    m_wellRoot = kit.Node(column, "WellRoot", kWellCentre, kWellArt);
    kit.Image(m_wellRoot, "art", Art("well"), {}, kWellArt);

    SceneObject* well = kit.Node(m_wellRoot, kWellObject, {}, kWellArea);
    m_grid = well->AddComponent<BricksFallGrid>();
    m_grid->m_totalCol = kWellCols;
    m_grid->m_totalRow = kWellRows;

    // Cells: the art draws them; each keeps a hidden label of the covering brick.
    SceneObject* cells = kit.Stretched(well, "Cells");
    SceneObject* cell = kit.Node(cells, "Cell", {}, {kCell, kCell});
    auto* item = cell->AddComponent<BricksFallGridItem>();
    UiText* label = kit.Text(cell, "index", "-1", {}, {kCell, kCell}, 16, TextStyle::Ink);
    label->Object()->SetActive(false);
    item->m_brickIndexText = label;
    m_grid->m_cellTemplate = cell;

    // Column lights, under the bricks.
    SceneObject* lights = kit.Stretched(well, "ColumnIndicators");
    UiImage* light = kit.Image(lights, "ColIndicator", Art("column"), {}, {kCell, kWellArea.y}, kColumnTint);
    light->color.a = 0.0f;
    m_grid->m_colIndicatorTemplate = light->Object();

    // The ghost where a slid brick started.
    SceneObject* ghost = kit.Node(well, "StartPosIndicator", {}, {kCell, kCell});
    ghost->Rect().pivot = {0, 1};
    kit.Image(ghost, "image", "", {}, {kCell, kCell});
    ghost->SetActive(false);
    m_grid->m_startPosIndicator = &ghost->Rect();

    Bricks(well);

    UiImage* warning = kit.Image(well, "Warning", Art("warning"), {0, kWellArea.y * 0.5f - kWarningSize.y * 0.5f}, kWarningSize);
    warning->color.a = 0.0f;
    m_grid->m_warningRect = warning;

    Animators(well);

    // The continue's flash over the rows it breaks.
    const float firstRow = float(kRowsToBreakOnContinue[0]);
    const float rows = float(std::size(kRowsToBreakOnContinue));
    const Vector2 flashSize{kWellArea.x, rows * kCell};
    const Vector2 flashAt{0, kWellArea.y * 0.5f - (firstRow + rows * 0.5f) * kCell};
    UiImage* flash = kit.Quad(well, "BreakIndicator", Color::White().WithAlpha(0.0f), flashAt, flashSize);
    // Everything a finger does on the well is taken here while a turn resolves.
    UiImage* blocker = kit.Quad(m_wellRoot, "InputBlocker", Color::Clear(), {}, kWellArt);
    blocker->catchesPointer = true;
    m_grid->m_inputBlocker = blocker->Object()->AddComponent<Platform::UiAlphaGroup>();
    m_grid->m_gameoverAnimator->m_breakIndicator = flash;

    Hand(m_wellRoot);
}

void Builder::Bricks(SceneObject* well) {
    m_brickPlace = kit.Stretched(well, kBrickPlace);
    m_grid->m_brickPlace = &m_brickPlace->Rect();
    SceneObject* poolObj = kit.Node(well, "BrickPool");
    poolObj->SetActive(false);
    auto* pool = poolObj->AddComponent<BricksFallBrickPool>();

    // The brick template: its rect's anchored position is its origin cell's top-left corner.
    SceneObject* brick = kit.Node(poolObj, "Brick", {}, {kCell, kCell});
    brick->Rect().pivot = {0, 1};
    auto* b = brick->AddComponent<BricksFallBrick>();
    b->m_image = kit.Image(brick, "picture", "", {}, {kCell, kCell});
    b->m_image->Rect().anchorMin = b->m_image->Rect().anchorMax = {0.5f, 0.5f};
    UiImage* tap = kit.Quad(brick, "TapArea", Color::Clear(), {}, {kCell, kCell});
    tap->Rect().anchorMin = tap->Rect().anchorMax = {0, 1};
    tap->Rect().pivot = {0, 1};
    tap->catchesPointer = true;
    // The well cell the tap area covers, "row, column" (kept hidden in play, as the cells' labels).
    UiText* cellLabel = kit.Text(tap->Object(), "cell", "", {kCell * 0.5f, -kCell * 0.5f}, {kCell, kCell}, 14, TextStyle::Ink);
    cellLabel->Object()->SetActive(false);
    tap->Object()->SetActive(false);
    b->m_tapAreaTemplate = &tap->Rect();
    pool->m_template = b;
    m_game->m_brickPool = pool;
}

void Builder::Animators(SceneObject* well) {
    SceneObject* animation = kit.Stretched(well, "AnimationLayer");
    SceneObject* particles = kit.Stretched(well, "ParticleLayer");
    auto emitter = [&](const char* name, ParticleType type, std::vector<std::string> sprites, int total) {
        BlocksParticleController* e = kit.Emitter(particles, name, type, sprites, total, false, {}, {80, 80});
        e->Object()->SetActive(false);
        return e;
    };
    SceneObject* obj = kit.World().CreateObject("WellAnimators", m_canvas);
    auto* breaker = obj->AddComponent<BricksFallGridBreakAnimator>();
    breaker->m_gridAnimationLayer = &animation->Rect();
    breaker->m_particleLayer = &particles->Rect();
    breaker->m_particleControllerTemplate = {emitter("Sparks", ParticleType::Spread, {"particle_spark"}, 4),
                                             emitter("Glints", ParticleType::Twinkle, {"particle_twinkle"}, 2)};
    m_grid->m_breakAnimator = breaker;
    m_grid->m_gameoverAnimator = obj->AddComponent<BricksFallGameoverAnimator>();
}

void Builder::Hand(SceneObject* root) {
    SceneObject* space = kit.Node(root, "HandSpace", kHandOrigin, {0, 0});
    // What to do, over the well, while the hand shows it.
    // The scripts point at a brick's top cell and the tallest is two cells: the fingertip
    // sits just under it, clear of the brick and of the columns it slides to.
    m_tutorial->m_tutorialHand = &kit.TutorialHand(space, root, "tutorial_slide", kHintPos, kHintSize, kCell * 1.6f)->Rect();
}

}  // namespace

void BuildBricksScene(World& world, const LookInfo& look) { Builder(world, look).Build(); }

}  // namespace Fernwick::Blocks::Scenes
