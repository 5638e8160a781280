#include "platform/QuitSignal.h"

#include <signal.h>

#include <csignal>

namespace Platform::QuitSignal {

namespace {

// The one piece of state a signal handler may touch.
volatile std::sig_atomic_t g_requested = 0;

void OnSignal(int sig) {
    if (g_requested == 0) {
        g_requested = sig;
        return;
    }
    // Asked before and still running: the game is stuck, so end it now, as the signal would.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

}  // namespace

void Install() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Restart interrupted reads and writes.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // Past the file size limit a write fails (EFBIG) like any failed write, instead
    // of the process dying mid-save.
    ::signal(SIGXFSZ, SIG_IGN);
}

int Requested() { return g_requested; }

void Clear() { g_requested = 0; }

}  // namespace Platform::QuitSignal
