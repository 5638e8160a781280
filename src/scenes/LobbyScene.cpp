/*
 * Builds the lobby scene from nothing: it sets up the engine, then the canvas with its cards,
 * corner buttons and three panels, and connects them to controller objects made beside them.
 * Pieces are made back to front, because what is added to the canvas later lies over what came
 * before and takes its presses. Two lists grow along the way: the lobby controller gathers the
 * buttons, and the screen manager gets the screens with the navigators that open and close them.
 * Small label components read the save data when they start, so the build itself needs no save
 * file. The intro is made only on a first entry; after a game the cards appear without waiting for
 * it.
 */
#include "scenes/LobbyScene.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <string>

#include "framework/core/QuillonEngine.h"
#include "framework/core/SceneStarter.h"
#include "framework/locale/LocaleSceneManager.h"
#include "framework/locale/LocaleText.h"
#include "framework/locale/MirrorInRightToLeft.h"
#include "framework/serialization/GamePersisters.h"
#include "framework/ui/Screens.h"
#include "game/blocks/BlocksPersister.h"
#include "game/blocks/Constants.h"
#include "game/blocks/DailyPersister.h"
#include "game/blocks/PlayerTexts.h"
#include "game/blocks/effects/BlocksParticleController.h"
#include "game/blocks/hud/BlocksUIController.h"
#include "game/shell/BlocksIntro.h"
#include "game/shell/BlocksLobby.h"
#include "game/shell/BlocksSettings.h"
#include "game/shell/BlocksDailyTop.h"
#include "game/shell/BlocksStatistics.h"
#include "scenes/ArtSizes.h"
#include "scenes/EngineSetup.h"
#include "scenes/Looks.h"
#include "scenes/SceneKit.h"

namespace Fernwick::Blocks::Scenes {

using namespace Quillon::Tween;
using Platform::World;

namespace {

// The mode's best score from the save file, shown on its card when the lobby starts.
class ModeBestLabel : public Platform::Component<ModeBestLabel> {
public:
    // Position of the mode in the save file's list of best scores, copied from the mode's look.
    int m_gameIndex = 0;
    UiText* m_text = nullptr;

    void OnStart() override {
        if (!m_text) return;
        auto* engine = Quillon::Core::QuillonEngine::Instance();
        auto* persisters = engine ? engine->GetSystem<Quillon::Serialization::GamePersisters>() : nullptr;
        auto* persister = persisters ? persisters->GetPersister<BlocksPersister>() : nullptr;
        int best = 0;
        // The list in the save may be shorter than the list of modes, so the index is checked
        // first. A mode without an entry, or a run with no engine or persister, shows 0.
        if (persister && m_gameIndex >= 0 && static_cast<size_t>(m_gameIndex) < persister->Data().high.size())
            best = persister->Data().high[static_cast<size_t>(m_gameIndex)];
        m_text->text = std::to_string(best);
    }
    void VisitSetup(Platform::SetupVisitor& v) override { v.Ref(m_text, "m_text"); }
};

// Looks the persister up afresh at each call and gives null when the engine or its persisters are
// absent; callers must test for that.
DailyPersister* Daily() {
    auto* engine = Quillon::Core::QuillonEngine::Instance();
    auto* persisters = engine ? engine->GetSystem<Quillon::Serialization::GamePersisters>() : nullptr;
    return persisters ? persisters->GetPersister<DailyPersister>() : nullptr;
}

// The current date as a plain day count, so days can be compared and subtracted: yesterday is
// Today() - 1.
int64_t Today() { return DayNumber(DailyDateOfUnixTime(int64_t(std::time(nullptr)))); }

// A card's Daily pill once today's deal of its mode is played: a tick and the day's
// best in place of the word (the pill still plays the deal again).
class DailyPillState : public Platform::Component<DailyPillState> {
public:
    // Index into the daily save's list of modes, the same number the card uses to open its mode.
    int m_gameIndex = 0;
    SceneObject* m_word = nullptr;
    UiText* m_done = nullptr;

    void OnStart() override {
        const DailyPersister* daily = Daily();
        const auto index = static_cast<size_t>(m_gameIndex);
        // The order of the tests matters: the size check guards the element access, and a negative
        // index turns into a huge size_t that fails it. An entry from an earlier day counts as not
        // played, so the pill goes back to its word without the save being cleared.
        const bool played = daily && index < daily->Data().modes.size() && daily->Data().modes[index].day == Today();
        if (m_word) m_word->SetActive(!played);
        if (!m_done) return;
        // The word and the result sit on the same spot of the pill, so one must be off when the
        // other is on.
        m_done->Object()->SetActive(played);
        // Reading through daily needs no further test, since played can be true only when the
        // persister and the entry exist.
        if (played) m_done->text = "\u2713 " + std::to_string(daily->Data().modes[index].best);
    }
    void VisitSetup(Platform::SetupVisitor& v) override {
        v.Ref(m_word, "m_word");
        v.Ref(m_done, "m_done");
    }
};

// "Days in a row: N" under the logo while the streak of daily games is alive (played
// today or yesterday).
class DailyStreakLine : public Platform::Component<DailyStreakLine> {
public:
    Quillon::Locale::LocaleText* m_text = nullptr;

    void OnStart() override {
        const DailyPersister* daily = Daily();
        // With today as day 100, a last game on day 99 or 100 keeps the line; one on day 98 hides
        // it, even though the stored streak is still above zero.
        const bool alive = daily && daily->Data().streak > 0 && daily->Data().lastDay >= Today() - 1;
        // Decided once, at start: a lobby left open past midnight keeps the line it began with.
        Object()->SetActive(alive);
        if (alive && m_text) m_text->SetArg(std::to_string(daily->Data().streak));
    }
    void VisitSetup(Platform::SetupVisitor& v) override { v.Ref(m_text, "m_text"); }
};

// Layout of the lobby (units of the 540 x 960 design, y up from the centre).
constexpr Vector2 kEmblemPos{0, 358};
constexpr Vector2 kEmblemSize{280, 200};
constexpr Vector2 kPlatePos{0, 252};
constexpr Vector2 kPlateSize{480, 125};
constexpr float kTitleSize = 54;
constexpr Vector2 kCardSize = ArtSizes::kLobbyCard;
constexpr float kCardColumn = 130;                   // x of the two columns
// Only the layout for up to four cards uses these; a third row has no entry here.
constexpr float kCardRows[2] = {22, -280};           // y of the two rows of four cards
// Five cards: three rows of smaller cards between the logo and the design's foot,
// 20 units under the plate and 30 over the bottom edge.
constexpr float kFiveScale = ArtSizes::kLobbyFiveCardScale;
constexpr float kFiveColumn = 104;
constexpr float kFiveTop = 72;
// Row centres fall at 72, -140 and -352. A fourth row would land at -564, below the design's lower
// edge at -480.
constexpr float kFivePitch = 212;
// From here to the name band, positions count from the card's centre, not the lobby's, so they
// shrink with the card.
constexpr Vector2 kPreviewPos{0, 31};                // the card's window
constexpr Vector2 kPreviewSize = ArtSizes::kLobbyPreview;
constexpr float kFootY = -98;                        // the card's coloured foot
constexpr Vector2 kNameBandPos{0, -40};              // over the window's lower edge
constexpr Vector2 kNameBandSize{176, 36};
constexpr Color kNameBand = Color::Rgb(0x1C1433, 0.55f);
constexpr float kNameFont = 24;
constexpr Vector2 kDailyPos{0, 126};                 // a pill over the card's top edge
constexpr Vector2 kDailySize{132, 48};
constexpr Vector2 kStreakPos{0, 210};                // on the plate, under the title
// The same moment at which the intro's overlay starts to fade, so the first card pops in while the
// overlay clears.
constexpr float kCardShowStart = kIntroSeconds - 0.35f;
// Each card waits this much longer than the one before: the fifth starts 0.32 s after the first.
constexpr float kCardShowStagger = 0.08f;
constexpr Vector2 kCornerButton = ArtSizes::kLobbyCornerButton;
// Measured from the top right corner; the statistics button flips the sign of x to use it from the
// top left.
constexpr Vector2 kCornerInset{-50, -50};
constexpr Vector2 kDailyTopButtonSize{170, 56};
constexpr Vector2 kDailyTopButtonPos{100, -128};  // under the statistics button

constexpr Vector2 kPanelSize{440, 520};
constexpr float kRibbonY = 209;
constexpr Vector2 kSwitchSize{104, 104};
constexpr float kSwitchColumn = 96;
constexpr float kSwitchRows[2] = {118, -22};
// Added to the switch's y for its label: the rows at 118 and -22 get labels at 48 and -92, which
// keeps the lower ones clear of the first pill row at -146.
constexpr float kSwitchLabelDy = -70;
// Two rows under the switches: a name, then a pill (the language; analytics on or off).
constexpr float kRowYs[2] = {-146, -210};
constexpr float kRowLabelX = -100;
constexpr Vector2 kRowLabelSize{170, 40};
constexpr float kPillX = 92;
constexpr Vector2 kPillSize{196, 60};

// showStart: when the cards begin to pop in (after the intro, or at once on a return).
void ModeCard(const SceneKit& kit, SceneObject* parent, BlocksLobby* lobby, const LookInfo& look, Vector2 pos,
              float scale, int order, float showStart) {
    // The card is itself the button that opens the mode, and the daily pill is a second button
    // inside it. Positions on the card are for full size; scale takes effect only through the
    // entrance tween.
    SceneObject* card = kit.Button(parent, look.Scene(), std::string("lobby_card_") + look.art, pos, kCardSize);
    card->Rect().localScale = {0, 0};  // popped in by the entrance animation
    kit.Image(card, "preview", std::string(look.art) + "_preview", kPreviewPos, kPreviewSize);
    // The mode's name on a band across the foot of the window: looks alike (Hexa and
    // FlowerHexa) differ by more than their art.
    UiImage* band = kit.Quad(card, "name_band", kNameBand, kNameBandPos, kNameBandSize);
    // A long name shrinks to stay on its band.
    UiText* name = kit.Text(band->Object(), "name", Texts::ModeTitle(look.gameIndex), {0, 1},
                            {kNameBandSize.x - 12, kNameBandSize.y}, kNameFont, TextStyle::Number);
    SceneKit::Localize(name, Texts::ModeTitleId(look.gameIndex));
    UiText* best = kit.IconNumber(card, "best", "icon_crown", {40, 40}, {0, kFootY}, 28, TextStyle::Number);
    auto* label = card->AddComponent<ModeBestLabel>();
    label->m_gameIndex = look.gameIndex;
    label->m_text = best;
    // After a game showStart is 0, so the fourth card (order 3) starts at 0.24 s; on a first entry
    // the same 0.24 s is added to the wait for the intro.
    const float delay = showStart + kCardShowStagger * static_cast<float>(order);
    // The tween ends at scale and not at 1, or the smaller cards of the five-card layout would
    // grow over their neighbours. This is also what makes the card visible, as it was built at
    // size zero.
    kit.Scale(card, "tw_show", {ScaleTo({scale, scale}, 0.38f, Easing::OutBack, delay)});

    // Buttons made for the lobby get a BlocksButton and a place in this list; a new button needs
    // both to be handled like the rest.
    lobby->m_buttons.push_back(card->AddComponent<BlocksButton>());
    // Copied out so that the click handlers hold a number and the lobby pointer, not a reference
    // to the look.
    const int index = look.gameIndex;
    SceneKit::OnClick(card, [lobby, index] { lobby->ToMode(index); });

    // The mode's daily deal: today's pieces, the same for every player.
    SceneObject* daily = kit.Button(card, look.Scene() + std::string("Daily"), "btn_wide_blue", kDailyPos, kDailySize);
    UiText* word = kit.LocText(daily, "label", "daily_button", {0, 2}, {kDailySize.x - 24, kDailySize.y}, 24, TextStyle::Number);
    // Chooses between the two texts of the pill when the lobby starts; it needs both of them set
    // below.
    auto* state = daily->AddComponent<DailyPillState>();
    state->m_gameIndex = look.gameIndex;
    state->m_word = word->Object();
    state->m_done = kit.Text(daily, "done", "", {0, 2}, {kDailySize.x - 24, kDailySize.y}, 24, TextStyle::Number);
    state->m_done->shrinkToFit = true;
    // Off until the state component has read the save, so the pill does not show both texts at
    // once.
    state->m_done->Object()->SetActive(false);
    // The pill is small on a scaled card: a finger-sized touch area around it.
    kit.TouchArea(daily, kDailySize, Vector2{SceneKit::kMinTouch, SceneKit::kMinTouch} * (1.0f / scale));
    lobby->m_buttons.push_back(daily->AddComponent<BlocksButton>());
    SceneKit::OnClick(daily, [lobby, index] { lobby->ToDaily(index); });
}

// The logo: the crescent emblem over the ribbon plate with the game's name.
SceneObject* Logo(const SceneKit& kit, SceneObject* parent, const char* name) {
    // A node of the full design size at the centre lets the children use the lobby's own
    // coordinates. The child name \"emblem\" is looked up later for the floating motion, so it
    // must stay.
    SceneObject* logo = kit.Node(parent, name, {}, kReference);
    kit.Image(logo, "emblem", "logo_emblem", kEmblemPos, kEmblemSize);
    UiImage* plate = kit.Image(logo, "plate", "logo_plate", kPlatePos, kPlateSize);
    kit.Text(plate->Object(), "title", "Tessalune", {0, 6}, {440, 80}, kTitleSize, TextStyle::Number);
    return logo;
}

// Makes a press on obj show the screen (show true) or hide it (show false), with the button sound.
// It does not register itself: the caller must pass the result on to the screen manager's list of
// views.
Quillon::UI::ScreenNavigator* Navigator(SceneObject* obj, const char* screen, bool show) {
    auto* nav = obj->AddComponent<Quillon::UI::ScreenNavigator>();
    nav->m_data.m_viewId = screen;
    nav->m_data.m_flag = show;
    nav->m_data.m_sfx = Quillon::Audio::SfxData(Constants::SfxButton);
    return nav;
}

// What a panel hands back for the screen manager: its screen and the navigators that close it. The
// navigator that opens it belongs to a button outside the panel and is added by BuildLobby.
struct SettingsParts {
    Quillon::UI::CScreen* screen = nullptr;
    std::vector<Quillon::UI::ViewComponent*> navigators;
};

// Builds the panel hidden and gives the settings controller the pieces it changes: the two \"off\"
// pictures and the analytics pill with its text. Both controllers are captured as plain pointers
// by the click handlers, so they must live as long as the panel's buttons.
SettingsParts SettingsPanel(const SceneKit& kit, SceneObject* canvas, BlocksSettings* settings, BlocksLobby* lobby) {
    SettingsParts parts;
    SceneObject* root = kit.Stretched(canvas, kSettingsPanel);
    root->AddComponent<Platform::UiAlphaGroup>();
    parts.screen = root->AddComponent<Quillon::UI::CScreen>();
    parts.screen->m_data.m_viewId = kSettingsScreen;
    parts.screen->m_data.m_isDefault = false;
    parts.screen->m_data.m_closesOnBack = true;

    // The dim backdrop swallows presses; a tap on it closes the panel.
    UiImage* dim = kit.Quad(root, "dim", kDim, {}, {});
    // Stretched over the whole root, not the scaled node below, so no strip at the screen's edge
    // stays bright or lets a press through.
    dim->Rect().Stretch();
    dim->catchesPointer = true;
    parts.navigators.push_back(Navigator(dim->Object(), kSettingsScreen, false));
    // The first step takes no time and only resets the fade to clear, so each showing starts from
    // the same state, whatever the last one left.
    kit.Fade(root, "onshowscreen", {FadeTo(0, 0, Easing::Linear), FadeTo(1, 0.18f, Easing::OutQuad)});
    kit.Fade(root, "onhidescreen", {FadeTo(0, 0.15f, Easing::InQuad)});

    SceneObject* fit = kit.Node(root, "fit", {}, kReference);
    // The fit scale sits on a node of its own, and the show and hide tweens scale the panel inside
    // it. On one object the two would overwrite each other's scale.
    fit->AddComponent<FitScale>();
    UiImage* panel = kit.Image(fit, "panel", "panel_settings", {0, -10}, kPanelSize);
    panel->catchesPointer = true;  // taps on the panel do not close it
    SceneObject* p = panel->Object();
    // Jumps to 0.7 in no time, then grows to full size; the hide tween leaves the panel at 0.8, so
    // the jump is needed before each showing.
    kit.Scale(p, "onshowscreen",
              {ScaleTo({0.7f, 0.7f}, 0, Easing::Linear), ScaleTo({1, 1}, 0.28f, Easing::OutBack)});
    kit.Scale(p, "onhidescreen", {ScaleTo({0.8f, 0.8f}, 0.15f, Easing::InQuad)});
    kit.LocText(p, "title", "settings_title", {0, kRibbonY + 2}, {340, 60}, 38, TextStyle::Title);

    // The label is a child of the panel, not of the button, so its place is worked out from the
    // button's centre.
    auto button = [&](const char* name, const char* sprite, const char* labelId, Vector2 at) {
        SceneObject* b = kit.Button(p, name, sprite, at, kSwitchSize);
        lobby->m_buttons.push_back(b->AddComponent<BlocksButton>());
        kit.LocText(p, std::string(name) + "_label", labelId, at + Vector2{0, kSwitchLabelDy}, {184, 32}, 22,
                    TextStyle::InkBold);
        return b;
    };
    SceneObject* sfx = button(kSfxButton, "btn_sound_on", "settings_sound", {-kSwitchColumn, kSwitchRows[0]});
    SceneObject* bgm = button(kBgmButton, "btn_music_on", "settings_music", {kSwitchColumn, kSwitchRows[0]});
    SceneObject* more =
        button(kMoreGamesButton, "btn_more_games", "settings_more_games", {-kSwitchColumn, kSwitchRows[1]});
    SceneObject* mail = button(kMailButton, "btn_mail", "settings_support", {kSwitchColumn, kSwitchRows[1]});

    // Adds one name and pill row and returns the pill with its text, since a caller may need to
    // change either. index picks the height from kRowYs, so only 0 and 1 are valid.
    auto row = [&](int index, const char* labelId, const char* name, const char* sprite, const char* pillId) {
        const float y = kRowYs[index];
        kit.LocText(p, std::string(name) + "_label", labelId, {kRowLabelX, y}, kRowLabelSize, 22, TextStyle::InkBold);
        SceneObject* pill = kit.Button(p, name, sprite, {kPillX, y}, kPillSize);
        lobby->m_buttons.push_back(pill->AddComponent<BlocksButton>());
        UiText* text = kit.LocText(pill, "label", pillId, {0, 3}, {kPillSize.x - 28, 36}, 24, TextStyle::Light);
        return std::pair{pill, text};
    };
    // A tap on the language pill moves to the next language; the other switches analytics.
    SceneObject* language = row(0, "settings_language", kLanguageButton, "btn_wide_blue", "language_name").first;
    SceneKit::OnClick(language, [settings] { settings->NextLanguage(); });
    // Built in its \"on\" look; the controller gets the picture and the localized text of the
    // pill.
    auto [analytics, analyticsText] = row(1, "settings_analytics", kAnalyticsButton, "btn_wide_green", "switch_on");
    settings->m_imgAnalytics = analytics->GetComponent<UiImage>();
    settings->m_txtAnalytics = analyticsText->Object()->GetComponent<Quillon::Locale::LocaleText>();
    SceneKit::OnClick(analytics, [settings] { settings->ToggleAnalytics(); });
    // The "off" look lies over the switch and lets the press through to it.
    UiImage* sfxOff = kit.Image(sfx, "off", "btn_sound_off", {}, kSwitchSize);
    // Follows the button's own rectangle from here on, in place of the fixed size given above.
    sfxOff->Rect().Stretch();
    UiImage* bgmOff = kit.Image(bgm, "off", "btn_music_off", {}, kSwitchSize);
    bgmOff->Rect().Stretch();
    // The controller gets the whole objects, not the images, so a switch shows its \"off\" look by
    // turning one object on.
    settings->m_imgSfxOff = sfxOff->Object();
    settings->m_imgBgmOff = bgmOff->Object();
    SceneKit::OnClick(sfx, [settings] { settings->ToggleSfx(); });
    SceneKit::OnClick(bgm, [settings] { settings->ToggleBgm(); });
    SceneKit::OnClick(more, [settings] { settings->OnMoreGames(); });
    SceneKit::OnClick(mail, [settings] { settings->SendMail(); });

    // Comes to {190, 239}: 30 in from the panel's right edge at 220 and 30 above the ribbon's
    // centre.
    SceneObject* close = kit.Button(p, kCloseSettingsButton, "btn_close", {kPanelSize.x / 2 - 30, kRibbonY + 30}, {64, 64});
    kit.TouchArea(close, {64, 64}, {SceneKit::kMinTouch + 14, SceneKit::kMinTouch + 14});  // the panel shrinks on small phones
    lobby->m_buttons.push_back(close->AddComponent<BlocksButton>());
    parts.navigators.push_back(Navigator(close, kSettingsScreen, false));
    // The screen is not a default one, so the panel starts off and waits for a navigator to show
    // it.
    root->SetActive(false);
    return parts;
}

// The statistics panel: the settings panel's frame and motion, a pill naming the
// mode shown (a tap moves to the next), then one row per figure.
constexpr Vector2 kStatsPanelSize{440, 560};
// The settings picture is 520 high with its ribbon at 209; stretched to 560, the ribbon moves to
// 209 * 560 / 520, about 225.
constexpr float kStatsRibbonY = 225;  // the ribbon of the stretched settings picture
constexpr Vector2 kModePillSize{250, 60};
constexpr float kModePillY = 148;
constexpr float kStatsTop = 76;
// Seven rows run from 76 down to 76 - 6 * 46 = -200, inside the panel's lower edge at -280.
constexpr float kStatsPitch = 46;
constexpr Vector2 kStatsBand{392, 42};
constexpr Color kStatsBandColor = Color::Rgb(0x6A4FA8, 0.09f);

// The frame both mode panels share: a dimmed screen of its own, the panel, its
// title, the mode pill (its text for the controller) and the close button.
struct ModePanelNames {
    // The callers fill this struct by position and the fields share one type, so two swapped names
    // would still compile. Keep the order here and at the callers in step.
    const char* object;
    const char* screen;
    const char* title;
    const char* modeButton;
    const char* closeButton;
};
// parts goes back to BuildLobby unchanged; the rest lets the caller fill the frame: rows go on
// panel, the click on pill, and the controller writes pillText.
struct ModePanelParts {
    SettingsParts parts;
    SceneObject* panel = nullptr;
    SceneObject* pill = nullptr;
    UiText* pillText = nullptr;
};

// Makes everything but the content. The mode pill has no action yet, so the caller must add its
// click, and the frame comes back switched off with the caller still free to add rows to it.
ModePanelParts ModePanel(const SceneKit& kit, SceneObject* canvas, BlocksLobby* lobby, const ModePanelNames& names) {
    ModePanelParts out;
    SettingsParts& parts = out.parts;
    SceneObject* root = kit.Stretched(canvas, names.object);
    root->AddComponent<Platform::UiAlphaGroup>();
    parts.screen = root->AddComponent<Quillon::UI::CScreen>();
    parts.screen->m_data.m_viewId = names.screen;
    parts.screen->m_data.m_isDefault = false;
    parts.screen->m_data.m_closesOnBack = true;

    UiImage* dim = kit.Quad(root, "dim", kDim, {}, {});
    dim->Rect().Stretch();
    dim->catchesPointer = true;
    parts.navigators.push_back(Navigator(dim->Object(), names.screen, false));
    kit.Fade(root, "onshowscreen", {FadeTo(0, 0, Easing::Linear), FadeTo(1, 0.18f, Easing::OutQuad)});
    kit.Fade(root, "onhidescreen", {FadeTo(0, 0.15f, Easing::InQuad)});

    // As in the settings panel, scaling to the screen is kept apart from the panel's own show and
    // hide motion.
    SceneObject* fit = kit.Node(root, "fit", {}, kReference);
    fit->AddComponent<FitScale>();
    UiImage* panel = kit.Image(fit, "panel", "panel_settings", {0, -10}, kStatsPanelSize);
    panel->catchesPointer = true;
    SceneObject* p = panel->Object();
    kit.Scale(p, "onshowscreen",
              {ScaleTo({0.7f, 0.7f}, 0, Easing::Linear), ScaleTo({1, 1}, 0.28f, Easing::OutBack)});
    kit.Scale(p, "onhidescreen", {ScaleTo({0.8f, 0.8f}, 0.15f, Easing::InQuad)});
    kit.LocText(p, "title", names.title, {0, kStatsRibbonY + 2}, {340, 60}, 38, TextStyle::Title);

    SceneObject* pill = kit.Button(p, names.modeButton, "btn_wide_blue", {0, kModePillY}, kModePillSize);
    lobby->m_buttons.push_back(pill->AddComponent<BlocksButton>());
    // A plain text, not a localized one: it starts empty because the mode's name is written by the
    // controller.
    out.pillText = kit.Text(pill, "label", "", {0, 3}, {kModePillSize.x - 28, 36}, 24, TextStyle::Light);

    SceneObject* close =
        kit.Button(p, names.closeButton, "btn_close", {kStatsPanelSize.x / 2 - 30, kStatsRibbonY + 30}, {64, 64});
    kit.TouchArea(close, {64, 64}, {SceneKit::kMinTouch + 14, SceneKit::kMinTouch + 14});
    lobby->m_buttons.push_back(close->AddComponent<BlocksButton>());
    parts.navigators.push_back(Navigator(close, names.screen, false));
    root->SetActive(false);
    out.panel = p;
    out.pill = pill;
    return out;
}

// Fills the shared frame with one row per figure and gives the controller the value texts; the
// figures are its job, not the builder's.
SettingsParts StatisticsPanel(const SceneKit& kit, SceneObject* canvas, BlocksStatistics* stats, BlocksLobby* lobby) {
    ModePanelParts frame = ModePanel(
        kit, canvas, lobby,
        {kStatisticsPanel, kStatisticsScreen, "stats_title", kStatisticsModeButton, kCloseStatisticsButton});
    SceneObject* p = frame.panel;
    stats->m_txtMode = frame.pillText;
    SceneKit::OnClick(frame.pill, [stats] { stats->NextMode(); });

    // The order must match the controller's row numbers, because value i is stored at place i. A
    // label missing from the end would compile and leave a null pointer; one too many would not
    // compile.
    static constexpr std::array<const char*, BlocksStatistics::RowCount> kLabels = {
        "stats_games", "stats_total", "stats_mean", "stats_best", "stats_lines", "stats_continues", "stats_longest"};
    for (size_t i = 0; i < kLabels.size(); ++i) {
        const float y = kStatsTop - kStatsPitch * static_cast<float>(i);
        // Bands lie behind rows 0, 2, 4 and 6, and are made before the row's texts so that they
        // stay under them.
        if (i % 2 == 0) kit.Quad(p, std::string("band_") + kLabels[i], kStatsBandColor, {0, y}, kStatsBand);
        UiText* label = kit.LocText(p, kLabels[i], kLabels[i], {-78, y}, {220, 36}, 22, TextStyle::InkBold);
        // The label box spans -188 to 32 and the value box 37 to 187. Aligned to opposite sides,
        // they keep their outer edges lined up within the 392-wide band.
        label->alignment = Platform::TextAnchor::MiddleLeft;
        UiText* value = kit.Text(p, std::string(kLabels[i]) + "_value", "0", {112, y}, {150, 36}, 24, TextStyle::InkBold);
        value->alignment = Platform::TextAnchor::MiddleRight;
        // Right to left, the labels' column reads first, on the right.
        label->Object()->AddComponent<Quillon::Locale::MirrorInRightToLeft>();
        value->Object()->AddComponent<Quillon::Locale::MirrorInRightToLeft>();
        stats->m_txtValues[i] = value;
        // This row's label is the only one whose localized text the controller receives, so that
        // its wording can be changed.
        if (i == BlocksStatistics::Lines) stats->m_txtLinesLabel = label->Object()->GetComponent<Quillon::Locale::LocaleText>();
    }
    return frame.parts;
}

// Today's top ten of one mode: ten rows of rank and name, and score.
constexpr float kTopFirstRow = 96;
// With ten rows the last one sits at 96 - 9 * 33 = -201, about where the last row of the
// statistics ends.
constexpr float kTopPitch = 33;
constexpr Vector2 kTopBand{392, 30};

// Fills the shared frame with empty rows and stores each pair of texts under its row number. Names
// and scores stay blank until the controller writes them.
SettingsParts DailyTopPanel(const SceneKit& kit, SceneObject* canvas, BlocksDailyTop* top, BlocksLobby* lobby) {
    ModePanelParts frame =
        ModePanel(kit, canvas, lobby, {kDailyTopPanel, kDailyTopScreen, "daily_top_title", kDailyTopModeButton, kCloseDailyTopButton});
    SceneObject* p = frame.panel;
    top->m_txtMode = frame.pillText;
    SceneKit::OnClick(frame.pill, [top] { top->NextMode(); });
    for (int i = 0; i < BlocksDailyTop::kRows; ++i) {
        const float y = kTopFirstRow - kTopPitch * static_cast<float>(i);
        // The row number keeps the object names of the rows apart: row_0_name, row_1_name and so
        // on.
        const std::string row = "row_" + std::to_string(i);
        if (i % 2 == 0) kit.Quad(p, "band_" + row, kStatsBandColor, {0, y}, kTopBand);
        UiText* name = kit.Text(p, row + "_name", "", {-60, y}, {260, 30}, 20, TextStyle::InkBold);
        name->alignment = Platform::TextAnchor::MiddleLeft;
        UiText* score = kit.Text(p, row + "_score", "", {128, y}, {120, 30}, 21, TextStyle::InkBold);
        score->alignment = Platform::TextAnchor::MiddleRight;
        name->Object()->AddComponent<Quillon::Locale::MirrorInRightToLeft>();
        score->Object()->AddComponent<Quillon::Locale::MirrorInRightToLeft>();
        top->m_txtNames[size_t(i)] = name;
        top->m_txtScores[size_t(i)] = score;
    }
    return frame.parts;
}

// The intro: the moon mascot pops up over the lobby's sky with the logo, then the
// overlay fades away. It covers the lobby (and its presses) while it plays.
BlocksIntro* Intro(const SceneKit& kit, SceneObject* canvas, SceneObject* controllers) {
    // Has to be made after the cards, buttons and panels, or those would lie over the overlay and
    // could be pressed during the intro.
    SceneObject* group = kit.Stretched(canvas, "Intro");
    group->AddComponent<Platform::UiAlphaGroup>();
    UiImage* sky = kit.Image(group, "sky", "lobby_background", {}, kReference);
    sky->catchesPointer = true;
    // The sky hangs on the group, beside the fit node: it has to cover the whole screen, while the
    // figures must be scaled to fit inside it.
    sky->Object()->AddComponent<CoverFit>();
    // Waits until 0.35 s before the end and then takes 0.35 s, so the overlay is clear just as
    // kIntroSeconds is reached.
    kit.Fade(group, "tw_intro", {FadeTo(0, 0.35f, Easing::InQuad, kIntroSeconds - 0.35f)});

    SceneObject* fit = kit.Node(group, "fit", {}, kReference);
    fit->AddComponent<FitScale>();
    SceneObject* top = kit.Node(fit, "top", {0, 0}, kReference);
    kit.Image(top, "emblem", "logo_emblem", {0, 250}, kEmblemSize);
    // Lifted after the build: the emblem at 250 starts at 670, above the design's upper edge at
    // 480, and the tween brings it down to its place.
    top->Rect().anchoredPosition = {0, 420};
    kit.Move(top, "tw_intro", {MoveTo({0, 0}, 0.55f, Easing::OutBack, 0.05f)});

    UiImage* lady = kit.Image(fit, "mascot", "intro_mascot", {0, -20}, {216, 228});
    lady->Rect().localScale = {0, 0};
    // Waits 0.15 s, grows past full size in 0.35 s and settles in another 0.15 s, so the mascot is
    // at rest after 0.65 s.
    kit.Scale(lady->Object(), "tw_intro",
              {ScaleTo({1.08f, 1.08f}, 0.35f, Easing::OutBack, 0.15f), ScaleTo({1, 1}, 0.15f, Easing::OutQuad)});

    SceneObject* logo = kit.Node(fit, "logo", {0, -200}, kPlateSize);
    kit.Image(logo, "plate", "logo_plate", {}, kPlateSize);
    kit.Text(logo, "title", "Tessalune", {0, 6}, {440, 80}, kTitleSize, TextStyle::Number);
    logo->Rect().localScale = {0, 0};
    // Starts while the mascot is still growing and ends at 0.8 s, the last of the three figures to
    // arrive.
    kit.Scale(logo, "tw_intro", {ScaleTo({1, 1}, 0.4f, Easing::OutBack, 0.4f)});

    // Only the parts are set here. The caller must still set m_lobbyShow, because the lobby's
    // animator is made after the intro.
    auto* intro = controllers->AddComponent<BlocksIntro>();
    intro->m_mainGroup = group;
    intro->m_top = top;
    intro->m_logo = logo;
    intro->m_lady = lady->Object();
    intro->m_ladyParticle = kit.Emitter(fit, "mascot_sparkles", ParticleType::Twinkle,
                                    {"particle_star", "particle_twinkle"}, 10, true, {0, -20}, {300, 300});
    BlocksParticleController* dust = kit.Emitter(fit, "opening_dust", ParticleType::Dust, {"particle_dust"}, 12,
                                             false, {0, -110}, {360, 80});
    dust->m_template->GetComponent<UiImage>()->color = Color::Rgb(0xFFF1F7, 0.9f);
    intro->m_dustOpeningParticle = dust;
    return intro;
}

}  // namespace

// Builds the scene for a first entry and for a return from a game; the two differ in the intro,
// the rating prompt and the cards' delay. The order of the steps decides what lies on top, so a
// new part of the canvas must be put in with care.
void BuildLobby(World& world, const SetupOptions& options) {
    SceneKit kit(world);

    // A live engine means the lobby is entered again, after a game.
    const bool afterGame = Quillon::Core::QuillonEngine::Instance() != nullptr;
    EngineSettings engine;
    for (int i = 0; i < world.SceneCount(); ++i) engine.scenes.push_back(world.SceneName(i));
    // One address given in the options replaces both platforms' links; without it the defaults of
    // EngineSettings stay.
    if (options.promoUrl) engine.promo.urlAndroid = engine.promo.urlIOS = *options.promoUrl;
    engine.scoresUrl = options.scoresUrl;
    // Must stay below the test for a live engine: once the engine is set up, a first entry could
    // no longer be told from a return.
    BuildEngine(world, engine);

    SceneObject* canvas = kit.Canvas("LobbyCanvas");
    // First on the canvas, so that all the rest is drawn over it.
    kit.Backdrop(canvas, "lobby_background");

    SceneObject* controllers = world.CreateObject("LobbyControllers");
    auto* lobby = controllers->AddComponent<BlocksLobby>();
    // Kept to returns, so a player who has just started the game is not asked for a rating.
    if (afterGame) controllers->AddComponent<RatePromptOnReturn>();
    auto* settings = world.CreateObject("Settings", controllers)->AddComponent<BlocksSettings>();
    auto* stats = world.CreateObject("Statistics", controllers)->AddComponent<BlocksStatistics>();
    auto* dailyTop = world.CreateObject("DailyTop", controllers)->AddComponent<BlocksDailyTop>();
    // Made early but filled last: its list of views can be complete only once all three panels
    // exist.
    auto* screens = world.CreateObject("Screens", controllers)->AddComponent<Quillon::UI::CScreenManager>();

    // Slow twinkles over the sky.
    BlocksParticleController* sky = kit.Emitter(canvas, "sky_twinkles", ParticleType::Twinkle,
                                            {"particle_twinkle", "particle_star"}, 16, true, {0, 120}, {540, 700});
    sky->Object()->Rect().Stretch();

    // Holds the logo, the streak line and the cards, so that they scale and animate as one. The
    // corner buttons stay outside it, on the canvas, to keep to the screen's real corners.
    SceneObject* content = kit.Node(canvas, "content", {}, kReference);
    content->AddComponent<FitScale>();
    content->AddComponent<BannerRoom>()->m_room = kBannerBand;
    SceneObject* logo = Logo(kit, content, "logo");
    UiText* streak = kit.LocText(content, kDailyStreakLine, "daily_streak", kStreakPos, {400, 30}, 22, TextStyle::Light);
    streak->Object()->AddComponent<DailyStreakLine>()->m_text =
        streak->Object()->GetComponent<Quillon::Locale::LocaleText>();
    // Floats the emblem between y 358 and 366, 1.6 s each way. The target repeats kEmblemPos
    // because the tween takes a position, not an offset.
    kit.Move(logo->FindChild("emblem"), "tw_show", {MoveTo(kEmblemPos + Vector2{0, 8}, 1.6f, Easing::InOutQuad)},
             LoopData(-1, Loop::Yoyo));

    // The cards of the modes whose scene exists, two by two; a fifth sits alone, centred.
    std::vector<const LookInfo*> modes;
    // Modes without a scene are dropped before any position is worked out, so they leave no gap
    // among the cards.
    for (const LookInfo& look : LobbyModes())
        if (world.SceneIndex(look.Scene()) >= 0) modes.push_back(&look);
    const bool five = modes.size() > 4;
    const float scale = five ? kFiveScale : 1.0f;
    for (size_t i = 0; i < modes.size(); ++i) {
        const int row = static_cast<int>(i / 2);
        // True for the last card when it has no partner: with five modes, index 4 goes to x = 0;
        // with four, index 3 is odd and stays in the right column.
        const bool alone = i + 1 == modes.size() && i % 2 == 0;
        const float column = five ? kFiveColumn : kCardColumn;
        const float x = alone ? 0.0f : (i % 2 == 0 ? -column : column);
        // With five or more cards the height is computed from the row; with up to four, row is 0
        // or 1 and picks a fixed height.
        const float y = five ? kFiveTop - kFivePitch * static_cast<float>(row) : kCardRows[std::min(row, 1)];
        ModeCard(kit, content, lobby, *modes[i], {x, y}, scale, static_cast<int>(i), afterGame ? 0.0f : kCardShowStart);
    }

    // Both corner buttons before either panel: a panel's dim lies over both, so the
    // one under it takes no press.
    SceneObject* cog = kit.Button(canvas, kSettingsButton, "btn_settings", kCornerInset, kCornerButton);
    // Both anchors on one corner keep the button's size fixed and its distance to that corner the
    // same on screens of any shape.
    cog->Rect().anchorMin = cog->Rect().anchorMax = {1, 1};
    lobby->m_buttons.push_back(cog->AddComponent<BlocksButton>());
    SceneObject* chart = kit.Button(canvas, kStatisticsButton, "btn_stats", {-kCornerInset.x, kCornerInset.y}, kCornerButton);
    chart->Rect().anchorMin = chart->Rect().anchorMax = {0, 1};
    lobby->m_buttons.push_back(chart->AddComponent<BlocksButton>());
    // Today's top ten: a pill under the statistics button, shown when a score server is set.
    SceneObject* topButton = kit.Button(canvas, kDailyTopButton, "btn_wide_blue", kDailyTopButtonPos, kDailyTopButtonSize);
    topButton->Rect().anchorMin = topButton->Rect().anchorMax = {0, 1};
    kit.LocText(topButton, "label", "daily_top_title", {0, 3}, {kDailyTopButtonSize.x - 24, 30}, 18, TextStyle::Light);
    lobby->m_buttons.push_back(topButton->AddComponent<BlocksButton>());
    // A press does two things: Open is called on the controller here, and the navigator added to
    // the same button further down shows the screen.
    SceneKit::OnClick(topButton, [dailyTop] { dailyTop->Open(); });
    dailyTop->m_openButton = topButton;
    SettingsParts panel = SettingsPanel(kit, canvas, settings, lobby);
    // Each panel adds its screen, the navigator on its corner button that opens it, and the
    // navigators inside it that close it.
    std::vector<Quillon::UI::ViewComponent*> views{panel.screen, Navigator(cog, kSettingsScreen, true)};
    views.insert(views.end(), panel.navigators.begin(), panel.navigators.end());
    SettingsParts statsPanel = StatisticsPanel(kit, canvas, stats, lobby);
    views.push_back(statsPanel.screen);
    views.push_back(Navigator(chart, kStatisticsScreen, true));
    views.insert(views.end(), statsPanel.navigators.begin(), statsPanel.navigators.end());
    SettingsParts topPanel = DailyTopPanel(kit, canvas, dailyTop, lobby);
    views.push_back(topPanel.screen);
    views.push_back(Navigator(topButton, kDailyTopScreen, true));
    views.insert(views.end(), topPanel.navigators.begin(), topPanel.navigators.end());
    // The manager gets its list only now, when it is complete; a panel added to the lobby must put
    // its views in before this line.
    screens->m_viewComponents = views;

    // The intro greets a player once a run; a return from a game goes straight to the cards.
    BlocksIntro* intro = afterGame ? nullptr : Intro(kit, canvas, world.CreateObject("Intro", controllers));

    auto* animator = world.CreateObject("LobbyAnimation", controllers)->AddComponent<BlocksLobbyAnimationController>();
    // The cards, logo and streak line are all under this one node, so naming it covers them
    // without a list of cards.
    animator->m_objects = {content};
    lobby->m_animator = animator;
    // The intro gets the animator that shows the lobby; on a return there is no intro to pass it
    // to.
    if (intro) intro->m_lobbyShow = animator;
    lobby->m_particle = sky;
    lobby->m_mainUiScaler = canvas->GetComponent<Platform::UiScaler>();

    auto* locale = world.CreateObject("Locale", controllers)->AddComponent<Quillon::Locale::LocaleSceneManager>();
    // The canvas is the root of every localized text built here, the panels that start switched
    // off included.
    locale->m_root = canvas;

    // A controller made on an object of its own must be listed here for the starter to have it;
    // being a child of controllers does not add it.
    std::vector<SceneObject*> sceneControllers{controllers, settings->Object(), stats->Object(), dailyTop->Object(),
                                               screens->Object()};
    if (intro) sceneControllers.push_back(intro->Object());
    // Kept at the end of the list, after the intro when there is one.
    sceneControllers.push_back(locale->Object());
    world.CreateObject("SceneStarter")->AddComponent<Quillon::Core::SceneStarter>()->m_sceneControllerObjs = sceneControllers;
}

}  // namespace Fernwick::Blocks::Scenes
