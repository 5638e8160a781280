// A long-lived service created by the engine, reached by type with GetSystem<T>().
// Systems are scene components on the engine's children that also implement this.
#pragma once

namespace Quillon::Core {

class QuillonEngine;

class ISystem {
public:
    virtual ~ISystem() = default;
    // Self-contained set-up; other systems may not be initialised yet.
    virtual void InitSystem() = 0;
    // Every system is initialised now: look the others up here.
    virtual void StartSystem(QuillonEngine& gameEngine) = 0;
    virtual void UpdateSystem(float dt) = 0;
    // A scene was loaded (before its controllers are initialised).
    virtual void OnChangeScene(int index) = 0;
    virtual void OnApplicationPause(bool pause) = 0;
};

}  // namespace Quillon::Core
