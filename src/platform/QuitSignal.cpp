#include "platform/QuitSignal.h"

#include <signal.h>

#include <csignal>

namespace Platform::QuitSignal {

namespace {

// The one piece of state a signal handler may touch.
volatile std::sig_atomic_t g_requested = 0;

void OnSignal(int sig) { g_requested = sig; }

}  // namespace

void Install() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Restart interrupted reads and writes; the second signal finds the default back.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int Requested() { return g_requested; }

void Clear() { g_requested = 0; }

}  // namespace Platform::QuitSignal
