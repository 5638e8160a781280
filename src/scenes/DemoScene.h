// A scene that exercises the whole drawing pipeline: rotation, mirroring, tint,
// group alpha, masks, fills, text and an immediate-mode label.
#pragma once

namespace Platform {
class World;
}

void BuildDemoScene(Platform::World& world);
