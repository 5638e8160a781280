// The persistence system started on the fuzz folder with one persister, as a game
// start does with its files; the world lives as long as this object.
#pragma once
#include <string>

#include "FuzzFolder.h"
#include "framework/serialization/GamePersisters.h"
#include "platform/Files.h"
#include "platform/World.h"

template <class P>
struct PersisterStart {
    Platform::Files files{FuzzFolder::Path()};
    Platform::World world;
    P* persister = nullptr;
    std::string path;  // the persister's file

    // A start on a folder holding only `bytes` as the persister's file.
    explicit PersisterStart(const std::string& bytes) : path(FuzzFolder::Fresh(P::kFileName, bytes)) {
        world.GetServices().files = &files;
        Platform::SceneObject* root = world.CreateObject("persistence");
        auto* system = root->AddComponent<Quillon::Serialization::GamePersisters>();
        persister = root->AddChild("persister")->AddComponent<P>();
        system->InitSystem();
    }
};
