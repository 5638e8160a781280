#include "scenes/Scenes.h"

#include "platform/World.h"
#include "scenes/DemoScene.h"

void RegisterScenes(Platform::World& world) {
    // Until the game's scenes exist, the renderer's demo is the only one.
    world.RegisterScene("Demo", BuildDemoScene);
}
