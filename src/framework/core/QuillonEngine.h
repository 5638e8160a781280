// The engine singleton: lives from the first scene to the end, creates the systems
// from their templates, drives them every frame and tells them about scene loads
// and pauses. A second engine (the first scene entered again) destroys itself.
#pragma once
#include <vector>

#include "framework/core/CMessenger.h"
#include "framework/core/ISystem.h"
#include "platform/SceneObject.h"

namespace Quillon::Core {

class QuillonEngine : public Platform::Component<QuillonEngine> {
public:
    // Scene set-up: one template per system, in creation, start and update order.
    // Templates are usually kept inactive; each copy is activated under the engine.
    std::vector<Platform::SceneObject*> m_systemTemplates;

    QuillonEngine() = default;
    // A copy keeps the set-up only; it creates its own systems (or destroys itself).
    QuillonEngine(const QuillonEngine&) = delete;

    // The live engine, or null before the first one is created.
    static QuillonEngine* Instance() { return s_instance; }

    // The first system that is a T, in template order, or null.
    template <class T>
    T* GetSystem() const {
        for (ISystem* s : m_systems)
            if (T* t = dynamic_cast<T*>(s)) return t;
        return nullptr;
    }
    const std::vector<ISystem*>& Systems() const { return m_systems; }

    void AddGlobalObserver(Generic::IObserver<>* observer) { m_globalMessenger.AddObserver(observer); }
    bool RemoveGlobalObserver(Generic::IObserver<>* observer) { return m_globalMessenger.RemoveObserver(observer); }
    template <class T>
    void BroadcastGlobalEvent(const T& ev) const { m_globalMessenger.BroadcastMessage(ev); }

    void OnCreate() override;
    void OnFrame(float dt) override;
    void OnPause(bool paused) override;
    void OnDestroy() override;
    void VisitSetup(Platform::SetupVisitor& v) override { v.Ref(m_systemTemplates, "m_systemTemplates"); }

private:
    void OnSceneLoaded(int buildIndex);

    static inline QuillonEngine* s_instance = nullptr;
    std::vector<ISystem*> m_systems;  // template order
    Generic::CMessenger m_globalMessenger;
    int m_sceneListener = 0;          // 0: not registered
};

}  // namespace Quillon::Core
