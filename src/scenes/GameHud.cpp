/*
 * Builds the parts of the game's interface that sit around the board: the top bar, the continue
 * and end screens, and the objects that start the scene. Each builder creates its nodes through
 * the kit and then stores the ones that change during play in fields of the screen controller,
 * m_ui, which must be set beforehand. Buttons go through ActionButton, which ties each to a
 * HudAction, and both screens go through Screen, which adds them to a shared dim and to m_screens.
 * FinishScene passes that list on, so it has to be called after the screens are built.
 */
#include "scenes/GameHud.h"

#include "framework/core/SceneStarter.h"
#include "framework/locale/LocaleSceneManager.h"

#include "game/blocks/Constants.h"
#include "game/blocks/effects/BlocksParticleController.h"
#include "game/blocks/flow/BlocksGameScreenController.h"
#include "game/blocks/flow/GameController.h"
#include "scenes/ArtSizes.h"
#include "scenes/PromptSetup.h"
#include "scenes/ScreenDim.h"

namespace Fernwick::Blocks::Scenes {

using namespace Quillon::Tween;

namespace {

// Top bar: home on the left, the score in the middle, the best under it.
constexpr Vector2 kHomePos{50, 4};  // from the bar's left edge
// At x 50 and 72 wide, the button covers 14 to 86 from the bar's left edge.
constexpr Vector2 kHomeSize{72, 72};
constexpr Vector2 kScorePos{0, 16};
constexpr float kScoreFont = 52;
constexpr Vector2 kBestPos{0, -28};
constexpr float kBestFont = 24;
// The resumed game's note, hung under the bar.
constexpr Vector2 kResumeNote{520, 64};
constexpr Vector2 kNewGameSize{170, 48};
// At 124 wide, the badge covers 16 to 140 in from the right edge.
constexpr Vector2 kDailyBadgePos{-78, 4};  // from the bar's right edge
constexpr Vector2 kDailyBadgeSize{124, 48};

// Screens.
constexpr Vector2 kContinuePanel{480, 560};
// Panel heights are offsets in the screen's content, while the positions of the items below are
// measured from the panel's centre, with y growing upwards.
constexpr float kContinuePanelY = 10;
constexpr float kContinueRibbonY = 225;
constexpr Vector2 kContinueScorePos{0, 124};
constexpr Vector2 kRingPos{0, 8};
constexpr Vector2 kRingSize = ArtSizes::kCountdownRing;
constexpr Vector2 kAdNotePos{0, -90};  // between the ring and the button
constexpr Vector2 kNoThanksArea{220, 42};
// The button is 115 high, so it reaches from -215.5 to -100.5. The decline area below starts at
// -217, which leaves only 1.5 units between them; moving or enlarging either makes their press
// areas overlap.
constexpr Vector2 kContinueButtonPos{0, -158};
constexpr Vector2 kWideButton{320, 115};
constexpr Vector2 kNoThanksPos{0, -238};  // inside the panel, under the button
constexpr Vector2 kEndPanel{480, 680};
// The panel sits below the middle to leave room for the badge above it. In content terms the badge
// reaches up to 420 + 90 - 50 = 460 and the share button down to -394 - 33.5 - 50 = -477.5.
constexpr float kEndPanelY = -50;
constexpr float kEndRibbonY = 265;
constexpr Vector2 kTrophyPos{0, 146};
constexpr Vector2 kTrophySize{160, 190};
constexpr Vector2 kEndScorePos{0, -22};
constexpr Vector2 kEndBestPos{0, -96};
constexpr float kEndButtonsY = -222;
// Distance between button centres. The side buttons are 100 wide and the middle one 124, so the
// gap is 128 - 50 - 62 = 16.
constexpr float kEndButtonPitch = 128;
constexpr Vector2 kPercentilePos{0, -298};  // under the end buttons
// The panel's lower edge is at -340 and the button's upper edge at -360.5, so the button hangs
// clear of the panel.
constexpr Vector2 kShareButtonPos{0, -394};  // under the end panel
constexpr Vector2 kShareButtonSize{186, 67};
constexpr Vector2 kBadgePos{0, 420};  // above the panel's ribbon, clear of its title
constexpr Vector2 kBadgeSize{210, 180};

}  // namespace

// Builds the bar along the column's upper edge and returns its rectangle for the caller to lay out
// against. The daily badge and the resume note start hidden, and the controller gets pointers to
// them so that it can show them.
Platform::UiRect* HudBuilder::TopBar(SceneObject* column) {
    // The bar's picture reaches across the whole window, also where it is wider than
    // the play column (and up under a notch: the screen controller sees to that).
    Platform::UiRect* canvasRect = column->Parent() ? &column->Parent()->Rect() : nullptr;

    // Width 0 together with anchors from 0 to 1 makes the bar exactly as wide as the column. The
    // pivot on the upper edge lets it hang down by its height.
    SceneObject* bar = kit.Node(column, "TopBar", {}, {0, kTopBarHeight});
    bar->Rect().SetAnchors({0, 1}, {1, 1});
    bar->Rect().pivot = {0.5f, 1};
    UiImage* barArt = kit.Image(bar, "bar", Art("topbar"), {}, {});
    barArt->Rect().Stretch();
    // Only the picture is widened to the canvas. The bar keeps the column's width, so the buttons
    // anchored to its ends stay beside the board.
    barArt->Object()->AddComponent<SpanWidthOf>()->m_of = canvasRect;

    SceneObject* home = ActionButton(bar, kHomeButton, "btn_home", kHomePos, kHomeSize, HudAction::Home);
    // Anchoring to the middle of the left edge is what makes kHomePos count from there instead of
    // from the bar's centre.
    home->Rect().anchorMin = home->Rect().anchorMax = {0, 0.5f};

    UiText* score = kit.Text(bar, "score", "0", kScorePos, {300, 64}, kScoreFont);
    score->outlineColor = look.accent;
    UiText* bestText = kit.IconNumber(bar, "best", "crown", {34, 30}, kBestPos, kBestFont, TextStyle::Number);
    bestText->outlineColor = look.accent;

    // A daily game says so on the right of the bar, where the home button's mirror image would be.
    SceneObject* daily = kit.Image(bar, "DailyBadge", "btn_wide_blue", kDailyBadgePos, kDailyBadgeSize)->Object();
    daily->Rect().anchorMin = daily->Rect().anchorMax = {1, 0.5f};
    kit.LocText(daily, "label", "daily_button", {0, 2}, {kDailyBadgeSize.x - 20, kDailyBadgeSize.y}, 22, TextStyle::Number);
    daily->SetActive(false);

    // Over the bar's lower edge, as little over the board as it can; only its button takes a press.
    UiImage* noteArt = kit.Quad(bar, "ResumeNote", kInk.WithAlpha(0.85f), {0, -kTopBarHeight / 2 - kResumeNote.y / 2 + 14},
                                kResumeNote);
    // The note's centre lies 32 - 14 = 18 below the bar's lower edge, so its top 14 units overlap
    // the bar.
    noteArt->catchesPointer = false;
    SceneObject* note = noteArt->Object();
    note->Rect().anchorMin = note->Rect().anchorMax = {0.5f, 0.5f};
    // The text box gets what the button leaves: 520 - 170 - 24 = 326 wide, centred at -91, so it
    // ends at 72. The button starts at 82, and the 10 between them keeps a long translation off
    // it.
    kit.LocText(note, "label", "resume_note", {-kNewGameSize.x / 2 - 6, 0}, {kResumeNote.x - kNewGameSize.x - 24, 48}, 22,
                TextStyle::Light);
    SceneObject* newGame = ActionButton(note, kNewGameButton, "", {kResumeNote.x / 2 - kNewGameSize.x / 2 - 8, 0},
                                        kNewGameSize, HudAction::StartOver);
    // The button has no sprite, so its plain image is coloured to serve as the background.
    newGame->GetComponent<UiImage>()->color = look.accent;
    kit.LocText(newGame, "label", "resume_new_game", {}, kNewGameSize, 24, TextStyle::Light);
    note->SetActive(false);

    m_ui->m_txtScore = score;
    m_ui->m_txtHighScore = bestText;
    m_ui->m_dailyBadge = daily;
    m_ui->m_resumePanel = note;
    // The fitter is optional; without it the bar keeps the placement given here.
    if (m_fit) {
        m_fit->m_topBar = &bar->Rect();
    }
    return &bar->Rect();
}

// Creates a hidden screen and returns its CScreen, with the node to fill handed back through
// content. The first call also creates the dim, which must come before the first root to lie
// beneath the screens.
Quillon::UI::CScreen* HudBuilder::Screen(SceneObject* canvas, const char* name, const char* id, SceneObject*& content) {
    // One dim under all the screens, so it stays on as one hands over to the next.
    if (!m_dim) {
        UiImage* dim = kit.Quad(canvas, "ScreenDim", kDim, {}, {});
        dim->Rect().Stretch();
        m_dim = dim->Object()->AddComponent<ScreenDim>();
        m_dim->m_fullAlpha = kDim.a;
    }
    SceneObject* root = kit.Stretched(canvas, name);
    // One alpha group on the root lets the fades below act on the whole screen at once.
    root->AddComponent<Platform::UiAlphaGroup>();
    m_dim->m_screens.push_back(root);
    // m_screenFade has three cases: below zero means the usual times, 0.25 s in and 0.2 s out;
    // zero means no fade tweens at all; above zero is the time in seconds for both directions. A
    // value of 0.5 thus fades in and out over half a second each.
    if (m_screenFade != 0.0f) {
        const bool usual = m_screenFade < 0.0f;
        TweenFade* show = kit.Fade(root, "onshowscreen", {FadeTo(1, usual ? 0.25f : m_screenFade, Easing::OutQuad)});
        show->m_shouldFlipOnStart = true;
        kit.Fade(root, "onhidescreen", {FadeTo(0, usual ? 0.2f : m_screenFade, Easing::InQuad)});
    }
    // The root stretches with the canvas while the content keeps the size kReference, so the
    // builders can place things with fixed numbers.
    content = kit.Node(root, "content", {}, kReference);
    content->AddComponent<FitScale>();
    auto* screen = root->AddComponent<Quillon::UI::CScreen>();
    screen->m_data.m_viewId = id;
    screen->m_data.m_isDefault = false;
    // Screens start switched off, so that none covers the board before it is called for.
    root->SetActive(false);
    m_screens.push_back(screen);
    return screen;
}

// Registers the button twice with the controller: its BlocksButton in m_buttons and the object
// with its action in m_actionButtons. A button made directly through the kit would have no action
// and could not be found by ButtonOf.
SceneObject* HudBuilder::ActionButton(SceneObject* parent, const char* name, const std::string& sprite, Vector2 pos,
                                   Vector2 size, HudAction action) {
    SceneObject* b = kit.Button(parent, name, sprite, pos, size);
    m_ui->m_buttons.push_back(b->AddComponent<BlocksButton>());
    m_ui->m_actionButtons.push_back({b, action});
    return b;
}

// Returns the first button registered for the action, or null. An action may have several buttons:
// Home is in the top bar and on the end screen, so pass the screen's object as within to get that
// one. Without it, the one built earlier wins.
SceneObject* HudBuilder::ButtonOf(HudAction action, const SceneObject* within) const {
    for (const auto& entry : m_ui->m_actionButtons) {
        if (entry.m_action != action || !entry.m_button) continue;
        bool inside = within == nullptr;
        // Climbs from the button through its parents; the button itself counts as being inside
        // within.
        for (const SceneObject* o = entry.m_button; o && !inside; o = o->Parent()) inside = o == within;
        if (inside) return entry.m_button;
    }
    return nullptr;
}

// Builds the offer to go on: score, countdown ring, continue button and a late decline. The pop
// and pulse tweens are added only with the usual fade times, so a custom or absent fade also
// leaves the panel still.
void HudBuilder::ContinueScreen(SceneObject* canvas) {
    SceneObject* content = nullptr;
    Screen(canvas, "ContinueScreen", Constants::ScreenGameContinue, content);
    UiImage* panel = kit.Image(content, "panel", "panel_continue", {0, kContinuePanelY}, kContinuePanel);
    SceneObject* p = panel->Object();
    if (m_screenFade < 0.0f)
        kit.Scale(p, "onshowscreen", {ScaleTo({0.75f, 0.75f}, 0, Easing::Linear), ScaleTo({1, 1}, 0.3f, Easing::OutBack)});
    kit.LocText(p, "title", "continue_title", {0, kContinueRibbonY + 2}, {360, 60}, 40, TextStyle::Title);
    kit.LocText(p, "score_label", "score_label", kContinueScorePos + Vector2{0, 42}, {200, 30}, 22, TextStyle::InkBold);
    UiText* score = kit.Text(p, "score", "0", kContinueScorePos, {300, 60}, 52, TextStyle::Panel);
    score->color = look.accent;

    kit.Image(p, "ring", "countdown_ring_bg", kRingPos, kRingSize);
    // The gauge has the same place and size as the ring's background, so the filled part covers it
    // exactly and the emptied part reveals it.
    UiImage* gauge = kit.Image(p, "gauge", "countdown_ring_fill", kRingPos, kRingSize);
    gauge->type = Platform::ImageType::Filled;
    gauge->fillMethod = Platform::FillMethod::Radial360;
    gauge->fillOrigin = 2;
    gauge->fillClockwise = false;  // the ring empties clockwise as the seconds run out
    UiText* countdown = kit.Text(p, "countdown", "10", kRingPos + Vector2{0, 2}, {140, 100}, 72, TextStyle::InkBold);

    SceneObject* cont = ActionButton(p, kContinueButton, "btn_continue", kContinueButtonPos, kWideButton,
                                     HudAction::ContinuePlaying);
    kit.LocText(cont, "label", "continue_button", {34, 6}, {220, 60}, 36, TextStyle::Light);
    if (m_screenFade < 0.0f)
        kit.Scale(cont, "onshowscreen",
                  {ScaleTo({1.06f, 1.06f}, 0.5f, Easing::InOutQuad, 0.3f), ScaleTo({1, 1}, 0.5f, Easing::InOutQuad)});

    // The decline group fades in a moment after the offer.
    SceneObject* noThanks = kit.Node(p, "NoThanksGroup", kNoThanksPos, kNoThanksArea);
    auto* group = noThanks->AddComponent<Platform::UiAlphaGroup>();
    // The group starts invisible, and the first step of its tween sets alpha to 0 again so that a
    // second showing does not begin with the group left visible. After 1 s of waiting it fades in
    // over 0.5 s, so it is fully shown after 1.5 s.
    group->alpha = 0;
    kit.Fade(noThanks, "tw_show", {FadeTo(0, 0, Easing::Linear), FadeTo(1, 0.5f, Easing::OutQuad, 1.0f)});
    SceneObject* decline = ActionButton(noThanks, kNoThanksButton, "", {}, kNoThanksArea, HudAction::Decline);
    // A clear image leaves just the label visible, while the button keeps the full size of
    // kNoThanksArea.
    decline->GetComponent<UiImage>()->color = Color::Clear();
    UiText* declineLabel = kit.LocText(decline, "label", "no_thanks", {}, kNoThanksArea, 26, TextStyle::InkBold);
    declineLabel->color = kInk.WithAlpha(0.7f);

    m_ui->m_txtContinueScore = score;
    m_ui->m_txtContinueCountdown = countdown;
    m_ui->m_loadingGauge = gauge;
    // Empty until an ad ends without its reward.
    UiText* adNote = kit.Text(p, "AdNote", "", kAdNotePos, {440, 26}, 19, TextStyle::InkBold);
    adNote->color = look.accent;

    // Despite the field's name, it receives the alpha group, so the area and label of the decline
    // button fade together.
    m_ui->m_txtNoThanks = group;
    m_ui->m_txtAdNote = adNote;
}

// Builds the result panel, the daily extras and the new-best celebration. The streak, percentile,
// share button and celebration start hidden, because they apply only to some games; the controller
// receives pointers to them at the end.
void HudBuilder::EndScreen(SceneObject* canvas) {
    // A game that reaches its end counts toward the rate prompt, whatever its mode.
    if (m_ui) m_ui->Object()->AddComponent<RateCountOnGameEnd>()->m_game = m_ui->Object()->GetComponent<GameController>();
    SceneObject* content = nullptr;
    Screen(canvas, "EndScreen", Constants::ScreenGameOver, content);
    UiImage* panel = kit.Image(content, "panel", "panel_end", {0, kEndPanelY}, kEndPanel);
    SceneObject* p = panel->Object();
    if (m_screenFade < 0.0f)
        kit.Scale(p, "onshowscreen", {ScaleTo({0.75f, 0.75f}, 0, Easing::Linear), ScaleTo({1, 1}, 0.3f, Easing::OutBack)});
    kit.LocText(p, "title", "gameover_title", {0, kEndRibbonY + 2}, {360, 60}, 40, TextStyle::Title);

    UiImage* cup = kit.Image(p, "trophy", "trophy", kTrophyPos, kTrophySize);
    kit.LocText(p, "score_label", "score_label", kEndScorePos + Vector2{0, 54}, {200, 30}, 22, TextStyle::InkBold);
    UiText* score = kit.Text(p, "score", "0", kEndScorePos, {360, 84}, 76, TextStyle::Panel);
    score->color = look.accent;
    UiText* bestText = kit.IconNumber(p, "best", "crown", {42, 36}, kEndBestPos, 32, TextStyle::InkBold);
    // The streak line sits 44 below the best score, at -140, and ends at -155, above the restart
    // button's upper edge at -154 by no more than the boxes' margins.
    UiText* streak = kit.LocText(p, "daily_streak", "daily_streak", kEndBestPos + Vector2{0, -44}, {360, 30}, 22,
                                 TextStyle::InkBold);
    streak->color = look.accent;
    streak->Object()->SetActive(false);

    ActionButton(p, kEndHomeButton, "btn_home", {-kEndButtonPitch, kEndButtonsY}, {100, 100}, HudAction::Home);
    SceneObject* restart =
        ActionButton(p, kRestartButton, "btn_restart", {0, kEndButtonsY + 6}, {124, 124}, HudAction::Restart);
    if (m_screenFade < 0.0f)
        kit.Scale(restart, "onshowscreen",
                  {ScaleTo({0.8f, 0.8f}, 0, Easing::Linear), ScaleTo({1, 1}, 0.4f, Easing::OutBack, 0.2f)});
    ActionButton(p, kRateButton, "btn_rate", {kEndButtonPitch, kEndButtonsY}, {100, 100}, HudAction::RateGame);

    // Daily games: what the score server said of this game, and the Share button.
    UiText* percentile =
        kit.LocText(p, "daily_percentile", "daily_percentile", kPercentilePos, {440, 30}, 21, TextStyle::InkBold);
    percentile->color = look.accent;
    percentile->Object()->SetActive(false);
    SceneObject* share = ActionButton(p, kShareButton, "btn_wide_blue", kShareButtonPos, kShareButtonSize, HudAction::Share);
    kit.LocText(share, "label", "share_button", {0, 4}, {160, 44}, 28, TextStyle::Light);
    share->SetActive(false);

    // The new-best celebration: the badge and a trophy of its own pop in, confetti
    // rains, then stars twinkle round the trophy while the score counts.
    SceneObject* celebration = kit.Node(p, "HighScoreAnimation", {}, kEndPanel);
    UiImage* bigCup = kit.Image(celebration, "trophy", "trophy", kTrophyPos, kTrophySize);
    bigCup->Rect().localScale = {0, 0};
    // The trophy starts first and reaches 1.25 after 0.1 + 0.5 = 0.6 s; the badge follows and
    // reaches 1.15 after 0.35 + 0.45 = 0.8 s. Both stay oversized until tw_highscore_done brings
    // them back to 1.
    kit.Scale(bigCup->Object(), "tw_highscore", {ScaleTo({0, 0}, 0, Easing::Linear), ScaleTo({1.25f, 1.25f}, 0.5f, Easing::OutBack, 0.1f)});
    kit.Scale(bigCup->Object(), "tw_highscore_done", {ScaleTo({1, 1}, 0.35f, Easing::InOutQuad)});
    UiImage* badge = kit.Image(celebration, "badge", "badge_new_best", kBadgePos, kBadgeSize);
    badge->Rect().localScale = {0, 0};
    kit.LocText(badge->Object(), "label", "new_best", {0, -38}, {170, 40}, 26, TextStyle::Title);
    kit.Scale(badge->Object(), "tw_highscore",
              {ScaleTo({0, 0}, 0, Easing::Linear), ScaleTo({1.15f, 1.15f}, 0.45f, Easing::OutBack, 0.35f)});
    kit.Scale(badge->Object(), "tw_highscore_done", {ScaleTo({1, 1}, 0.3f, Easing::InOutQuad)});
    celebration->SetActive(false);

    std::vector<std::string> confetti;
    // The names run from particle_confetti_0 to particle_confetti_5, so six sprites with those
    // names have to exist.
    for (int i = 0; i < 6; ++i) confetti.push_back("particle_confetti_" + std::to_string(i));
    // The confetti belongs to the content and spans the whole reference area, whereas the stars
    // belong to the panel and keep to a box around the trophy.
    BlocksParticleController* rain =
        kit.Emitter(content, "Confetti", ParticleType::Confetti, confetti, 40, true, {0, 0}, kReference);
    BlocksParticleController* stars = kit.Emitter(p, "TrophyStars", ParticleType::Twinkle,
                                                  {"particle_star", "particle_twinkle"}, 10, true, kTrophyPos, {240, 230});

    m_ui->m_txtEndScore = score;
    m_ui->m_txtHighEndScore = bestText;
    m_ui->m_txtDailyStreak = streak;
    m_ui->m_txtDailyPercentile = percentile;
    m_ui->m_btnShare = share;
    m_ui->m_imgEndNewBest = badge->Object();
    m_ui->m_highScoreAnimation = celebration;
    m_ui->m_highscoreCup = cup->Object();
    m_ui->m_highScoreParticle = rain;
    m_ui->m_highScoreCupParticle = stars;
}

// Creates the screen manager, the locale manager and the starter as objects of their own, and
// returns the screen manager. Call it once all screens exist: it hands over m_screens as it stands
// at that moment.
Quillon::UI::CScreenManager* HudBuilder::FinishScene(SceneObject* canvas, SceneObject* controllers) {
    Platform::World& world = kit.World();
    SceneObject* screensObj = world.CreateObject("ScreenManager");
    auto* screens = screensObj->AddComponent<Quillon::UI::CScreenManager>();
    screens->m_viewComponents = m_screens;
    auto* locale = world.CreateObject("Locale")->AddComponent<Quillon::Locale::LocaleSceneManager>();
    locale->m_root = canvas;
    // The starter comes last because its list needs the other two objects. It names the
    // controllers first, then the screens, then the locale manager.
    world.CreateObject("SceneStarter")->AddComponent<Quillon::Core::SceneStarter>()->m_sceneControllerObjs = {
        controllers, screensObj, locale->Object()};
    return screens;
}

}  // namespace Fernwick::Blocks::Scenes
