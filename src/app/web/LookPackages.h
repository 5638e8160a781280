// In the browser each look's pictures and music come in a package of their own
// (looks/<art>.pack), fetched in the background after the first frame, or at once when
// its scene is asked for; the scene is built when its package is in (the cover waits).
#pragma once
#include "platform/World.h"

namespace LookPackages {
// Gates the world's scene loads on the packages and starts fetching them all.
void Install(Platform::World& world);
}  // namespace LookPackages
