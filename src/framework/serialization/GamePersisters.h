// The persistence system: finds the persisters below it, has them load or create
// their files at start, and writes them all when the game asks (SaveAll) and when
// the app is paused (focus lost, minimised) or quits, which sends the pause
// notification last.
#pragma once
#include <vector>

#include "framework/core/ISystem.h"
#include "framework/serialization/IPersister.h"
#include "framework/serialization/JsonDataSerializer.h"
#include "platform/SceneObject.h"

namespace Quillon::Serialization {

class GamePersisters : public Platform::Component<GamePersisters>, public Core::ISystem {
public:
    // Gathers the persisters on this object and all descendants (inactive too, in
    // hierarchy order), initialises each, then starts each.
    void InitSystem() override;
    void StartSystem(Core::QuillonEngine&) override {}
    void UpdateSystem(float) override {}
    void OnChangeScene(int) override {}
    void OnApplicationPause(bool pause) override;

    // Writes every persister's file; false when any write failed (each is logged).
    bool SaveAll();
    void ResetPersisters();

    // The first persister that is a T, or null.
    template <class T>
    T* GetPersister() const {
        for (IPersister* p : m_persisters)
            if (T* t = dynamic_cast<T*>(p)) return t;
        return nullptr;
    }
    IDataSerializer& Serializer() { return m_serializer; }

    // No set-up: the persisters are gathered again by the copy's InitSystem, and its
    // serializer starts with no file left alone.
    GamePersisters() = default;
    GamePersisters(const GamePersisters&) = delete;

private:
    std::vector<IPersister*> m_persisters;
    JsonDataSerializer m_serializer;
};

}  // namespace Quillon::Serialization
