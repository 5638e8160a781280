// Record, replay, autoplay and the state dump of one run, joined to the app's frame
// hooks (--record, --replay, --autoplay, --dump-state).
//
//   AppRecording::Script replay;
//   if (int code = PrepareSession(options, replay, message); code >= 0) return code;  // before any app exists
//   ...
//   Session session(app.Core(), options, replay, windowed);
//   if (!session.Start(error)) ...      // before the first frame
//   app.Run(options.FrameLimit());
//   if (!session.Finish(error)) ...     // after the last frame
#pragma once
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/Autoplay.h"
#include "app/Recording.h"
#include "platform/App.h"

// Reads the replay file (every line checked: nothing runs when one is bad) and lets
// its header choose the seed, window and platform; a replay without --frames runs
// the frames the file covers. A recording without --seed gets a seed of its own, so
// that it can be replayed exactly. Returns -1 to go on, else the exit code, with
// `message` to print.
int PrepareSession(AppOptions& options, AppRecording::Script& replay, std::string& message);

class Session {
public:
    Session(Platform::AppCore& core, const AppOptions& options, const AppRecording::Script& replay, bool windowed);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    // Opens the recording and joins the frame hooks; false (error set) when the
    // recording cannot be written.
    bool Start(std::string& error);
    // Closes the recording and writes the state dump; false (error set) when either failed.
    bool Finish(std::string& error);

private:
    Platform::AppCore& m_core;
    const AppOptions& m_options;
    bool m_windowed = false;
    AppRecording::Recorder m_recorder;
    std::unique_ptr<AppRecording::Replayer> m_replayer;
    std::unique_ptr<AppAutoplay::Autoplay> m_autoplay;
    Platform::FrameHooks m_previous;
};
