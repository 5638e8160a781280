/*
 * Builds the whole object tree of a block game in code: canvas, board, tray, continue and end
 * screens, and the controllers that run them. Small helpers make the rectangles, pictures, labels,
 * buttons, screens and emitters, and BuildMinimalBlockScene arranges them for the chosen mode.
 * Parts are joined by raw pointers written into component fields, so a part has to be created
 * before the line that hands it on. The UI controller in particular must exist before the first
 * button, because buttons enter themselves in its lists. The scene starter comes last, when the
 * fields are filled in, and the returned struct gives the caller pointers to the main parts.
 */
#include "game/blocks/support/MinimalBlockScene.h"

#include <memory>
#include <string>

#include "framework/core/SceneStarter.h"
#include "framework/tween/TweenComponents.h"
#include "framework/ui/Screens.h"
#include "game/blocks/BlocksGameSfxController.h"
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
#include "platform/Graphics.h"

namespace Fernwick::Blocks::Testing {

using namespace Quillon::Tween;
using Platform::Color;
using Platform::SceneObject;
using Platform::UiImage;
using Platform::UiText;
using Platform::Vector2;
using Platform::World;

namespace {

// Portrait layout size. The positions and sizes below are in these units, and the screen fitting
// gets the same width, so change them together.
constexpr Vector2 kReference{540.0f, 960.0f};

// The sprite has a name and a size but a null last member, so no image file is needed to build the
// scene.
Platform::SpritePtr Picture(const std::string& name, int w, int h) {
    return std::make_shared<Platform::Sprite>(Platform::Sprite{name, w, h, nullptr});
}

// The position is relative to the parent. Siblings are stacked in the order they are created,
// which is why the order of calls below matters.
SceneObject* Child(World& world, SceneObject* parent, const char* name, Vector2 pos, Vector2 size) {
    SceneObject* o = world.CreateObject(name, parent);
    o->Rect().anchoredPosition = pos;
    o->Rect().sizeDelta = size;
    return o;
}

// `catches` decides whether the picture takes pointer presses. Pictures that are mere decoration
// pass false, so that they don't steal a press from what lies under them.
UiImage* Image(SceneObject* o, Color color, bool catches) {
    auto* img = o->AddComponent<UiImage>();
    img->color = color;
    img->catchesPointer = catches;
    return img;
}

// The box is 300 wide and 1.4 times the font size high, so a 44 point label gets a height of 61.6.
UiText* Label(World& world, SceneObject* parent, const char* name, Vector2 pos, float fontSize, const char* text) {
    SceneObject* o = Child(world, parent, name, pos, {300.0f, fontSize * 1.4f});
    auto* label = o->AddComponent<UiText>();
    label->fontSize = fontSize;
    label->text = text;
    return label;
}

// A pressable button that does `action` when clicked.
SceneObject* Button(World& world, SceneObject* parent, const char* name, Vector2 pos, BlocksUIController& ui,
                    HudAction action) {
    // The white picture catches the pointer and so gives the button its area of 200 by 70.
    SceneObject* o = Child(world, parent, name, pos, {200.0f, 70.0f});
    Image(o, Color::White(), true);
    // The button goes into two lists of the UI controller: one holds the component, the other
    // pairs its object with the action. A button missing from the second list would have no action
    // tied to it.
    ui.m_buttons.push_back(o->AddComponent<BlocksButton>());
    ui.m_actionButtons.push_back({o, action});
    // The object's name is also the text on the button, so renaming the object changes what the
    // player reads.
    Label(world, o, "Label", {0.0f, 0.0f}, 26.0f, name);
    return o;
}

// A full-screen screen with a dim backdrop that takes every press, and fades.
Quillon::UI::CScreen* Screen(World& world, SceneObject* canvas, const char* name, const char* id, float fade) {
    // Screens are children of the canvas and are built after the main screen, which puts them on
    // top of it.
    SceneObject* o = world.CreateObject(name, canvas);
    o->Rect().Stretch();
    Image(o, Color::Rgb(0x1B2433, 0.85f), true);
    o->AddComponent<Platform::UiAlphaGroup>();
    // With a fade of 0 neither tween is made, and the screen has no show or hide motion at all.
    if (fade > 0.0f) {
        auto* show = o->AddComponent<TweenFade>();
        // Both fades sit on one object and have the same component type, so the id is what tells
        // showing from hiding.
        show->m_tweenData.m_id = "onshowscreen";
        show->m_type = TargetType::AlphaGroup;
        show->m_fadeData = {FadeData(1.0f, fade, Easing::OutQuad)};
        show->m_shouldFlipOnStart = true;
        auto* hide = o->AddComponent<TweenFade>();
        hide->m_tweenData.m_id = "onhidescreen";
        hide->m_type = TargetType::AlphaGroup;
        hide->m_fadeData = {FadeData(0.0f, fade, Easing::InQuad)};
    }
    auto* screen = o->AddComponent<Quillon::UI::CScreen>();
    screen->m_data = {id, false};
    // The screen starts hidden, after its components are in place. Code that looks for active
    // objects won't find it until it is shown.
    o->SetActive(false);
    return screen;
}

// An emitter is an area of 500 by 500 in the middle of its parent, with six particles and one
// template for them. The template's picture takes no presses, so it can't block the buttons of the
// screen it lies on.
BlocksParticleController* Emitter(World& world, SceneObject* parent, const char* name, ParticleType type) {
    SceneObject* o = Child(world, parent, name, {0.0f, 0.0f}, {500.0f, 500.0f});
    auto* emitter = o->AddComponent<BlocksParticleController>();
    emitter->m_type = type;
    emitter->m_total = 6;
    emitter->m_sprites = {Picture("particle_star", 24, 24)};
    SceneObject* tpl = Child(world, o, "Particle", {0.0f, 0.0f}, {24.0f, 24.0f});
    Image(tpl, Color::Rgb(0xFFD54F), false);
    emitter->m_template = tpl;
    return emitter;
}

}  // namespace

// The world owns what is created here; the returned struct holds plain pointers that are good only
// as long as those objects exist.
MinimalBlockScene BuildMinimalBlockScene(World& world, const MinimalBlockSceneOptions& options) {
    MinimalBlockScene s;
    const BlockModeRules* mode = FindBlockMode(options.gameIndex);
    // An unknown index falls back to the first mode, so `mode` can be used below without further
    // checks.
    if (!mode) mode = &kBlockModes[0];
    // This one flag picks the cell size, the column count, the grid and piece classes and the
    // tray's limits. They have to agree, as hexagon pieces make no sense on a square grid.
    const bool hex = mode->board == BoardKind::Hexagon;

    s.canvas = world.CreateObject("GameCanvas");
    s.canvas->AddComponent<Platform::UiCanvas>();
    auto* scaler = s.canvas->AddComponent<Platform::UiScaler>();
    scaler->referenceResolution = kReference;
    scaler->matchWidthOrHeight = 1.0f;
    // Apply comes after the two settings because it works from them.
    scaler->Apply();

    s.mainScreen = world.CreateObject("MainScreen", s.canvas);
    s.mainScreen->Rect().Stretch();

    // Top bar: the running and the best score.
    SceneObject* topBlack = world.CreateObject("TopBlack", s.mainScreen);
    // The anchors span the parent's whole top edge, so a width of 0 in sizeDelta means no more and
    // no less than the parent's width. The pivot at the top lets the strip hang 40 down from the
    // edge.
    topBlack->Rect().SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    topBlack->Rect().pivot = {0.5f, 1.0f};
    topBlack->Rect().sizeDelta = {0.0f, 40.0f};
    Image(topBlack, Color::Black(), false);
    // Hidden at first; the screen fitting receives this object further down.
    topBlack->SetActive(false);
    SceneObject* topBar = world.CreateObject("TopBar", s.mainScreen);
    // Unlike the strip above, the bar is anchored to one point, the middle of the top edge, and
    // keeps a fixed width of 540.
    topBar->Rect().SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    topBar->Rect().pivot = {0.5f, 1.0f};
    topBar->Rect().sizeDelta = {540.0f, 110.0f};
    UiText* score = Label(world, topBar, "Score", {0.0f, -30.0f}, 44.0f, "0");
    UiText* best = Label(world, topBar, "HighScore", {0.0f, -80.0f}, 24.0f, "0");

    // The board: a cell template with its five pictures, and plain animators.
    const Vector2 cell = hex ? Vector2{62.0f, 54.0f} : Vector2{60.0f, 60.0f};
    const int rows = 8;
    // Hexagon columns are half a cell apart, so 15 of them take about the room of 8 square ones.
    const int cols = hex ? 15 : 8;
    const Vector2 boardPos{0.0f, 150.0f};
    // Fifteen hexagon columns in steps of 31, plus one more half cell for the last, make 31 * 16 =
    // 496 wide and 54 * 8 = 432 high. The square board is 60 * 8 = 480 both ways.
    const Vector2 boardSize = hex ? Vector2{cell.x * 0.5f * float(cols + 1), cell.y * float(rows)}
                                  : Vector2{cell.x * float(cols), cell.y * float(rows)};
    SceneObject* board = Child(world, s.mainScreen, "Board", boardPos, boardSize);
    SceneObject* tpl = Child(world, board, "Cell", {0.0f, 0.0f}, cell);
    auto* item = tpl->AddComponent<BlocksGridItem>();
    // Makes one state picture of the cell, hidden at first and 4 smaller than the cell, which
    // leaves a gap of 2 on each side. They are siblings, so a later one lies over an earlier one.
    auto picture = [&](const char* name, Color color) {
        SceneObject* o = Child(world, tpl, name, {0.0f, 0.0f}, {cell.x - 4.0f, cell.y - 4.0f});
        o->SetActive(false);
        return Image(o, color, false);
    };
    // The cell's own background sits on the template itself and is left visible, unlike the five
    // pictures above it.
    Image(tpl, Color::Rgb(0xE9E2F5), false);
    item->m_imgHighlight = picture("Highlight", Color::Rgb(0xFFFFFF, 0.5f));
    item->m_imgCanFill = picture("CanFill", Color::White());
    item->m_imgFilled = picture("Filled", Color::White());
    item->m_imgHelper = picture("Helper", Color::Rgb(0x7CE38B, 0.6f));
    item->m_imgLineHighlight = picture("LineHighlight", Color::Rgb(0xFFF59D, 0.6f));
    SceneObject* animators = world.CreateObject("BoardAnimators", s.mainScreen);
    // The casts are needed because the two branches have different pointer types, and the
    // conditional operator wants a common one.
    s.grid = hex ? static_cast<BlocksGrid*>(board->AddComponent<BlocksHexaGrid>())
                 : static_cast<BlocksGrid*>(board->AddComponent<BlocksRectGrid>());
    s.grid->m_cellTemplate = tpl;
    s.grid->m_totalRow = rows;
    s.grid->m_totalCol = cols;
    s.grid->m_breakAnimator = animators->AddComponent<BlocksGridBreakAnimator>();
    s.grid->m_gameoverAnimator = animators->AddComponent<BlocksGridGameoverAnimator>();
    s.grid->m_placeAnimator = animators->AddComponent<BlocksGridPlaceAnimator>();

    // The rotation gauge (only fed in modes that have it).
    SceneObject* rot = Child(world, s.mainScreen, "Rotator", {200.0f, -140.0f}, {80.0f, 80.0f});
    // The rotator's own picture takes the press. The gauge on top of it does not catch the
    // pointer, so a press on the gauge still reaches the rotator.
    Image(rot, Color::Rgb(0xB39DDB), true);
    s.rotator = rot->AddComponent<BlocksSelectRotator>();
    SceneObject* gauge = Child(world, rot, "Gauge", {0.0f, 0.0f}, {70.0f, 70.0f});
    s.rotator->m_imgGauge = Image(gauge, Color::Rgb(0x7E57C2), false);
    s.rotator->m_imgGauge->type = Platform::ImageType::Filled;
    s.rotator->m_imgGauge->fillMethod = Platform::FillMethod::Radial360;
    s.rotator->m_txtCount = Label(world, rot, "Count", {0.0f, 0.0f}, 28.0f, "0");
    s.rotator->m_totalIndicator = Child(world, rot, "Indicator", {30.0f, 30.0f}, {20.0f, 20.0f});
    auto* pulse = rot->AddComponent<TweenScale>();
    pulse->m_type = TargetType::Rect;
    // A short pulse: up to 1.1 in 0.1 seconds and back to 1 in another 0.1.
    pulse->m_scaleData = {ScaleData({1.1f, 1.1f}, 0.1f, Easing::Linear), ScaleData({1.0f, 1.0f}, 0.1f, Easing::Linear)};
    s.rotator->m_tweenScale = pulse;
    // In a mode without rotation the gauge is only hidden. It is still built and wired, so the
    // tray's pointer to it is valid in every mode.
    rot->SetActive(mode->haveRotateFeature);

    // The tray: strip, hidden pool, bomb parent, blocker, piece template.
    SceneObject* trayObj = Child(world, s.mainScreen, "Tray", {0.0f, -300.0f}, {540.0f, 220.0f});
    s.tray = trayObj->AddComponent<BlocksSelect>();
    // Pieces are shown at half size while they wait in the tray.
    s.tray->m_initialItemScale = 0.5f;
    s.tray->m_maxColRowPerBlock = hex ? 4.0f : 3.0f;
    // The pool is inactive, so whatever is placed under it is hidden without being switched off
    // itself.
    SceneObject* pool = Child(world, trayObj, "Pool", {0.0f, 0.0f}, {0.0f, 0.0f});
    pool->SetActive(false);
    s.tray->m_parentPool = &pool->Rect();
    s.tray->m_parentActive = &Child(world, trayObj, "Active", {0.0f, 0.0f}, {540.0f, 200.0f})->Rect();
    s.tray->m_parentBomb = &Child(world, trayObj, "Bomb", {0.0f, 0.0f}, {200.0f, 200.0f})->Rect();
    // The template lives in the hidden pool and so does not show up as a piece in the tray.
    SceneObject* piece = world.CreateObject("Piece", pool);
    Image(piece, Color::Clear(), true);  // the hit box
    // The piece class must match the grid class chosen for the board; the cast again serves the
    // conditional operator.
    BlocksSelectItem* pieceItem = hex ? static_cast<BlocksSelectItem*>(piece->AddComponent<BlocksSelectHexItem>())
                                      : static_cast<BlocksSelectItem*>(piece->AddComponent<BlocksSelectRectItem>());
    SceneObject* images = world.CreateObject("Images", piece);
    images->Rect().Stretch();
    pieceItem->m_parentImages = &images->Rect();
    // Makes one hidden decoration that turns 360 degrees in 2 seconds. The tween is returned
    // rather than the object, since that is what the piece's fields hold.
    auto decoration = [&](const char* name) {
        SceneObject* o = Child(world, piece, name, {0.0f, 0.0f}, {40.0f, 40.0f});
        Image(o, Color::Rgb(0xFFFFFF, 0.5f), false);
        o->SetActive(false);
        auto* t = o->AddComponent<TweenRotation>();
        t->m_type = TargetType::Rect;
        t->m_rotationData = {RotationData(360.0f, 2.0f, Easing::Linear)};
        t->m_loopData = LoopData(-1);
        return t;
    };
    pieceItem->m_tweenRotate = decoration("RotateDecoration");
    pieceItem->m_tweenBomb = decoration("BombDecoration");
    s.tray->m_templateItem = piece;
    // A clear picture as large as the tray, created after the strip and so above it. While it is
    // active and catching, presses don't reach the pieces.
    SceneObject* blocker = Child(world, trayObj, "Blocker", {0.0f, 0.0f}, {540.0f, 220.0f});
    Image(blocker, Color::Clear(), true);
    s.tray->m_blocker = blocker->AddComponent<Platform::UiAlphaGroup>();
    s.tray->m_rotator = s.rotator;
    s.tray->m_randomer = trayObj->AddComponent<BlocksSelectRandom>();
    s.tray->m_animator = trayObj->AddComponent<BlocksSelectAnimator>();
    // The animator works on the same strip that holds the active pieces, so the two must stay the
    // same object.
    s.tray->m_animator->m_selectArea = s.tray->m_parentActive;

    // Over the board, in the board's own coordinates: the "+N" of cleared lines.
    SceneObject* overlay = Child(world, s.mainScreen, "BoardOverlay", boardPos, boardSize);
    UiText* linePoints = Label(world, overlay, "LineCompleteScore", {0.0f, 0.0f}, 40.0f, "");
    // Clear until the first line is cleared; the tween below works on this alpha.
    linePoints->color.a = 0.0f;
    auto* lineFade = linePoints->Object()->AddComponent<TweenFade>();
    lineFade->m_type = TargetType::Text;
    // The first step takes no time and makes the text fully visible, the second fades it out over
    // 0.6 seconds.
    lineFade->m_fadeData = {FadeData(1.0f, 0.0f, Easing::Linear), FadeData(0.0f, 0.6f, Easing::InQuad, 0.4f)};

    // The tutorial's hand, then the drag area above everything of the main screen.
    s.hand = Child(world, s.mainScreen, "TutorialHand", {0.0f, 0.0f}, {70.0f, 90.0f});
    Image(s.hand, Color::Rgb(0xFFE0B2), false);
    s.hand->SetActive(false);
    // New children of the main screen belong before this line, or they would end up on top of the
    // drag area.
    SceneObject* drag = world.CreateObject("DragArea", s.mainScreen);
    drag->Rect().Stretch();
    s.tray->m_dragArea = drag;

    // Controllers: the game controller with its displays, sounds, screen fitting and
    // tutorial on one object; the screen manager on another.
    SceneObject* controllerObj = world.CreateObject("GameController");
    s.controller = controllerObj->AddComponent<BlocksGameController>();
    // Must come before the screens, because each Button call below takes *s.ui.
    s.ui = controllerObj->AddComponent<BlocksUIController>();
    auto* sfx = controllerObj->AddComponent<BlocksGameSfxController>();
    auto* fit = controllerObj->AddComponent<BlocksGameScreenController>();
    s.tutorial = controllerObj->AddComponent<BlocksTutorialController>();
    s.tutorial->m_tutorialHand = &s.hand->Rect();

    // The continue screen: score, countdown and gauge, continue, and the decline
    // group that fades in.
    s.continueScreen = Screen(world, s.canvas, "ContinueScreen", "continue", options.screenFadeSeconds);
    SceneObject* cont = s.continueScreen->Object();
    UiText* continueScore = Label(world, cont, "ContinueScore", {0.0f, 250.0f}, 48.0f, "0");
    SceneObject* gaugeObj = Child(world, cont, "CountdownGauge", {0.0f, 60.0f}, {180.0f, 180.0f});
    UiImage* countdownGauge = Image(gaugeObj, Color::Rgb(0x4FC3F7), false);
    countdownGauge->type = Platform::ImageType::Filled;
    countdownGauge->fillMethod = Platform::FillMethod::Radial360;
    UiText* countdown = Label(world, cont, "Countdown", {0.0f, 60.0f}, 64.0f, "10");
    s.continueButton = Button(world, cont, "Continue", {0.0f, -120.0f}, *s.ui, HudAction::ContinuePlaying);
    // Two objects share the name "NoThanks": this outer one carries the alpha group and its fade,
    // the inner one is the button. Fading the group fades the button and its label together.
    SceneObject* noThanks = Child(world, cont, "NoThanks", {0.0f, -230.0f}, {240.0f, 70.0f});
    auto* noThanksGroup = noThanks->AddComponent<Platform::UiAlphaGroup>();
    auto* noThanksFade = noThanks->AddComponent<TweenFade>();
    noThanksFade->m_tweenData.m_id = "tw_show";
    noThanksFade->m_type = TargetType::AlphaGroup;
    noThanksFade->m_fadeData = {FadeData(1.0f, 0.4f, Easing::Linear, 1.0f)};
    s.declineButton = Button(world, noThanks, "NoThanks", {0.0f, 0.0f}, *s.ui, HudAction::Decline);

    // The end screen: the counted score, the best, the ways out, the celebration.
    s.endScreen = Screen(world, s.canvas, "EndScreen", "end", options.screenFadeSeconds);
    SceneObject* end = s.endScreen->Object();
    UiText* endScore = Label(world, end, "EndScore", {0.0f, 250.0f}, 64.0f, "0");
    UiText* highEndScore = Label(world, end, "HighEndScore", {0.0f, 170.0f}, 30.0f, "0");
    SceneObject* newBest = Child(world, end, "NewBestBadge", {0.0f, 330.0f}, {160.0f, 50.0f});
    Image(newBest, Color::Rgb(0xFF7043), false);
    s.restartButton = Button(world, end, "Restart", {0.0f, -100.0f}, *s.ui, HudAction::Restart);
    s.homeButton = Button(world, end, "Home", {0.0f, -190.0f}, *s.ui, HudAction::Home);
    s.rateButton = Button(world, end, "Rate", {0.0f, -280.0f}, *s.ui, HudAction::RateGame);
    // The celebration is one parent object for banner and cup, so the UI controller can handle
    // both through a single pointer.
    SceneObject* celebration = Child(world, end, "HighScoreAnimation", {0.0f, 60.0f}, {400.0f, 200.0f});
    SceneObject* banner = Child(world, celebration, "Banner", {0.0f, 0.0f}, {400.0f, 120.0f});
    Image(banner, Color::Rgb(0xFFCA28), false);
    Label(world, banner, "Text", {0.0f, 0.0f}, 40.0f, "New best!");
    auto* pop = banner->AddComponent<TweenScale>();
    pop->m_tweenData.m_id = "tw_highscore";
    pop->m_type = TargetType::Rect;
    // The banner first drops to size 0 in no time, then grows to full size in 0.8 seconds; the
    // easing overshoots a little before it comes to rest.
    pop->m_scaleData = {ScaleData({0.0f, 0.0f}, 0.0f, Easing::Linear), ScaleData({1.0f, 1.0f}, 0.8f, Easing::OutBack)};
    SceneObject* cup = Child(world, celebration, "Cup", {0.0f, -40.0f}, {90.0f, 90.0f});
    Image(cup, Color::Rgb(0xFFD54F), false);
    // This second tween is on the banner too, not on the cup created just before it. The ids keep
    // the two apart; this one shrinks the banner to 0.8 in half a second.
    auto* settle = banner->AddComponent<TweenScale>();
    settle->m_tweenData.m_id = "tw_highscore_done";
    settle->m_type = TargetType::Rect;
    settle->m_scaleData = {ScaleData({0.8f, 0.8f}, 0.5f, Easing::InOutQuad)};

    // Displays.
    s.ui->m_txtScore = score;
    s.ui->m_txtHighScore = best;
    s.ui->m_txtEndScore = endScore;
    s.ui->m_txtHighEndScore = highEndScore;
    s.ui->m_txtContinueScore = continueScore;
    s.ui->m_txtContinueCountdown = countdown;
    s.ui->m_txtLineCompleteScore = linePoints;
    // The field takes the alpha group around the decline button, not a text.
    s.ui->m_txtNoThanks = noThanksGroup;
    s.ui->m_imgEndNewBest = newBest;
    s.ui->m_tweenTxtLineComplete = lineFade;
    s.ui->m_loadingGauge = countdownGauge;
    s.ui->m_highScoreAnimation = celebration;
    s.ui->m_highscoreCup = cup;
    // The emitters are created last under the end screen and so lie above its other parts. They
    // differ only in their name and particle type.
    s.ui->m_highScoreParticle = Emitter(world, end, "HighScoreParticles", ParticleType::Confetti);
    s.ui->m_highScoreCupParticle = Emitter(world, end, "CupParticles", ParticleType::Twinkle);

    // Screen fitting.
    fit->m_mainCanvas = &s.canvas->Rect();
    fit->m_topBar = &topBar->Rect();
    fit->m_topBlack = topBlack;
    fit->m_mainScreen = &s.mainScreen->Rect();
    fit->m_originalWidth = kReference.x;
    // The board and its overlay are listed together to keep them the same size on any screen.
    fit->m_objectToScale = {&board->Rect(), &overlay->Rect()};

    // The game controller.
    s.controller->m_UIController = s.ui;
    s.controller->m_gameSfxController = sfx;
    s.controller->m_mainCanvas = &s.canvas->Rect();
    s.controller->m_grid = s.grid;
    // The pieces come from the board's kind, not from the mode, so modes with the same kind of
    // board share a catalogue.
    s.controller->m_itemData = MakeCatalogue(mode->board);
    s.controller->m_haveRotateFeature = mode->haveRotateFeature;
    // Half a cell to the right and half a cell down, the way from a cell's top left corner to its
    // centre: (30, -30) for squares, (31, -27) for hexagons.
    s.controller->m_gridPosOffset = {cell.x * 0.5f, -cell.y * 0.5f};
    // The step between neighbouring cells. Hexagon columns advance by 31, half a cell, as in the
    // board's width above.
    s.controller->m_gridSpace = hex ? Vector2{cell.x * 0.5f, cell.y} : cell;
    s.controller->m_selection = s.tray;
    s.controller->m_tutorialController = s.tutorial;
    s.controller->m_screenController = fit;
    // Block pictures have the size of the cell's inner pictures, 56 by 56 or 58 by 50.
    const int w = static_cast<int>(cell.x) - 4;
    const int h = static_cast<int>(cell.y) - 4;
    s.controller->m_pieces = {{GridColor::Red, Picture("block_red", w, h)},
                              {GridColor::Green, Picture("block_green", w, h)},
                              {GridColor::Blue, Picture("block_blue", w, h)},
                              {GridColor::Yellow, Picture("block_yellow", w, h)}};

    SceneObject* screensObj = world.CreateObject("ScreenManager");
    s.screens = screensObj->AddComponent<Quillon::UI::CScreenManager>();
    // The manager is given these two screens; the main screen is not among them and stays on
    // beneath them.
    s.screens->m_viewComponents = {s.continueScreen, s.endScreen};

    // The starter gets the objects it has to start, the game controller's before the screen
    // manager's. It is made last, when the fields of both are set.
    world.CreateObject("SceneStarter")->AddComponent<Quillon::Core::SceneStarter>()->m_sceneControllerObjs = {
        controllerObj, screensObj};
    return s;
}

}  // namespace Fernwick::Blocks::Testing
