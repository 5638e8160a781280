// Views and screens: default screens, switching with show and hide tweens, refusals,
// stacking, listeners and navigators.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/audio/AudioSystem.h"
#include "framework/audio/CSound.h"
#include "framework/audio/SfxManager.h"
#include "framework/core/QuillonEngine.h"
#include "framework/core/SceneStarter.h"
#include "framework/tween/TweenComponents.h"
#include "framework/ui/Screens.h"
#include "framework/ui/UiTestWorld.h"
#include "platform/Audio.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/Wav.h"

using namespace Quillon::UI;
using Platform::SceneObject;
using Quillon::Tween::Easing;
using Quillon::Tween::FadeData;
using Quillon::Tween::TargetType;
using Quillon::Tween::TweenerType;
using Quillon::Tween::TweenFade;

namespace {

// The least a screen manager can be initialised with: no engine and no other controllers. The list
// is a member because Controllers() returns a reference to it.
struct BareStarter : Quillon::Core::ISceneStarter {
    Quillon::Core::QuillonEngine* Engine() const override { return nullptr; }
    const std::vector<Quillon::Core::ISceneController*>& Controllers() const override { return controllers; }
    std::vector<Quillon::Core::ISceneController*> controllers;
};

struct Recorder : IViewListener {
    std::vector<std::string> log;
    void OnChangeVisibility(const std::string& viewId, ViewState state) override {
        // The state's numeric value indexes this table, so the names must stay in the order of the
        // ViewState values.
        static const char* kNames[] = {"will-appear", "did-appear", "will-disappear", "did-disappear"};
        log.push_back(viewId + " " + kNames[static_cast<int>(state)]);
    }
};

// Sets up one screen manager on a canvas. Tests add their screens first and call Start()
// afterwards, because the manager takes in m_viewComponents when it is initialised; from then on
// time moves only through Update().
struct Screens {
    UiTest::UiWorld ui;
    BareStarter starter;
    CScreenManager* manager = nullptr;
    Recorder rec;

    explicit Screens(bool stackable = false, TweenerType type = TweenerType::Simultaneous) {
        manager = ui.world.CreateObject("screens", ui.canvas)->AddComponent<CScreenManager>();
        // Both settings are in place before InitSceneController runs, which can already start
        // showing default screens.
        manager->m_isStackable = stackable;
        manager->m_transitionType = type;
    }

    // A full-canvas screen whose show and hide are 0.5 s fades of its image.
    SceneObject* Screen(const std::string& id, bool isDefault = false, const std::string& showId = "onshowscreen",
                        const std::string& hideId = "onhidescreen") {
        SceneObject* o = ui.Box(id, {}, {540, 960});
        auto* screen = o->AddComponent<CScreen>();
        screen->m_data = {id, isDefault};
        // Both fades sit on the same object and are told apart by id alone. Passing other ids
        // gives a screen that has tweens but no transitions.
        AddFade(o, showId, 1.0f);
        AddFade(o, hideId, 0.0f);
        manager->m_viewComponents.push_back(screen);
        return o;
    }
    // Static, so that the scene test at the end can give a screen a fade without building this
    // fixture.
    static void AddFade(SceneObject* o, const std::string& id, float to) {
        auto* fade = o->AddComponent<TweenFade>();
        fade->m_tweenData.m_id = id;
        fade->m_type = TargetType::Image;
        fade->m_fadeData = {FadeData(to, 0.5f, Easing::Linear)};
        fade->m_shouldFlipOnStart = to >= 1.0f;  // fade in from transparent; fade out from where it is
    }
    void Start() {
        manager->InitSceneController(starter);
        // The listener joins after initialisation, so whatever a default screen reports while it
        // is being initialised is missing from the log.
        manager->AddScreenListener(rec);
    }
    void Update(float seconds) {
        // Small steps let a transition pass through its states as it would over frames.
        // Update(0.7f) takes at least 14 of them, which is enough to finish a 0.5 s fade.
        for (float t = 0; t < seconds; t += 0.05f) manager->UpdateSceneController(0.05f);
    }
    static float Alpha(SceneObject* o) { return o->GetComponent<Platform::UiImage>()->color.a; }
};

TEST(CScreenManager, DefaultScreenShowsWithItsTweenOthersHideAtOnce) {
    Screens s;
    SceneObject* hud = s.Screen("hud", true);
    SceneObject* end = s.Screen("end");
    // Initialisation alone begins the default screen's show: the object is active at once,
    // although its alpha is still 0.
    s.manager->InitSceneController(s.starter);
    EXPECT_TRUE(hud->ActiveSelf());
    EXPECT_FALSE(end->ActiveSelf());
    EXPECT_TRUE(s.manager->ViewManager()->IsTransitioning());
    EXPECT_FLOAT_EQ(Screens::Alpha(hud), 0.0f);  // the fade in starts transparent
    s.manager->AddScreenListener(s.rec);
    s.Update(0.7f);
    EXPECT_FLOAT_EQ(Screens::Alpha(hud), 1.0f);
    // There is no will-appear entry because that moment had passed before the listener was added.
    EXPECT_EQ(s.rec.log, (std::vector<std::string>{"hud did-appear"}));
    EXPECT_FALSE(s.manager->ViewManager()->IsTransitioning());
}

TEST(CScreenManager, UnknownIdsAndSwitchesToTheCurrentStateChangeNothing) {
    Screens s;
    SceneObject* cont = s.Screen("continue");
    SceneObject* end = s.Screen("end");
    s.Start();
    TestSupport::LogCapture log;
    EXPECT_FALSE(s.manager->ShowScreen("nothing", true));
    // Case matters for screen ids, unlike for the ids of transition tweens, so "END" is as unknown
    // as "nothing" and each of the two logs a warning.
    EXPECT_FALSE(s.manager->ShowScreen("END", true));  // screen ids are exact
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 2);
    // Neither screen is a default one, so both were hidden at initialisation. Asking for the state
    // a screen already has returns false and reports nothing to listeners.
    EXPECT_FALSE(s.manager->ShowScreen("end", false));  // already hidden
    EXPECT_FALSE(cont->ActiveSelf());
    EXPECT_FALSE(end->ActiveSelf());
    EXPECT_TRUE(s.rec.log.empty());
    EXPECT_FALSE(s.manager->ViewManager()->IsTransitioning());

    // The data form takes the same three things a navigator carries, id, direction and sound, and
    // switches just as the form with two arguments does.
    ASSERT_TRUE(s.manager->ShowScreen(ViewNavigatorData{"end", true, {}}));
    s.Update(0.7f);
    EXPECT_FALSE(s.manager->ShowScreen("end", true));  // already shown
    EXPECT_EQ(s.rec.log, (std::vector<std::string>{"end will-appear", "end did-appear"}));
}

TEST(CScreenManager, ShowFinishesBeforeTheHideCanStart) {
    Screens s;
    SceneObject* end = s.Screen("end");
    s.Start();
    ASSERT_TRUE(s.manager->ShowScreen("end", true));
    // The fade is 0.2 s into its 0.5 s, so the screen is still in transition when the hide is
    // asked for.
    s.Update(0.2f);
    // Mid-show: the hide is refused, not queued.
    EXPECT_FALSE(s.manager->ShowScreen("end", false));
    EXPECT_TRUE(end->ActiveSelf());
    s.Update(0.5f);
    EXPECT_FLOAT_EQ(Screens::Alpha(end), 1.0f);
    // The refused hide left no trace: no will-disappear was sent, and the caller has to ask again
    // once the show is done.
    EXPECT_EQ(s.rec.log, (std::vector<std::string>{"end will-appear", "end did-appear"}));
    ASSERT_TRUE(s.manager->ShowScreen("end", false));
    EXPECT_TRUE(end->ActiveSelf());  // visible while its hide tween plays
    s.Update(0.7f);
    EXPECT_FALSE(end->ActiveSelf());
    EXPECT_EQ(s.rec.log, (std::vector<std::string>{"end will-appear", "end did-appear", "end will-disappear",
                                                   "end did-disappear"}));
}

TEST(CScreenManager, StackedStepByStepHideWaitsForTheShow) {
    // Stacking lets the second request in during a transition, and step by step makes its tween
    // wait for the one already playing.
    Screens s(true, TweenerType::StepByStep);
    SceneObject* panel = s.Screen("panel");
    s.Start();
    ASSERT_TRUE(s.manager->ShowScreen("panel", true));
    s.Update(0.2f);
    ASSERT_TRUE(s.manager->ShowScreen("panel", false));  // stacking: accepted
    float last = Screens::Alpha(panel);
    bool appeared = false;
    // Forty steps of 0.05 s are two seconds, ample for the 0.3 s left of the show and the 0.5 s
    // hide after it.
    for (int i = 0; i < 40; ++i) {
        s.manager->UpdateSceneController(0.05f);
        // Both will- entries are logged as soon as the requests are made, so the third entry is
        // did-appear, the end of the show. From then on the hide may lower the alpha, and the
        // check that it never falls is switched off for good.
        appeared = appeared || s.rec.log.size() >= 3;
        if (!appeared) {
            EXPECT_GE(Screens::Alpha(panel), last);  // only the show moves until it ends
            last = Screens::Alpha(panel);
        }
    }
    // The last reading comes from before the update that reported did-appear. One step changes the
    // alpha by 0.05 / 0.5 = 0.1, so it can be a step short of 1.
    EXPECT_GE(last, 0.9f);  // the show got to its end before the hide moved
    EXPECT_EQ(s.rec.log, (std::vector<std::string>{"panel will-appear", "panel will-disappear", "panel did-appear",
                                                   "panel did-disappear"}));
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST(CScreenManager, ShowingReplacesTheTopScreenAndRefusesRequestsMeanwhile) {
    Screens s;
    SceneObject* cont = s.Screen("continue");
    SceneObject* end = s.Screen("end");
    s.Start();
    ASSERT_TRUE(s.manager->ShowScreen("continue", true));
    s.Update(0.7f);
    // Clearing the log here leaves only the entries of the replacement to compare.
    s.rec.log.clear();

    ASSERT_TRUE(s.manager->ShowScreen("end", true));
    // Without stacking, one request both hides the screen on top and shows the new one. Listeners
    // hear of the leaving screen first, and both objects stay active while the two fades overlap.
    EXPECT_EQ(s.rec.log, (std::vector<std::string>{"continue will-disappear", "end will-appear"}));
    EXPECT_TRUE(cont->ActiveSelf());
    EXPECT_TRUE(end->ActiveSelf());
    // Without stacking any request made during a transition is turned down, even one for the
    // screen that is just leaving.
    EXPECT_FALSE(s.manager->ShowScreen("continue", true));  // during the transition
    s.Update(0.7f);
    EXPECT_FALSE(cont->ActiveSelf());
    EXPECT_TRUE(end->ActiveSelf());
    EXPECT_EQ(s.rec.log, (std::vector<std::string>{"continue will-disappear", "end will-appear",
                                                   "continue did-disappear", "end did-appear"}));
    // The screen that left is also gone from the list of showing views, so the next request will
    // replace end.
    EXPECT_EQ(s.manager->ViewManager()->Showings(), (std::vector<IView*>{end->GetComponent<CScreen>()}));
}

TEST(CScreenManager, ScreenWithoutTransitionTweensSwitchesAtOnceAndSilently) {
    Screens s;
    // These fades exist, but their ids are not the transition ids, so the manager treats the
    // screen as having no tweens.
    SceneObject* plain = s.Screen("plain", false, "tw_other", "tw_other2");
    // A transition tween whose id differs only in case still counts.
    SceneObject* loud = s.Screen("loud", false, "OnShowScreen", "ONHIDESCREEN");
    s.Start();
    ASSERT_TRUE(s.manager->ShowScreen("plain", true));
    EXPECT_TRUE(plain->ActiveSelf());
    // Listeners are told only about switches that have a tween. Code that must react to every
    // change cannot rely on them for a screen like this one.
    EXPECT_TRUE(s.rec.log.empty());
    EXPECT_FALSE(s.manager->ViewManager()->IsTransitioning());
    ASSERT_TRUE(s.manager->ShowScreen("loud", true));  // hides plain at once, loud fades in
    EXPECT_FALSE(plain->ActiveSelf());
    // Only loud reports anything: plain left without a tween and therefore without a word.
    EXPECT_EQ(s.rec.log, (std::vector<std::string>{"loud will-appear"}));
    EXPECT_TRUE(loud->ActiveSelf());
    s.Update(0.7f);
    EXPECT_EQ(s.rec.log, (std::vector<std::string>{"loud will-appear", "loud did-appear"}));
    EXPECT_FLOAT_EQ(Screens::Alpha(loud), 1.0f);
}

TEST(CScreenManager, HidingAScreenBelowTheTopKeepsTheStackRight) {
    Screens s;
    // Default screens are all shown at start, even without stacking, so a lies below b when the
    // test begins.
    SceneObject* a = s.Screen("a", true);
    SceneObject* b = s.Screen("b", true);
    SceneObject* c = s.Screen("c");
    s.Start();
    // Both default fades have to finish first, since a request during a transition would be
    // refused here.
    s.Update(0.7f);
    ASSERT_TRUE(s.manager->ShowScreen("a", false));  // not the top one
    s.Update(0.7f);
    s.rec.log.clear();
    ASSERT_TRUE(s.manager->ShowScreen("c", true));  // replaces the top: b, not a again
    s.Update(0.7f);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_TRUE(c->ActiveSelf());
    // No entry for a proves that it was taken out of the stack when it was hidden, although it was
    // not on top.
    EXPECT_EQ(s.rec.log, (std::vector<std::string>{"b will-disappear", "c will-appear", "b did-disappear",
                                                   "c did-appear"}));
}

TEST(CScreenManager, StackedScreensPileUpAndHideOnTheirOwn) {
    Screens s(true);
    SceneObject* a = s.Screen("a");
    SceneObject* b = s.Screen("b");
    s.Start();
    ASSERT_TRUE(s.manager->ShowScreen("a", true));
    ASSERT_TRUE(s.manager->ShowScreen("b", true));  // during a's transition: fine when stacking
    s.Update(0.7f);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_TRUE(b->ActiveSelf());
    // With stacking a hide concerns just the named screen, so b stays although it was shown later.
    ASSERT_TRUE(s.manager->ShowScreen("a", false));
    s.Update(0.7f);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_TRUE(b->ActiveSelf());
}

TEST(CScreenManager, DuplicateScreenIdIsLoggedAndLeftOut) {
    Screens s;
    SceneObject* first = s.Screen("end");
    SceneObject* second = s.Screen("end");
    // The capture is opened before Start() because the clash of ids is found during
    // initialisation, not when the second screen is added to the list.
    TestSupport::LogCapture log;
    s.Start();
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
    // The id still works and leads to the first screen registered under it.
    ASSERT_TRUE(s.manager->ShowScreen("end", true));
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_TRUE(second->ActiveSelf());  // never registered, so never hidden at start either
    EXPECT_NE(s.manager->ViewManager()->FindView("end"), second->GetComponent<CScreen>());
}

TEST(ScreenNavigator, TapSwitchesAndListenersFollowFromTheFirstMoment) {
    Screens s;
    SceneObject* settings = s.Screen("settings");
    // The buttons are 100 wide with centres 200 apart, so each tap below can hit only one of them.
    SceneObject* openButton = s.ui.Box("open", {0, -400}, {100, 60});
    SceneObject* closeButton = s.ui.Box("close", {200, -400}, {100, 60});
    SceneObject* shade = s.ui.world.CreateObject("shade", s.ui.canvas);
    shade->SetActive(false);
    auto* open = openButton->AddComponent<ScreenNavigator>();
    open->m_data = {"settings", true, {}};
    // Listeners are plain objects that the navigator switches on and off together with its screen;
    // the shade starts inactive to match the hidden screen.
    open->m_listeners = {shade};
    auto* close = closeButton->AddComponent<ScreenNavigator>();
    close->m_data = {"settings", false, {}};
    // Navigators go into the same list as the screens and must be there before Start(), or the
    // manager would not connect them.
    s.manager->m_viewComponents.push_back(open);
    s.manager->m_viewComponents.push_back(close);
    s.Start();
    // The screen covers the canvas but the buttons come later in draw order, on top.
    openButton->SetAsLastSibling();
    closeButton->SetAsLastSibling();

    s.ui.Tap({0, -400});
    EXPECT_TRUE(settings->ActiveSelf());
    EXPECT_TRUE(shade->ActiveSelf());  // on will-appear already
    s.Update(0.7f);
    s.ui.Tap({0, -400});  // already shown: nothing
    EXPECT_EQ(s.rec.log, (std::vector<std::string>{"settings will-appear", "settings did-appear"}));

    // The shade is listed only on the open button, yet it reacts to a tap on close. Navigators
    // follow the state of the screen, whichever request caused the change.
    s.ui.Tap({200, -400});
    EXPECT_FALSE(shade->ActiveSelf());    // as soon as the screen starts to disappear
    EXPECT_TRUE(settings->ActiveSelf());  // still fading out
    s.Update(0.7f);
    EXPECT_FALSE(settings->ActiveSelf());
}

}  // namespace

// ---- In a scene: the engine, a starter, a sibling controller that opens a screen ----

namespace {

// Stands for a game controller: finds the screen manager when initialised, opens the
// "hud" screen when started.
class OpeningController : public Platform::Component<OpeningController>, public Quillon::Core::ISceneController {
public:
    void InitSceneController(Quillon::Core::ISceneStarter& starter) override {
        screens = starter.GetController<CScreenManager>();
    }
    // Showing waits for the start step because the manager registers its screens in its own
    // initialisation. The null test comes first, so a scene without a screen manager leaves opened
    // false instead of crashing.
    void StartSceneController(Quillon::Core::ISceneStarter&) override { opened = screens && screens->ShowScreen("hud", true); }
    void UpdateSceneController(float) override {}
    CScreenManager* screens = nullptr;
    bool opened = false;
};

TEST(CScreenManager, ControllerInASceneOpensScreensAndNavigatorsPlayTheirSound) {
    TestSupport::TempFolder clips;
    TestSupport::WriteSilentWav(clips / "button.wav", 0.5f);
    // Declared before the UI world, so it is destroyed after the world whose services hold its
    // address.
    Platform::AudioOutput out;
    UiTest::UiWorld ui;
    Platform::World& w = ui.world;
    w.GetServices().audio = &out;

    SceneObject* audioTpl = w.CreateObject("AudioSystem");
    // The template stays inactive and serves only as a pattern; the engine makes the working
    // system from it.
    audioTpl->SetActive(false);
    audioTpl->AddComponent<Quillon::Audio::AudioSystem>();
    auto* sfx = w.CreateObject("SfxManager", audioTpl)->AddComponent<Quillon::Audio::SfxManager>();
    // The sound "button" is found in this folder as button.wav, so the clip has to be written
    // there before the engine starts.
    sfx->m_path = clips.Path();
    SceneObject* player = w.CreateObject("player", sfx->Object());
    player->AddComponent<Platform::SoundSource>();
    sfx->m_sources.push_back(player->AddComponent<Quillon::Audio::CSound>());
    auto* engine = w.CreateObject("Engine")->AddComponent<Quillon::Core::QuillonEngine>();
    engine->m_systemTemplates = {audioTpl};

    SceneObject* controllers = w.CreateObject("controllers");
    auto* manager = controllers->AddComponent<CScreenManager>();
    auto* opener = w.CreateObject("game")->AddComponent<OpeningController>();
    SceneObject* hud = ui.Box("hud", {}, {540, 960});
    hud->AddComponent<CScreen>()->m_data = {"hud", false};
    // Only a show fade is added. The later hide has no tween and takes effect within the tap
    // itself.
    Screens::AddFade(hud, "onshowscreen", 1.0f);
    // Created after the hud, the button comes later in draw order and receives the tap even though
    // the hud fills the canvas.
    SceneObject* button = ui.Box("settings", {0, -400}, {100, 60});
    auto* nav = button->AddComponent<ScreenNavigator>();
    // This navigator hides the hud and names the clip to play when the switch goes through.
    nav->m_data = {"hud", false, Quillon::Audio::SfxData("button")};
    manager->m_viewComponents = {hud->GetComponent<CScreen>(), nav};
    w.CreateObject("SceneStarter")->AddComponent<Quillon::Core::SceneStarter>()->m_sceneControllerObjs = {
        controllers, opener->Object()};

    ui.Step();  // creation, start: the engine makes its systems, the starter its controllers
    // This fails unless the starter found both controllers, the opener could reach the manager
    // through it, and the manager accepted the request.
    ASSERT_TRUE(opener->opened);
    EXPECT_TRUE(hud->ActiveSelf());
    ui.Step(40);  // the starter advances the screen manager each frame
    EXPECT_FLOAT_EQ(Screens::Alpha(hud), 1.0f);
    EXPECT_FALSE(manager->ViewManager()->IsTransitioning());

    // The engine's copy of the audio system is the live one.
    auto* liveSfx = engine->GetSystem<Quillon::Audio::AudioSystem>()->GetManager<Quillon::Audio::SfxManager>();
    // Playback is checked on the live manager; the sfx pointer from above still refers to the
    // inactive template and would say nothing about it.
    ASSERT_NE(liveSfx, nullptr);
    // Checked before the tap, so that the sound heard later can only come from the navigator and
    // not from opening the hud.
    EXPECT_FALSE(liveSfx->IsSoundPlaying("button"));
    ui.Tap({0, -400});  // hides the hud (it has no hide tween: at once), then the sound
    EXPECT_FALSE(hud->ActiveSelf());
    // One frame is run between the tap and the check that the sound is playing.
    ui.Step();
    EXPECT_TRUE(liveSfx->IsSoundPlaying("button"));
    ui.Tap({0, -400});  // nothing to switch: no second sound
    // The hud is already hidden, so the request returns false, which is also why the second tap
    // had nothing to announce.
    EXPECT_FALSE(manager->ShowScreen("hud", false));
}

}  // namespace
