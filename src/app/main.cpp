// tessalune: the game in a window, or headless for tests and screenshots.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/Session.h"
#include "drive/ScreenReader.h"
#include "game/blocks/flow/GameController.h"
#include "framework/generic/MathExtensions.h"
#include "platform/App.h"
#include "platform/FolderLock.h"
#include "platform/HeadlessApp.h"
#include "platform/Log.h"
#include "platform/QuitSignal.h"
#include "platform/WindowApp.h"
#include "platform/World.h"
#include "scenes/EngineSetup.h"
#include "scenes/Looks.h"
#include "scenes/Scenes.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/web/LookPackages.h"
#include "app/web/PageState.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

void LogSince(Clock::time_point started, const char* what) {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    Platform::Log::Info("app : " + std::string(what) + " " + std::to_string(ms) + " ms after start");
}

Platform::AppConfig ConfigFor(const AppOptions& o) {
    Platform::AppConfig c;
    c.screenSize = o.window;
    c.dataFolder = o.dataDir;
    c.simulatedClock = o.seed.has_value();
    c.sound = !o.headless;
#ifdef __EMSCRIPTEN__
    c.soundLater = true;  // the window opens the device after the first frame
#endif
    c.platform = o.platform;
    c.storeOnDevice = o.storeOnDevice;
    c.language = o.lang;
    c.pointerDevices = o.replay.empty() && !o.autoplay;
    // The first scene's background, shown while that scene is built. Not in a browser:
    // the page's loading screen covers the canvas until the first frame, and decoding a
    // picture no one sees would only delay it.
#ifndef __EMSCRIPTEN__
    c.firstPicture = "lobby_background";
    for (const auto& look : Fernwick::Blocks::Scenes::kLooks)
        if (o.scene == look.Scene()) c.firstPicture = std::string(look.art) + "_background";
#endif
    return c;
}

// Both apps run the same way: scenes, the first scene, the frames, the screenshot.
// A game has ended: its end screen is up.
bool GameEnded(Platform::World& world) {
    const Drive::SceneView v = Drive::SceneView::Of(world);
    return v.controller && v.controller->IsEnded() && v.ScreenShown("end");
}

template <class App>
int Drive(App& app, const AppOptions& o, const AppRecording::Script& replay, Clock::time_point started) {
    Platform::World& world = app.GetWorld();
    RegisterScenes(world, {o.promoUrl, o.scoresUrl});
#ifdef __EMSCRIPTEN__
    PageState::Expose(world);
    LookPackages::Install(world);
#endif
    if (const std::string problem = CheckScene(o, world); !problem.empty()) {
        std::fputs(problem.c_str(), stderr);
        return 2;
    }
    app.Core().hooks.afterFrame = [started](uint64_t frame, float) {
        if (frame == 0) LogSince(started, "first frame done");
    };
    // On the heap, as the app and the options (RunGame, Main): in a browser the frames run
    // after this stack is gone.
    auto sessionOwner = std::make_unique<Session>(app.Core(), o, replay, !o.headless);
    Session& session = *sessionOwner;
    if (std::string error; !session.Start(error)) {
        Platform::Log::Error("session : " + error);
        return 1;
    }
    // The lobby first (it holds the engine), then the asked-for mode with its game index.
    EnterScene(world, o.scene, o.daily);
    LogSince(started, "scene built");
    uint64_t ran = 0;
    if (o.stopAtEnd) {
        // Frame by frame, to stop a second after a game's end screen shows (it has faded in).
        constexpr int kEndFrames = 60;
        const uint64_t limit = o.FrameLimit();
        int sinceEnd = 0;
        while ((limit == 0 || ran < limit) && !Platform::QuitSignal::Requested() && sinceEnd < kEndFrames) {
            const uint64_t one = app.Run(1);
            if (one == 0) break;
            ran += one;
            sinceEnd = GameEnded(world) ? sinceEnd + 1 : 0;
        }
    } else {
        ran = app.Run(o.FrameLimit());
    }
    Platform::Log::Info("app : ran " + std::to_string(ran) + " frames");
    if (const int sig = Platform::QuitSignal::Requested())
        Platform::Log::Info(std::string("app : stopped by ") + (sig == SIGINT ? "SIGINT" : "SIGTERM"));
    // Closing the window or a signal is how a desktop player stops: save it all.
    app.Core().Quit();
    int code = 0;
    if (std::string error; !session.Finish(error)) {
        Platform::Log::Error("session : " + error);
        code = 1;
    }
    if (!o.screenshot.empty()) {
        if (!app.Screenshot(o.screenshot)) return 1;
        Platform::Log::Info("screenshot : written to " + o.screenshot);
    }
    return code;
}

int RunGame(const AppOptions& o, const AppRecording::Script& replay, Clock::time_point started) {
    Platform::Log::SetVerbose(o.verbose);
    Platform::QuitSignal::Install();
    if (o.seed) Quillon::MathExtensions::SetSeedSource(*o.seed);
    const Platform::AppConfig config = ConfigFor(o);
    if (o.headless) {
        Platform::HeadlessApp app(config);
        return Drive(app, o, replay, started);
    }
    // In a browser app.Run() does not return: emscripten's main loop leaves this call's
    // stack without running destructors and reuses its memory for the frames. So what
    // the frames use (the app, the session, the options and the replay) lives on the
    // heap; there it is kept for the page's life, here it goes at the end of the scope.
    auto app = std::make_unique<Platform::WindowApp>(config);
    if (!app->Open()) return 1;
    LogSince(started, "window open");
    return Drive(*app, o, replay, started);
}

int Main(int argc, char** argv) {
    const Clock::time_point started = Clock::now();
    const ParsedOptions parsed = ParseOptions(argc, argv);
    if (!parsed.ShouldRun()) {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    // On the heap: the frames use them (RunGame).
    auto optionsOwner = std::make_unique<AppOptions>(parsed.options);
    AppOptions& options = *optionsOwner;
    std::string warning;
    ApplyPromoUrlVariable(options, std::getenv(AppCli::kPromoUrlVariable), warning);
    if (!warning.empty()) Platform::Log::Warning("app : " + warning);
    warning.clear();
    ApplyScoresUrlVariable(options, std::getenv(AppCli::kScoresUrlVariable), warning);
    if (!warning.empty()) Platform::Log::Warning("app : " + warning);
    auto replayOwner = std::make_unique<AppRecording::Script>();
    AppRecording::Script& replay = *replayOwner;
    std::string message;
    if (const int code = PrepareSession(options, replay, message); code >= 0) {
        std::fputs(message.c_str(), stderr);
        return code;
    }
    // A scene that does not exist is a bad option: said before anything is locked or read.
    {
        Platform::World scenes;
        RegisterScenes(scenes, {});
        if (const std::string problem = CheckScene(options, scenes); !problem.empty()) {
            std::fputs(problem.c_str(), stderr);
            return 2;
        }
    }
    if (const std::string problem = PrepareDataFolder(options, Fernwick::Blocks::Scenes::DataFileNames()); !problem.empty()) {
        std::fputs(problem.c_str(), stderr);
        return 2;
    }
    // One game per data folder (D39): a second copy says so and writes nothing.
    Platform::FolderLock lock;
    const std::string folder = DataFolderOf(options);
    std::string why;
    switch (folder.empty() ? Platform::FolderLock::Result::Held : lock.Acquire(folder, why)) {
        case Platform::FolderLock::Result::Held: break;
        case Platform::FolderLock::Result::Busy: {
            const std::string text = "Tessalune is already running on the data folder " + folder +
                                     ". Close it first, or start this one with another --data-dir.";
            std::fputs(("tessalune: " + text + "\n").c_str(), stderr);
            if (!options.headless) Platform::WindowApp::ShowStartError("Tessalune is already running", text);
            return 2;
        }
        case Platform::FolderLock::Result::Failed:
            // Some file systems have no locks; the records still merge bests on save.
            Platform::Log::Warning("app : the data folder could not be locked (" + why +
                                   "); another copy of the game could share it");
            break;
    }
    return RunGame(options, replay, started);
}

// Pictures are decoded on worker threads, each with its own malloc arena; with glibc's
// sliding threshold their freed pixels stay resident at the top of those arenas for
// good (about 7 MB in a window). A fixed one maps large blocks apart and gives them
// back when freed. The heap is trimmed only past 16 MB free, as the sliding threshold
// did: at 128 KB it shrank and grew again about 17 times a frame in play.
void ReturnFreedMemory() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    ReturnFreedMemory();
    const int code = Main(argc, argv);
#ifdef __EMSCRIPTEN__
    // In a browser main() returns only when the game did not start: end the program
    // so the page hears of it and shows why.
    emscripten_force_exit(code);
#endif
    return code;
}
