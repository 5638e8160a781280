// The analytics system: finds the adapters below it (inactive too, in hierarchy
// order), initialises each at start and tells each of pauses and returns.
#pragma once
#include <vector>

#include "framework/analytic/IAnalytic.h"
#include "framework/core/ISystem.h"
#include "platform/SceneObject.h"

namespace Quillon::Analytic {

class AnalyticSystem : public Platform::Component<AnalyticSystem>, public Core::ISystem {
public:
    void InitSystem() override;
    void StartSystem(Core::QuillonEngine&) override {}
    void UpdateSystem(float) override {}
    void OnChangeScene(int) override {}
    void OnApplicationPause(bool pause) override;

    // The first adapter that is a T, or null.
    template <class T>
    T* GetAnalytic() const {
        for (IAnalytic* a : m_analytics)
            if (T* t = dynamic_cast<T*>(a)) return t;
        return nullptr;
    }

    // No set-up: the adapters are gathered again by the copy's InitSystem.
    AnalyticSystem() = default;
    AnalyticSystem(const AnalyticSystem&) = delete;

private:
    std::vector<IAnalytic*> m_analytics;
};

}  // namespace Quillon::Analytic
