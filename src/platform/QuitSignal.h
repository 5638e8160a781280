// SIGTERM and SIGINT as a request to quit: the run loops stop after the frame they
// are in, so the game saves and exits cleanly instead of dying mid-game.
//
//     Platform::QuitSignal::Install();          // once, before the loop
//     while (... && !Platform::QuitSignal::Requested()) RunFrame();
//
// The first signal asks; a second one (SIGTERM or SIGINT, either after either) ends
// the process at once, so a stuck game can still be stopped. Install also ignores
// SIGXFSZ: a write past the file size limit is then an ordinary failed write.
#pragma once

namespace Platform::QuitSignal {

void Install();
// The signal that asked to quit, or 0.
int Requested();
// Forgets a request (tests).
void Clear();

}  // namespace Platform::QuitSignal
