/*
 * Gathers the scene's controllers from the listed objects, then runs an init pass and a start pass
 * over them before frame updates. The engine is fetched first, so controllers can already ask for
 * it during init.
 */
#include "framework/core/SceneStarter.h"

#include <algorithm>
#include <string>

#include "framework/core/QuillonEngine.h"
#include "platform/Log.h"

namespace Quillon::Core {

void SceneStarter::OnStart() {
    m_engine = QuillonEngine::Instance();
    m_controllers.clear();
    for (Platform::SceneObject* obj : m_sceneControllerObjs) {
        ISceneController* controller = obj ? obj->GetComponent<ISceneController>() : nullptr;
        if (!controller) {
            Platform::Log::Error("scene starter : controller objects " + (obj ? obj->Name() : std::string("(none)")) +
                                 " is not a scene controller");
            continue;
        }
        // An object listed twice would otherwise be initialised, started and updated twice.
        if (std::find(m_controllers.begin(), m_controllers.end(), controller) == m_controllers.end())
            m_controllers.push_back(controller);
    }
    // The list is complete by now, so GetController also finds controllers whose own init comes
    // later.
    for (size_t i = 0; i < m_controllers.size(); ++i) m_controllers[i]->InitSceneController(*this);
    for (size_t i = 0; i < m_controllers.size(); ++i) m_controllers[i]->StartSceneController(*this);
}

void SceneStarter::OnFrame(float dt) {
    for (size_t i = 0; i < m_controllers.size(); ++i) m_controllers[i]->UpdateSceneController(dt);
}

}  // namespace Quillon::Core
