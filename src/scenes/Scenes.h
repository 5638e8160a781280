// Every scene of the game, registered with the World in build-index order.
#pragma once

namespace Platform {
class World;
}

void RegisterScenes(Platform::World& world);
