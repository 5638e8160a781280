// The browser build lets its page read what the player sees: tessalune_state() in
// JavaScript returns the same JSON object as --dump-state, and
// tessalune_tutorial_cells() the cells the tutorial's current step accepts, as
// [[row, col], ...] (empty without a tutorial step). The browser test aims its taps
// and drags with them.
#pragma once

namespace Platform {
class World;
}

namespace PageState {

// The world the page reads from, until the page is closed.
void Expose(Platform::World& world);

}  // namespace PageState
