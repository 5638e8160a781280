// The apps: the injected pointer stream, the frame hooks, the shared frame function,
// and the window's event handling (SDL's offscreen driver, events pushed by hand).
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/EventTrigger.h"
#include "platform/Graphics.h"
#include "platform/HeadlessApp.h"
#include "platform/Renderer.h"
#include "platform/WindowApp.h"
#include "support/TempFolder.h"

using namespace Platform;

namespace {

AppConfig Config(Vector2 screen, const std::string& data) {
    AppConfig c;
    c.screenSize = screen;
    c.dataFolder = data;
    c.simulatedClock = true;
    return c;
}

// Records the pointer events of a full-screen target and pauses, with the frame.
class Recorder : public Component<Recorder> {
public:
    std::vector<std::string>* log = nullptr;
    void OnStart() override {
        auto* t = GetComponent<UiEventTrigger>();
        const std::pair<PointerEventType, const char*> kinds[] = {
            {PointerEventType::Down, "down"}, {PointerEventType::Up, "up"}, {PointerEventType::Click, "click"},
            {PointerEventType::Drag, "drag"}};
        for (auto [type, word] : kinds)
            t->On(type, "rec", [this, w = std::string(word)](const PointerEvent& e) {
                log->push_back(std::to_string(GetWorld().FrameCount()) + " " + w + " " + std::to_string(int(e.pointerId)) +
                               " " + std::to_string(int(e.position.x)) + "," + std::to_string(int(e.position.y)));
            });
    }
    void OnPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
};

void BuildTarget(World& world, std::vector<std::string>* log) {
    SceneObject* canvas = world.CreateObject("canvas");
    canvas->AddComponent<UiCanvas>();
    canvas->AddComponent<UiScaler>()->referenceResolution = world.ScreenSize();
    SceneObject* pad = world.CreateObject("pad", canvas);
    pad->Rect().Stretch();
    pad->AddComponent<UiImage>();
    pad->AddComponent<UiEventTrigger>();
    pad->AddComponent<Recorder>()->log = log;
}

TEST(HeadlessApp, InjectedSamplesArriveAtTheirFramesInOrder) {
    TestSupport::TempFolder tmp;
    HeadlessApp app(Config({200, 100}, tmp.Path()));
    std::vector<std::string> log;
    BuildTarget(app.GetWorld(), &log);
    app.Step();  // frame 0: starts
    app.Inject(3, {PointerAction::Up, 0, {150, 20}});
    app.Inject(2, {PointerAction::Down, 0, {10, 20}});
    app.Inject(3, {PointerAction::Move, 0, {20, 20}});  // same frame: after the up, so no drag
    app.Inject(0, {PointerAction::Down, 1, {5, 5}});    // already past: the next frame
    app.Step(4);
    // Events fire inside a frame, before its count moves on.
    EXPECT_EQ(log, (std::vector<std::string>{"1 down 1 5,5", "2 down 0 10,20", "3 up 0 150,20", "3 click 0 150,20"}));
}

TEST(HeadlessApp, HooksSeeEveryFrameAndMayFixItsStep) {
    TestSupport::TempFolder tmp;
    HeadlessApp app(Config({100, 100}, tmp.Path()));
    std::vector<std::string> seen;
    AppCore& core = app.Core();
    core.hooks.beforeFrame = [&](uint64_t f) {
        if (f == 1) core.Pointer({PointerAction::Down, 0, {1, 2}});
    };
    core.hooks.onPointer = [&](uint64_t f, const PointerSample& s) { seen.push_back("ptr " + std::to_string(f) + " " + std::to_string(int(s.position.y))); };
    core.hooks.frameTime = [](uint64_t f, float dt) { return f == 2 ? 0.5f : dt; };
    core.hooks.afterFrame = [&](uint64_t f, float dt) { seen.push_back("frame " + std::to_string(f) + " " + std::to_string(int(dt * 1000))); };
    const double start = core.GetClock().Now();
    app.Step(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"frame 0 16", "ptr 1 2", "frame 1 16", "frame 2 500"}));
    EXPECT_NEAR(core.GetClock().Now() - start, 0.5 + 2.0 / 60.0, 1e-6);  // the simulated clock moves with dt
    EXPECT_NEAR(app.GetWorld().LastDt(), 0.5f, 1e-6f);
}

TEST(HeadlessApp, SteadyFramesRasteriseAndUploadNothing) {
    TestSupport::TempFolder tmp;
    HeadlessApp app(Config({200, 200}, tmp.Path()));
    World& world = app.GetWorld();
    SceneObject* canvas = world.CreateObject("canvas");
    canvas->AddComponent<UiCanvas>();
    canvas->AddComponent<UiScaler>()->referenceResolution = {200, 200};
    const uint8_t px[] = {10, 200, 30, 255};
    SceneObject* pic = world.CreateObject("pic", canvas);
    pic->AddComponent<UiImage>()->sprite = app.Core().Assets().SpriteFromPixels("p", 1, 1, px);
    SceneObject* label = world.CreateObject("label", canvas);
    label->AddComponent<UiText>()->text = "steady";
    app.drawEveryFrame = true;
    app.Step();
    const RenderStats first = app.GetRenderer()->Stats();
    EXPECT_EQ(first.textureUploads, 1);
    EXPECT_EQ(first.textRasters, 1);
    app.Step(3);
    const RenderStats steady = app.GetRenderer()->Stats();
    EXPECT_EQ(steady.textureUploads, 0);
    EXPECT_EQ(steady.textRasters, 0);
    EXPECT_EQ(steady.geometryCalls, first.geometryCalls);
    // Resizing the screen re-lays the canvas and the pixels follow.
    app.SetScreenSize({100, 300});
    Image image;
    ASSERT_TRUE(app.Capture(image));
    EXPECT_EQ(image.width, 100);
    EXPECT_EQ(image.height, 300);
    EXPECT_EQ(image.AtScreen({50, 150}), (Image::Pixel{10, 200, 30, 255}));
}

// The window app on SDL's offscreen driver: events pushed into SDL's queue come out
// as pointer samples in screen pixels (y up), and focus changes pause the world.
class WindowAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* driver = SDL_getenv("SDL_VIDEODRIVER");
        if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    }
};

SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST_F(WindowAppTest, MouseAndTouchBecomeThePointerStreamAndFocusPauses) {
    TestSupport::TempFolder tmp;
    WindowApp app(Config({200, 300}, tmp.Path()));
    ASSERT_TRUE(app.Open());
    std::vector<std::string> log;
    BuildTarget(app.GetWorld(), &log);
    EXPECT_EQ(app.Run(1), 1u);

    SDL_Event events[] = {Mouse(SDL_MOUSEBUTTONDOWN, 10, 30), Mouse(SDL_MOUSEMOTION, 60, 30),
                          Mouse(SDL_MOUSEBUTTONUP, 60, 30)};
    for (SDL_Event& e : events) SDL_PushEvent(&e);
    EXPECT_EQ(app.Run(1), 1u);
    // Window y 30 from the top is screen y 270 from the bottom.
    EXPECT_EQ(log, (std::vector<std::string>{"1 down 0 10,270", "1 drag 0 60,270", "1 up 0 60,270", "1 click 0 60,270"}));

    log.clear();
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    SDL_PushEvent(&finger);
    finger.type = SDL_FINGERUP;
    SDL_PushEvent(&finger);
    // Losing focus pauses; getting it back resumes, and the loop runs on.
    SDL_Event lost = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), gained = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_PushEvent(&lost);
    SDL_PushEvent(&gained);
    EXPECT_EQ(app.Run(1), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "2 down 0 50,225", "2 up 0 50,225", "2 click 0 50,225"}));

    // A close request ends the loop before another frame.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(app.Run(10), 0u);
    Image image;
    ASSERT_TRUE(app.Capture(image));
    EXPECT_EQ(image.width, 200);
    EXPECT_EQ(image.height, 300);
}

TEST_F(WindowAppTest, APressIsCancelledWhenTheWindowLosesFocus) {
    TestSupport::TempFolder tmp;
    WindowApp app(Config({200, 300}, tmp.Path()));
    ASSERT_TRUE(app.Open());
    std::vector<std::string> log;
    BuildTarget(app.GetWorld(), &log);
    app.Run(1);
    SDL_Event down = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), lost = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
              gained = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), up = Mouse(SDL_MOUSEBUTTONUP, 10, 10);
    for (SDL_Event* e : {&down, &lost, &gained, &up}) SDL_PushEvent(e);
    app.Run(1);
    // Up without a click: the press ended by the pause; the later release is not a second one.
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "1 down 0 10,290", "1 up 0 10,290"}));
}

}  // namespace

TEST_F(WindowAppTest, AFrameThatChangesNothingIsNotPresentedButTheWorldRunsOn) {
    TestSupport::TempFolder tmp;
    WindowApp app(Config({200, 300}, tmp.Path()));
    ASSERT_TRUE(app.Open());
    World& world = app.GetWorld();
    SceneObject* canvas = world.CreateObject("canvas");
    canvas->AddComponent<UiCanvas>();
    canvas->AddComponent<UiScaler>()->referenceResolution = {200, 300};
    SceneObject* box = world.CreateObject("box", canvas);
    box->Rect().sizeDelta = {40, 40};
    box->AddComponent<UiImage>()->color = Color::White();

    const uint64_t before = world.FrameCount();
    EXPECT_EQ(app.Run(6), 6u);
    EXPECT_EQ(world.FrameCount(), before + 6);  // every frame ran
    EXPECT_EQ(app.PresentedFrames(), 1u);       // only the first showed anything new

    // Anything that moves is shown at once; then the window rests again.
    box->Rect().anchoredPosition = {10, 0};
    EXPECT_EQ(app.Run(3), 3u);
    EXPECT_EQ(app.PresentedFrames(), 2u);
    box->GetComponent<UiImage>()->color.a = 0.5f;
    EXPECT_EQ(app.Run(1), 1u);
    EXPECT_EQ(app.PresentedFrames(), 3u);

    // An uncovered or resized window is drawn again though nothing moved.
    SDL_Event exposed = WindowEvent(SDL_WINDOWEVENT_EXPOSED);
    SDL_PushEvent(&exposed);
    EXPECT_EQ(app.Run(2), 2u);
    EXPECT_EQ(app.PresentedFrames(), 4u);
}
