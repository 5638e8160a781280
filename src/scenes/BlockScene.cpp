#include "scenes/BlockScene.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/Screens.h"
#include "game/blocks/BlocksGameSfxController.h"
#include "game/blocks/Constants.h"
#include "game/blocks/board/BlocksGrid.h"
#include "game/blocks/effects/BlocksGridAnimator.h"
#include "game/blocks/effects/BlocksParticleController.h"
#include "game/blocks/effects/BlocksSelectAnimator.h"
#include "game/blocks/flow/BlocksGameController.h"
#include "game/blocks/flow/BlocksGameScreenController.h"
#include "game/blocks/hud/BlocksUIController.h"
#include "game/blocks/rules/Modes.h"
#include "game/blocks/tray/BlocksSelect.h"
#include "game/blocks/tray/BlocksSelectItem.h"
#include "game/blocks/tray/BlocksSelectRandom.h"
#include "game/blocks/tray/BlocksSelectRotator.h"
#include "game/blocks/tutorial/BlocksTutorialController.h"
#include "scenes/GameHud.h"
#include "scenes/PromptSetup.h"
#include "scenes/SceneKit.h"

namespace Fernwick::Blocks::Scenes {

using namespace Quillon::Tween;
using Platform::TextAnchor;
using Platform::UiRect;
using Platform::World;

namespace {

// ---- Layout (units of the 540 x 960 design, y up from the centre) ----

// Board: the art behind, the cells on a pitch of 62 (squares) or 31 x 53.5 (triangles).
constexpr Vector2 kBoardCentre{0, 72};
constexpr Vector2 kBoardArea{540, 540};
// The stack of board, tray and gauge around the board's centre, for centring it on tall screens.
constexpr float kStackAbove = 270;
// Measured without the gauge: the tray's centre is 72 + 318 = 390 under the board's centre, and
// half its height of 170 adds 85, giving 475. Moving the board or the tray means working this out
// again.
constexpr float kStackBelow = 475;       // to the tray's foot
constexpr float kStackBelowGauge = 540;  // to the gauge's foot
constexpr float kStackBottomMargin = 12;
constexpr float kStackMaxGap = 110;
constexpr int kRows = 8;
constexpr int kSquareCols = 8;
constexpr int kHexCols = 15;
constexpr Vector2 kSquareCell{62, 62};
// An equilateral triangle 62 wide is about 53.7 high, so rows step by nearly a full triangle.
// Columns step by only half the width, 31, and neighbouring cell boxes overlap by half.
constexpr Vector2 kHexCell{62, 53.5f};
constexpr float kHexImageLift = 2.0f;  // a triangle's pictures sit towards its base
constexpr float kPreviewAlpha = 0.6f;
constexpr float kLinePointsFont = 46;

// Tray: three slots under the board, the gauge below its right end.
constexpr Vector2 kTrayCentre{0, -290};
constexpr Vector2 kTrayCentreNoGauge{0, -318};  // without the gauge the tray sits lower
constexpr Vector2 kTraySize{540, 170};
constexpr Vector2 kStripSize{510, 150};
constexpr float kSlotPitch = 170;
constexpr Vector2 kSlotSize{150, 150};
constexpr float kRestingScaleSquare = 0.62f;
constexpr float kRestingScaleHex = 0.74f;  // triangle pieces are smaller for their box
constexpr float kPieceBoxCells = 3;
// Out at the slot's corner, clear of the top-right cell of a three-wide piece.
constexpr Vector2 kRotateDecoPos{70, 70};
constexpr Vector2 kRotateDecoSize{34, 34};
constexpr Vector2 kBombDecoSize{130, 130};
// The horizontal room is tight: at x 206 the 122-wide ready picture ends at 206 + 61 = 267, three
// units inside the design's half width of 270.
constexpr Vector2 kGaugePos{206, -138};  // from the tray's centre: just clear of its foot, inside the design
constexpr Vector2 kGaugeSize{104, 104};
constexpr Vector2 kGaugeReadySize{122, 122};

// Tutorial hint, over the board.
constexpr Vector2 kHintPos{0, kBoardArea.y * 0.5f + 22};  // over the board, under the top bar
// Centred 292 above the board's centre, the 40-high hint spans 272 to 312 and so stays just clear
// of the board area, which ends at 270.
constexpr Vector2 kHintSize{500, 40};

// Indexed by the numeric value of GridColor, so the order must match the enum. The array takes its
// size from kGridColorCount: a colour added there without a name here would leave a null pointer
// that the picture names are then built from.
const std::array<const char*, kGridColorCount> kColourNames = {"red",  "green",    "blue",  "yellow", "pink",
                                                                "orange", "darkblue", "white", "purple", "special"};
// The palette a mode deals from (the special colour is kept for the bomb's look).
constexpr std::array<GridColor, 9> kPalette = {GridColor::Red,    GridColor::Green,  GridColor::Blue,
                                               GridColor::Yellow, GridColor::Pink,   GridColor::Orange,
                                               GridColor::DarkBlue, GridColor::White, GridColor::Purple};
// Petal pictures in the order the break animator indexes them.
constexpr std::array<const char*, 5> kPetals = {"red", "blue", "orange", "pink", "yellow"};

// Sizes only the picture behind the cells; where the cells lie comes from the cell pitch. The
// blooming hexagon art is 600 wide, so it reaches 30 units past the 540 board area on either side.
Vector2 BoardArt(const LookInfo& look) {
    if (!look.Hexagon()) return {540, 540};
    return look.blooms ? Vector2{600, 540} : Vector2{550, 490};
}

// Lives for one build. The members below are filled in step by step, and each method relies on
// those set by the ones that ran before it.
class Builder {
public:
    Builder(World& world, const LookInfo& look, const BlockSceneOptions& options)
        : kit(world), look(look), options(options), hex(look.Hexagon()), cell(look.Hexagon() ? kHexCell : kSquareCell),
          lift(look.Hexagon() ? kHexImageLift : 0.0f) {}

    // Gives a look its own picture: suffix "cell_red" becomes the look's art name followed by
    // "_cell_red". Pictures named without this call, such as "particle_spark" or "deco_bomb", are
    // shared by the looks.
    std::string Art(const std::string& suffix) const { return std::string(look.art) + "_" + suffix; }

    BlockSceneParts Build();

private:
    void Controllers(SceneObject* column);
    void Board(SceneObject* column);
    void Animators();
    void Tray(SceneObject* column);
    void Rotator(SceneObject* trayRoot);
    void Hand(SceneObject* column);
    UiImage* CellPicture(SceneObject* tpl, const char* name, const std::string& sprite, bool shown);

    SceneKit kit;
    // Held by reference, as are the options, so both must outlive the builder.
    const LookInfo& look;
    const BlockSceneOptions& options;
    const bool hex;
    const Vector2 cell;
    const float lift;

    SceneObject* m_canvas = nullptr;
    SceneObject* m_controllerObj = nullptr;
    BlocksGameController* m_game = nullptr;
    BlocksUIController* m_ui = nullptr;
    BlocksGameScreenController* m_fit = nullptr;
    BlocksTutorialController* m_tutorial = nullptr;
    BlocksGrid* m_grid = nullptr;
    SceneObject* m_board = nullptr;
    Platform::UiRect* m_boardRoot = nullptr;
    Platform::UiRect* m_topBar = nullptr;
    SceneObject* m_animationLayer = nullptr;
    SceneObject* m_particleLayer = nullptr;
    BlocksSelect* m_tray = nullptr;
    std::unique_ptr<HudBuilder> m_hud;
    BlockSceneParts m_parts;
};

BlockSceneParts Builder::Build() {
    World& world = kit.World();
    const bool whole = !options.boardAndTrayOnly;
    m_canvas = kit.Canvas("GameCanvas");
    if (whole) {
        kit.Backdrop(m_canvas, Art("background"));
        m_controllerObj = world.CreateObject("GameController");
        m_game = m_controllerObj->AddComponent<BlocksGameController>();
        m_ui = m_controllerObj->AddComponent<BlocksUIController>();
        m_controllerObj->AddComponent<BlocksGameSfxController>();
        m_fit = m_controllerObj->AddComponent<BlocksGameScreenController>();
        m_tutorial = m_controllerObj->AddComponent<BlocksTutorialController>();
    }

    // The play column: at most the design's width, centred; narrower windows scale
    // the board and the tray down to it.
    SceneObject* column = kit.Node(m_canvas, "MainScreen", {}, kReference);
    column->AddComponent<ColumnFit>();
    Board(column);
    Tray(column);
    if (whole) {
        Hand(column);
        m_hud = std::make_unique<HudBuilder>(kit, look, m_ui, m_fit);
        m_hud->SetScreenFade(options.screenFadeSeconds);
        m_topBar = m_hud->TopBar(column);
        // The board and the tray below it stay under the bar on tall screens.
        auto* centre = m_boardRoot->Owner()->AddComponent<CentreUnder>();
        centre->m_bar = m_topBar;
        centre->m_above = kStackAbove;
        centre->m_below = look.Rotation() ? kStackBelowGauge : kStackBelow;
        centre->m_minGap = kReference.y * 0.5f - kTopBarHeight - kStackAbove - kBoardCentre.y;
        centre->m_bottomMargin = kStackBottomMargin;
        // A very tall window keeps the board near the bar; the spare room goes below.
        centre->m_maxGap = kStackMaxGap;
    }
    SceneObject* drag = kit.Stretched(column, "DragArea");
    m_tray->m_dragArea = drag;
    if (whole) {
        m_hud->ContinueScreen(m_canvas);
        m_hud->EndScreen(m_canvas);
    }
    Animators();

    m_parts.canvas = m_canvas;
    m_parts.mainScreen = column;
    m_parts.grid = m_grid;
    m_parts.tray = m_tray;
    m_parts.rotator = m_tray->m_rotator;
    m_parts.dragArea = drag;
    // Cell (0, 0) sits half a cell in from the board rect's top-left corner.
    m_parts.gridPosOffset = {cell.x * 0.5f, -cell.y * 0.5f};
    m_parts.gridSpace = hex ? Vector2{cell.x * 0.5f, cell.y} : cell;
    if (whole) Controllers(column);
    return m_parts;
}

void Builder::Controllers(SceneObject* column) {
    m_fit->m_mainCanvas = &m_canvas->Rect();
    m_fit->m_mainScreen = &column->Rect();
    m_fit->m_originalWidth = kReference.x;

    m_game->m_UIController = m_ui;
    m_game->m_gameSfxController = m_controllerObj->GetComponent<BlocksGameSfxController>();
    m_game->m_mainCanvas = &m_canvas->Rect();
    m_game->m_grid = m_grid;
    m_game->m_itemData = MakeCatalogue(look.Mode().board);
    m_game->m_haveRotateFeature = look.Rotation();
    m_game->m_gridPosOffset = m_parts.gridPosOffset;
    m_game->m_gridSpace = m_parts.gridSpace;
    m_game->m_selection = m_tray;
    m_game->m_tutorialController = m_tutorial;
    m_game->m_screenController = m_fit;
    for (GridColor c : kPalette)
        m_game->m_pieces.push_back({c, kit.Sprite(Art(std::string("cell_") + kColourNames[static_cast<size_t>(c)]))});

    Quillon::UI::CScreenManager* screens = m_hud->FinishScene(m_canvas, m_controllerObj);

    m_parts.controller = m_game;
    m_parts.ui = m_ui;
    m_parts.tutorial = m_tutorial;
    m_parts.screens = screens;
    for (Quillon::UI::ViewComponent* view : m_hud->Screens()) {
        auto* screen = dynamic_cast<Quillon::UI::CScreen*>(view);
        if (!screen) continue;
        if (screen->m_data.m_viewId == Constants::ScreenGameContinue) m_parts.continueScreen = screen;
        if (screen->m_data.m_viewId == Constants::ScreenGameOver) m_parts.endScreen = screen;
    }
    m_parts.continueButton = m_hud->ButtonOf(HudAction::ContinuePlaying);
    m_parts.declineButton = m_hud->ButtonOf(HudAction::Decline);
    m_parts.restartButton = m_hud->ButtonOf(HudAction::Restart);
    m_parts.homeButton = m_hud->ButtonOf(HudAction::Home, m_parts.endScreen ? m_parts.endScreen->Object() : nullptr);
    m_parts.rateButton = m_hud->ButtonOf(HudAction::RateGame);
    m_parts.hand = m_tutorial->m_tutorialHand->Owner();
}

// One layer of the cell template, the size of a whole cell. The lift moves a triangle's picture up
// by 2 units and is zero for squares.
UiImage* Builder::CellPicture(SceneObject* tpl, const char* name, const std::string& sprite, bool shown) {
    UiImage* img = kit.Image(tpl, name, sprite, {0, lift}, cell);
    img->Object()->SetActive(shown);
    return img;
}

// Builds the board as a root that is moved and scaled as one, with the art, the rect of the cells
// and the score overlay inside it. Only a single template cell is made; the grid gets it together
// with the number of rows and columns.
void Builder::Board(SceneObject* column) {
    SceneObject* root = kit.Node(column, "BoardRoot", kBoardCentre, kBoardArea);
    m_boardRoot = &root->Rect();
    kit.Image(root, "art", Art("board"), {}, BoardArt(look));

    const int cols = hex ? kHexCols : kSquareCols;
    // The board rect holds the cell centres' layout: half a cell of margin round them.
    const Vector2 size = hex ? Vector2{cell.x * 0.5f * float(cols + 1), cell.y * float(kRows)}
                             : Vector2{cell.x * float(cols), cell.y * float(kRows)};
    // Both kinds of board come out 496 wide: 8 x 62 for squares, and 31 x (15 + 1) for triangles,
    // where the extra half cell makes up for the last box reaching past its step. The heights are
    // 496 and 428.
    m_board = kit.Node(root, "Board", {}, size);
    SceneObject* tpl = kit.Node(m_board, "Cell", {}, cell);
    auto* item = tpl->AddComponent<BlocksGridItem>();
    // Drawn in this order: the recess, the glow and ghost of a preview, the piece, the
    // preview of the dragged piece, the line highlight, the rotation hint.
    CellPicture(tpl, "empty", Art("cell_empty"), true);
    item->m_imgHighlight = CellPicture(tpl, "highlight", Art("cell_highlight"), false);
    // A child of the highlight, stretched to its size, so switching the highlight on or off takes
    // the ghost with it.
    kit.Image(item->m_imgHighlight->Object(), "ghost", Art("cell_preview"), {}, {})->Rect().Stretch();
    item->m_imgFilled = CellPicture(tpl, "filled", "", false);
    item->m_imgCanFill = CellPicture(tpl, "canfill", "", false);
    item->m_imgCanFill->color.a = kPreviewAlpha;
    item->m_imgLineHighlight = CellPicture(tpl, "line", Art("cell_line"), false);
    item->m_imgHelper = CellPicture(tpl, "hint", Art("cell_hint"), false);

    m_grid = hex ? static_cast<BlocksGrid*>(m_board->AddComponent<BlocksHexaGrid>())
                 : static_cast<BlocksGrid*>(m_board->AddComponent<BlocksRectGrid>());
    m_grid->m_cellTemplate = tpl;
    m_grid->m_totalRow = kRows;
    m_grid->m_totalCol = cols;
    // Copies of cells and the particles play over the cells, in the board's coordinates.
    m_animationLayer = kit.Stretched(m_board, "AnimationLayer");
    // Made after the animation layer, so that particles fly over the copied cells.
    m_particleLayer = kit.Stretched(m_board, "ParticleLayer");

    // "+N" of cleared lines, over everything of the board, in the same coordinates.
    SceneObject* overlay = kit.Node(root, "BoardOverlay", {}, size);
    UiText* points = kit.Text(overlay, "LinePoints", "", {}, {240, 64}, kLinePointsFont);
    points->outlineColor = look.accent;
    points->color.a = 0.0f;
    points->Object()->AddComponent<KeepInside>();
    // The first step raises the alpha to 1 in no time and the second fades it back to 0. Together
    // with the starting alpha of 0 this keeps the label unseen between scores while its object
    // stays active.
    TweenFade* fade = kit.Fade(points->Object(), "", {FadeTo(1, 0, Easing::Linear), FadeTo(0, 0.5f, Easing::InQuad, 0.55f)},
                               TargetType::Text);
    if (m_ui) {
        m_ui->m_txtLineCompleteScore = points;
        m_ui->m_tweenTxtLineComplete = fade;
    }
    // Tray and Hand add their roots to the same list. A new root beside the board needs an entry
    // too, or it keeps its size while the others shrink.
    if (m_fit) m_fit->m_objectToScale.push_back(&root->Rect());
}

// Creates the break, game over and placement animators on one object and hands them to the grid.
// Board must have run, since the grid and both layers come from there.
void Builder::Animators() {
    SceneObject* obj = kit.World().CreateObject("BoardAnimators", m_canvas);
    auto layers = [&](BlocksGridAnimator* a) {
        a->m_gridAnimationLayer = &m_animationLayer->Rect();
        a->m_particleLayer = &m_particleLayer->Rect();
    };
    // Emitter templates wait, hidden, under the particle layer until the pools are built.
    auto emitter = [&](const char* name, ParticleType type, std::vector<std::string> sprites, int total) {
        BlocksParticleController* e = kit.Emitter(m_particleLayer, name, type, sprites, total, false, {}, {90, 90});
        e->Object()->SetActive(false);
        return e;
    };

    // The base animators are given the layers but no emitter templates, so this path returns
    // before any emitter is made.
    if (options.plainMotion) {
        auto* breaker = obj->AddComponent<BlocksGridBreakAnimator>();
        auto* gameover = obj->AddComponent<BlocksGridGameoverAnimator>();
        layers(breaker);
        layers(gameover);
        m_grid->m_breakAnimator = breaker;
        m_grid->m_gameoverAnimator = gameover;
        m_grid->m_placeAnimator = obj->AddComponent<BlocksGridPlaceAnimator>();
        return;
    }
    BlocksGridBreakAnimator* breaker = nullptr;
    if (look.blooms) {
        auto* flower = obj->AddComponent<BlocksGridBreakAnimatorFlower>();
        // Covers all ten colours, the special one included, unlike the pieces' palette of nine.
        // Each look with blooms therefore needs a bloom picture for the special colour as well.
        for (int c = 0; c < kGridColorCount; ++c)
            flower->m_bloomData.push_back(
                {static_cast<GridColor>(c), kit.Sprite(Art(std::string("bloom_") + kColourNames[static_cast<size_t>(c)]))});
        std::vector<std::string> petals;
        for (const char* p : kPetals) petals.push_back(Art(std::string("petal_") + p));
        flower->m_particleControllerTemplate = {emitter("Petals", ParticleType::Petal, petals, 5),
                                                emitter("Twinkles", ParticleType::Twinkle, {"particle_twinkle"}, 2)};
        breaker = flower;
    } else {
        // Serves every look without blooms, square boards included, despite its name; only the
        // glint's picture depends on the shape of the cells.
        auto* pop = obj->AddComponent<BlocksGridBreakAnimatorHex>();
        const std::string glint = look.Hexagon() ? "particle_star" : "particle_twinkle";
        pop->m_particleControllerTemplate = {emitter("Sparks", ParticleType::Spread, {"particle_spark"}, 5),
                                             emitter("Glints", ParticleType::Twinkle, {glint}, 2)};
        breaker = pop;
    }
    layers(breaker);
    // The game over and placement animators are the same for all looks outside plain motion, with
    // or without blooms.
    auto* gameover = obj->AddComponent<BlocksGridGameoverAnimatorFlower>();
    layers(gameover);
    auto* place = obj->AddComponent<BlocksGridPlaceAnimatorFlower>();
    m_grid->m_breakAnimator = breaker;
    m_grid->m_gameoverAnimator = gameover;
    m_grid->m_placeAnimator = place;
}

// Builds the tray's art, the hidden pool with the piece template, the strip for the pieces on
// offer, the input blocker and, where wanted, the gauge. It must follow Board, because the tray's
// position is tied to the board's root.
void Builder::Tray(SceneObject* column) {
    SceneObject* root = kit.Node(column, "TrayRoot", look.Rotation() ? kTrayCentre : kTrayCentreNoGauge, kTraySize);
    kit.Image(root, "art", Art("tray"), {}, kTraySize);
    // Pictures only, at x -170, 0 and 170. The pieces themselves go into the strip below, whose
    // width of 510 is three of these steps.
    for (int i = 0; i < 3; ++i)
        kit.Image(root, "slot", Art("tray_slot"), {kSlotPitch * static_cast<float>(i - 1), 0}, kSlotSize);

    SceneObject* trayObj = kit.Node(root, "Tray", {}, kTraySize);
    m_tray = trayObj->AddComponent<BlocksSelect>();
    m_tray->m_initialItemScale = hex ? kRestingScaleHex : kRestingScaleSquare;
    m_tray->m_maxColRowPerBlock = kPieceBoxCells;
    SceneObject* pool = kit.Node(trayObj, "Pool");
    // Being inactive, the pool hides the piece template and whatever else is parked under it.
    pool->SetActive(false);
    m_tray->m_parentPool = &pool->Rect();
    m_tray->m_parentActive = &kit.Node(trayObj, "Strip", {}, kStripSize)->Rect();
    SceneObject* bomb = kit.Node(trayObj, "Bomb", {}, {200, 200});
    m_tray->m_parentBomb = &bomb->Rect();

    // The piece template: a see-through hit box, the cell group, two decorations.
    SceneObject* piece = kit.Quad(pool, "Piece", Color::Clear(), {}, {})->Object();
    // The quad is fully transparent but still takes the pointer, so a piece can also be gripped in
    // the gaps between its cells.
    piece->GetComponent<UiImage>()->catchesPointer = true;
    BlocksSelectItem* item = hex ? static_cast<BlocksSelectItem*>(piece->AddComponent<BlocksSelectHexItem>())
                                 : static_cast<BlocksSelectItem*>(piece->AddComponent<BlocksSelectRectItem>());
    item->m_parentImages = &kit.Stretched(piece, "Images")->Rect();
    UiImage* rotateDeco = kit.Image(piece, "RotateDecoration", "deco_rotate", kRotateDecoPos, kRotateDecoSize);
    rotateDeco->Object()->SetActive(false);
    // Turns the opposite way from the bomb's decoration, and a little faster: 2.5 seconds a round
    // against 3.
    item->m_tweenRotate = kit.Spin(rotateDeco->Object(), "", -360.0f, 2.5f);
    UiImage* bombDeco = kit.Image(piece, "BombDecoration", "deco_bomb", {}, kBombDecoSize);
    bombDeco->Object()->SetActive(false);
    item->m_tweenBomb = kit.Spin(bombDeco->Object(), "", 360.0f, 3.0f);
    m_tray->m_templateItem = piece;

    // Made after the strip and the bomb layer, so it lies over them and can catch input meant for
    // the pieces. The gauge hangs below this rect and is not covered by it.
    UiImage* blocker = kit.Quad(trayObj, "Blocker", Color::Clear(), {}, kTraySize);
    blocker->catchesPointer = true;
    m_tray->m_blocker = blocker->Object()->AddComponent<Platform::UiAlphaGroup>();
    m_tray->m_randomer = trayObj->AddComponent<BlocksSelectRandom>();
    // The flower looks pop their pieces in cell by cell; the others slide them in.
    if (options.plainMotion)
        m_tray->m_animator = trayObj->AddComponent<BlocksSelectAnimator>();
    else if (look.blooms)
        m_tray->m_animator = trayObj->AddComponent<BlocksSelectAnimatorFade>();
    else
        m_tray->m_animator = trayObj->AddComponent<BlocksSelectAnimatorFromLeft>();
    // Set once for whichever animator was chosen above, so a new kind needs only its own branch.
    m_tray->m_animator->m_selectArea = m_tray->m_parentActive;

    // A gauge made just for hiddenGauge leaves the tray at its lower position, which was picked by
    // the look alone.
    if (look.Rotation() || options.hiddenGauge) Rotator(root);
    if (m_fit) m_fit->m_objectToScale.push_back(&root->Rect());
    // Scaled down for a narrow screen, the tray stays as close under the board.
    auto* follow = root->AddComponent<ScaledOffset>();
    follow->m_from = m_boardRoot;
    // The tray's place relative to the board: -290 - 72 = -362 with the gauge, -318 - 72 = -390
    // without. It is taken from the root's position, so it keeps up with changes to the layout
    // constants.
    follow->m_offset = root->Rect().anchoredPosition - kBoardCentre;
}

// Builds the gauge button from the back to the front: ring, ready glow, fill, icon and count. The
// ready picture is 122 wide against the ring's 104, so it shows as a rim around it.
void Builder::Rotator(SceneObject* trayRoot) {
    SceneObject* rot = kit.Button(trayRoot, kRotateButton, Art("gauge_ring"), kGaugePos, kGaugeSize);
    auto* rotator = rot->AddComponent<BlocksSelectRotator>();
    UiImage* ready = kit.Image(rot, "ready", Art("gauge_ready"), {}, kGaugeReadySize);
    UiImage* fill = kit.Image(rot, "fill", Art("gauge_fill"), {}, kGaugeSize);
    fill->type = Platform::ImageType::Filled;
    fill->fillMethod = Platform::FillMethod::Radial360;
    fill->fillOrigin = 2;  // from twelve o'clock
    fill->fillClockwise = true;
    // Starts empty, in step with the "0" in the count text.
    fill->fillAmount = 0;
    kit.Image(rot, "icon", "icon_rotate", {0, 22}, {34, 34});
    UiText* count = kit.Text(rot, "count", "0", {0, -12}, {80, 44}, 34);
    count->outlineColor = look.accent;
    rotator->m_imgGauge = fill;
    rotator->m_txtCount = count;
    rotator->m_totalIndicator = ready->Object();
    // A short pop to 1.12 and back. The last step has to end at 1, or the button would stay
    // enlarged after it.
    rotator->m_tweenScale = kit.Scale(rot, "", {ScaleTo({1.12f, 1.12f}, 0.08f, Easing::OutQuad),
                                                ScaleTo({1, 1}, 0.12f, Easing::InOutQuad)});
    BlocksParticleController* burst =
        kit.Emitter(rot, "burst", ParticleType::Spread, {"particle_spark", "particle_star"}, 8, false, {}, {100, 100});
    rotator->m_particles = {burst};
    m_tray->m_rotator = rotator;
    // Only the object is switched off for looks without rotation. The rotator stays linked to the
    // tray, so its state can still be read through the parts.
    rot->SetActive(look.Rotation());
}

void Builder::Hand(SceneObject* column) {
    // The scripts' hand positions are taken from the board's centre.
    SceneObject* space = kit.Node(column, "HandSpace", kBoardCentre, kBoardArea);
    space->AddComponent<ScaledOffset>()->m_from = m_boardRoot;
    // What to do, over the board, while the hand shows it.
    // The fingertip just under a three-cell target (the tutorials' largest piece).
    constexpr float kHandClearance = 1.7f * kBoardArea.y / 8.0f;
    m_tutorial->m_tutorialHand = &kit.TutorialHand(space, space, "tutorial_drag", kHintPos, kHintSize, kHandClearance)->Rect();
    // Why a drop off the target came back: under the board, clear of the hint above it.
    UiText* refused = kit.LocText(space, "TutorialRefused", "tutorial_exact", {0, -kBoardArea.y * 0.5f - 16}, kHintSize, 22,
                                  TextStyle::Number);
    refused->Object()->SetActive(false);
    m_tutorial->m_refusedHint = refused->Object();
    m_fit->m_objectToScale.push_back(&space->Rect());
}

}  // namespace

// The builder is a temporary that ends with this call. The parts come back as plain pointers to
// objects the scene owns, so they stay valid only as long as those objects do.
BlockSceneParts BuildBlockScene(World& world, const LookInfo& look, const BlockSceneOptions& options) {
    return Builder(world, look, options).Build();
}

}  // namespace Fernwick::Blocks::Scenes
