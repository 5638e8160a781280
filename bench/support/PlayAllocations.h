// Counts what frames of play allocate: the bot plays a seeded warm-up game in a scene
// (it fills every pool), then more games, drawn every frame, and each frame of play
// reports the operator new calls of the frame's thread, the bot's own thinking left out.
// A restart builds the scene again behind the transition: the frames from it until the
// new game settles are not play. Shared by the allocation check and its benchmark.
#pragma once
#include <cstdint>
#include <string>

#include "app/Autoplay.h"
#include "framework/generic/MathExtensions.h"
#include "platform/HeadlessApp.h"
#include "scenes/Scenes.h"
#include "support/AllocationCounter.h"

namespace Bench {

struct PlayAllocations {
    bool entered = false;         // the scene exists
    bool warmedUp = false;        // the warm-up game ended within the budget
    int games = 0;                // games played after the warm-up
    uint64_t frames = 0;          // frames of play counted
    uint64_t total = 0;           // their allocations
    uint64_t allocating = 0;      // frames that allocated at all
    uint64_t busiest = 0;         // the most in one frame
    uint64_t busiestFrame = 0;    // which frame of play that was
};

struct PlayAllocationsRun {
    const char* scene = "";
    uint64_t seed = 0;
    std::string dataFolder;
    int games = 2;                                  // after the warm-up game
    bool traceStacks = false;                       // keep the stacks of play's allocations
    uint64_t frameBudget = 60 * 60 * 20;            // 20 minutes of game time at most
    uint64_t settleFrames = 90;                     // the transition and the new scene's first frames
};

inline PlayAllocations CountPlayAllocations(const PlayAllocationsRun& run) {
    PlayAllocations out;
    Quillon::MathExtensions::SetSeedSource(run.seed);
    Platform::AppConfig config;
    config.dataFolder = run.dataFolder;
    config.simulatedClock = true;
    config.pointerDevices = false;
    Platform::HeadlessApp app(config);
    app.drawEveryFrame = true;
    RegisterScenes(app.GetWorld());
    AppAutoplay::Autoplay bot(app.Core(), run.seed);
    bool tracing = false;
    uint64_t botAllocations = 0;
    app.Core().hooks.beforeFrame = [&](uint64_t frame) {
        const uint64_t before = ThreadAllocationCount();
        TraceAllocations(false);
        bot.BeforeFrame(frame);
        TraceAllocations(tracing);
        botAllocations += ThreadAllocationCount() - before;
    };
    out.entered = EnterScene(app.GetWorld(), run.scene);
    if (!out.entered) {
        Quillon::MathExtensions::ClearSeedSource();
        return out;
    }

    uint64_t ran = 0;
    while (bot.GetStats().restarts < 1 && ran < run.frameBudget) {
        app.Step();
        ++ran;
    }
    out.warmedUp = bot.GetStats().restarts == 1;

    if (run.traceStacks) ClearAllocationTrace();
    const int start = bot.GetStats().restarts;
    int restarts = start;
    uint64_t settled = ran + run.settleFrames;
    while (out.warmedUp && bot.GetStats().restarts < start + run.games && ran < run.frameBudget) {
        const bool play = ran > settled;
        tracing = run.traceStacks && play;
        TraceAllocations(tracing);
        const uint64_t before = ThreadAllocationCount();
        botAllocations = 0;
        app.Step();
        TraceAllocations(false);
        const uint64_t n = ThreadAllocationCount() - before - botAllocations;
        ++ran;
        if (bot.GetStats().restarts != restarts) {
            restarts = bot.GetStats().restarts;
            settled = ran + run.settleFrames;
        }
        if (!play) continue;
        out.total += n;
        out.allocating += n > 0;
        if (n > out.busiest) out.busiest = n, out.busiestFrame = out.frames;
        ++out.frames;
    }
    tracing = false;
    out.games = bot.GetStats().restarts - start;
    Quillon::MathExtensions::ClearSeedSource();
    return out;
}

}  // namespace Bench
