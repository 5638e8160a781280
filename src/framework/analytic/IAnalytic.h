// One analytics adapter of the analytics system.
#pragma once

namespace Quillon::Analytic {

class IAnalytic {
public:
    virtual ~IAnalytic() = default;
    // Once, at application start.
    virtual void InitAnalytic() = 0;
    // pauseStatus: true when the application goes to the background.
    virtual void OnApplicationPause(bool pauseStatus) = 0;
};

}  // namespace Quillon::Analytic
