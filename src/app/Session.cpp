/*
 * Joins one run's recording, replay and autoplay to the app's frame hooks and writes its closing
 * state dump. PrepareSession first settles the options in place, because the replay's header may
 * change what the app is built with. A Session then wraps the hooks it finds, so each frame passes
 * through the earlier hook before its own work. It holds references to the core, the options and
 * the replay script, so all three must outlive it.
 */
#include "app/Session.h"

#include "app/StateDump.h"
#include "framework/generic/MathExtensions.h"
#include "platform/Log.h"

int PrepareSession(AppOptions& o, AppRecording::Script& replay, std::string& message) {
    Platform::Log::SetVerbose(o.verbose);
    if (!o.replay.empty()) {
        std::string error;
        if (!AppRecording::Load(o.replay, replay, error)) {
            message = "--replay: " + error + "\n";
            return 2;
        }
        const AppRecording::Header& h = replay.header;
        if (h.seed) {
            // Only two differing seeds are worth a warning. A header without a seed leaves the one
            // from the command line standing.
            if (o.seed && *o.seed != *h.seed)
                Platform::Log::Warning("session : --seed " + std::to_string(*o.seed) + " gives way to the replay's seed " +
                                       std::to_string(*h.seed));
            o.seed = h.seed;
        }
        if (h.window) {
            if (!(o.window == *h.window))
                Platform::Log::Info("session : the replay's window " + std::to_string(int(h.window->x)) + "x" +
                                    std::to_string(int(h.window->y)) + " replaces the command line's");
            o.window = *h.window;
        }
        if (h.platform) o.platform = *h.platform;
        // An explicit frame limit wins over the file's. A script whose last named frame is 299
        // gives 300 here, and an empty one leaves the limit unset.
        if (!o.frames && replay.FrameCount() > 0) o.frames = replay.FrameCount();
    }
    // This comes after the replay block, so recording a replay keeps the header's seed and a new
    // one is drawn only when neither source gave any.
    if (!o.record.empty() && !o.seed) {
        // A recording is only worth keeping if it replays: give the run a seed.
        o.seed = Quillon::MathExtensions::NewSeed();
        Platform::Log::Info("session : recording with seed " + std::to_string(*o.seed));
    }
    return -1;
}

// The hooks are copied here but replaced only in Start. Hooks set on the core between the two
// calls would be neither chained to nor restored.
Session::Session(Platform::AppCore& core, const AppOptions& options, const AppRecording::Script& replay, bool windowed)
    : m_core(core), m_options(options), m_windowed(windowed), m_previous(core.hooks) {
    if (!options.replay.empty()) m_replayer = std::make_unique<AppRecording::Replayer>(replay);
    if (options.autoplay) m_autoplay = std::make_unique<AppAutoplay::Autoplay>(core, options.seed.value_or(0));
}

Session::~Session() {
    // The hooks point at this session: give the app back the ones it had.
    m_core.hooks = m_previous;
}

bool Session::Start(std::string& error) {
    Platform::World& world = m_core.GetWorld();
    // The recording is opened before any hook is touched, so a failure returns with the app's
    // hooks as they were.
    if (!m_options.record.empty() &&
        !m_recorder.Open(m_options.record, m_options.seed.value_or(0), world.ScreenSize(), m_options.platform, error))
        return false;

    Platform::FrameHooks& hooks = m_core.hooks;
    hooks.beforeFrame = [this](uint64_t frame) {
        if (m_previous.beforeFrame) m_previous.beforeFrame(frame);
        // Replayed input goes in before autoplay acts on the same frame.
        if (m_replayer) m_replayer->Feed(m_core, frame);
        if (m_autoplay) m_autoplay->BeforeFrame(frame);
    };
    hooks.onPointer = [this](uint64_t frame, const Platform::PointerSample& sample) {
        if (m_previous.onPointer) m_previous.onPointer(frame, sample);
        // The height is read for each sample, since one captured in Start would flip y wrongly
        // after a resize.
        m_recorder.WriteEvent(frame, sample, m_core.GetWorld().ScreenSize().y);
    };
    hooks.onResize = [this](uint64_t frame, Platform::Vector2 screen) {
        if (m_previous.onResize) m_previous.onResize(frame, screen);
        m_recorder.WriteResize(frame, screen);
    };
    hooks.frameTime = [this](uint64_t frame, float dt) {
        if (m_previous.frameTime) dt = m_previous.frameTime(frame, dt);
        // The replay's time overrides whatever the earlier hook returned. It is written below only
        // after that, so the recording holds the step the frame really gets.
        if (m_replayer) dt = m_replayer->TimeOf(frame);
        // Only a window's frames vary; a headless run's fixed step needs no lines.
        if (m_windowed) m_recorder.WriteFrameTime(frame, dt);
        return dt;
    };
    return true;
}

// Both steps are tried even if the first fails, and their messages are joined with "; ". The
// dump's message is appended, so the caller should pass in an empty string.
bool Session::Finish(std::string& error) {
    bool ok = true;
    if (m_autoplay) Platform::Log::Info(m_autoplay->Summary());
    if (m_recorder.IsOpen() && !m_recorder.Close()) {
        error = "could not finish the recording " + m_recorder.Path();
        ok = false;
    }
    if (!m_options.dumpState.empty()) {
        std::string why;
        if (!AppState::WriteDump(m_options.dumpState, m_core.GetWorld(), why)) {
            error += (error.empty() ? "" : "; ") + why;
            ok = false;
        }
    }
    return ok;
}
