// The browser build lets its page read what the player sees: tessalune_state() in
// JavaScript returns the same JSON object as --dump-state (the browser test aims
// its taps and drags with it).
#pragma once

namespace Platform {
class World;
}

namespace PageState {

// The world the page reads from, until the page is closed.
void Expose(Platform::World& world);

}  // namespace PageState
