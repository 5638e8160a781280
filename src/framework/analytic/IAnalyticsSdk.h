// What an analytics adapter asks of its SDK: whether it is initialised, to
// initialise (the callback runs when that is done, at once or later), and to report
// that the application was activated.
#pragma once
#include <functional>

namespace Quillon::Analytic {

class IAnalyticsSdk {
public:
    virtual ~IAnalyticsSdk() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace Quillon::Analytic
