#include "framework/core/QuillonEngine.h"

#include "platform/Log.h"
#include "platform/World.h"

namespace Quillon::Core {

void QuillonEngine::OnCreate() {
    Platform::World& world = GetWorld();
    if (s_instance && s_instance != this) {
        // The first scene was entered again: the live engine and its systems stay.
        world.Destroy(Object());
        return;
    }
    s_instance = this;

    // Each system is initialised before the next template is copied.
    for (Platform::SceneObject* tpl : m_systemTemplates) {
        if (!tpl) {
            Platform::Log::Error("engine : system template is missing");
            continue;
        }
        Platform::SceneObject* copy = world.Instantiate(*tpl, Object());
        copy->SetActive(true);
        ISystem* system = copy->GetComponent<ISystem>();
        if (!system) {
            Platform::Log::Error("engine : system template " + tpl->Name() + " has no system");
            world.Destroy(copy);
            continue;
        }
        system->InitSystem();
        m_systems.push_back(system);
    }
    // Only now may systems look each other up.
    for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->StartSystem(*this);
    // The templates belong to the scene that built the engine and go with it; the
    // engine outlives that scene, so it keeps no reference to them.
    m_systemTemplates.clear();

    m_sceneListener = world.AddSceneLoadedListener([this](int index) { OnSceneLoaded(index); });
    world.DontDestroyOnLoad(Object());
}

void QuillonEngine::OnSceneLoaded(int buildIndex) {
    for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->OnChangeScene(buildIndex);
}

void QuillonEngine::OnFrame(float dt) {
    for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->UpdateSystem(dt);
}

void QuillonEngine::OnPause(bool paused) {
    for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->OnApplicationPause(paused);
}

void QuillonEngine::OnDestroy() {
    if (s_instance != this) return;
    if (m_sceneListener) GetWorld().RemoveSceneLoadedListener(m_sceneListener);
    m_sceneListener = 0;
    m_globalMessenger.Clear();
    // The system objects are children and go with this one.
    m_systems.clear();
    s_instance = nullptr;
}

}  // namespace Quillon::Core
