// The persistence system on a fresh data folder, started as a game start does: each
// Start() makes a new "persistence" object with one persister of each listed type
// under it, in order, and runs InitSystem.
#pragma once
#include <tuple>

#include "framework/serialization/GamePersisters.h"
#include "platform/Files.h"
#include "platform/World.h"
#include "support/TempFolder.h"

namespace TestSupport {

struct PersistenceRig {
    PersistenceRig() { world.GetServices().files = &files; }

    template <class... P>
    std::tuple<P*...> StartWith() {
        Platform::SceneObject* root = world.CreateObject("persistence");
        system = root->AddComponent<Quillon::Serialization::GamePersisters>();
        std::tuple<P*...> persisters{root->AddChild("persister")->AddComponent<P>()...};
        system->InitSystem();
        return persisters;
    }

    TempFolder tmp;
    Platform::Files files{tmp.Path()};
    Platform::World world;
    Quillon::Serialization::GamePersisters* system = nullptr;
};

}  // namespace TestSupport
