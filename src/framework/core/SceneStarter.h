// One per scene: when the scene starts it gathers the listed controllers, initialises
// all of them, then starts all of them; afterwards it updates them every frame.
#pragma once
#include <vector>

#include "framework/core/ISceneController.h"
#include "platform/SceneObject.h"

namespace Quillon::Core {

class SceneStarter : public Platform::Component<SceneStarter>, public ISceneStarter {
public:
    // Scene set-up: the objects that carry the scene's controllers, in order.
    std::vector<Platform::SceneObject*> m_sceneControllerObjs;

    SceneStarter() = default;
    // A copy keeps the set-up only and gathers its own controllers when it starts.
    SceneStarter(const SceneStarter&) = delete;

    QuillonEngine* Engine() const override { return m_engine; }
    const std::vector<ISceneController*>& Controllers() const override { return m_controllers; }

    void OnStart() override;
    void OnFrame(float dt) override;
    void VisitSetup(Platform::SetupVisitor& v) override { v.Ref(m_sceneControllerObjs, "m_sceneControllerObjs"); }

private:
    std::vector<ISceneController*> m_controllers;  // no duplicates, first-insertion order
    QuillonEngine* m_engine = nullptr;
};

}  // namespace Quillon::Core
