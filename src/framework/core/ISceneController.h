// A scene's controllers and the starter that gathers, initialises and drives them.
#pragma once
#include <vector>

namespace Quillon::Core {

class QuillonEngine;
class ISceneController;

class ISceneStarter {
public:
    virtual ~ISceneStarter() = default;
    // The engine taken when the scene started; null in a scene without one.
    virtual QuillonEngine* Engine() const = 0;
    // The scene's controllers, each once, in the order first found.
    virtual const std::vector<ISceneController*>& Controllers() const = 0;

    // The first controller that is a T, or null.
    template <class T>
    T* GetController() const {
        for (ISceneController* c : Controllers())
            if (T* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
};

class ISceneController {
public:
    virtual ~ISceneController() = default;
    // Fetch systems and sibling controllers, set up what needs nothing else.
    virtual void InitSceneController(ISceneStarter& sceneStarter) = 0;
    // Every controller of the scene is initialised now.
    virtual void StartSceneController(ISceneStarter& sceneStarter) = 0;
    virtual void UpdateSceneController(float dt) = 0;
};

}  // namespace Quillon::Core
