// --dump-state: what the player sees (drive/ScreenReader.h), as one JSON object
// after the last frame. Positions are window pixels, origin top-left; "buttons"
// lists every button the reader finds, in tree order. In BricksFall, "well" has
// "rows", "cols" and "cells" (each "r", "c", "brick" index or null, centre "x", "y"),
// "bricks" every brick in the well ("index", "form", "startX", "startY", "candidate",
// "cells": each "r", "c", "x", "y"), and "warning" and "inputBlocked" say whether the
// danger glow shows and whether the well takes touches (null, [], false elsewhere).
// "ratePrompt" says whether the rate prompt is open; "promo" holds "banner" (shown),
// "icons" (each shown banner icon: "url", picture centre "x", "y" and extent "w", "h"),
// "popup" (shown) and "downloading" (a catalogue download runs).
#pragma once
#include <string>

#include "drive/ScreenReader.h"
#include "platform/World.h"

namespace AppState {

// The whole state as one JSON object (keys in a fixed order).
std::string DumpJson(Platform::World& world);
// Writes DumpJson to a file; false with `error` set when it cannot.
bool WriteDump(const std::string& path, Platform::World& world, std::string& error);

}  // namespace AppState
