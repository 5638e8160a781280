// The analytics adapter: initialises its SDK once and reports every activation, at
// start and at each return to the foreground. A failed initialisation is tried
// again at the next return. No game event is sent.
#pragma once
#include "framework/analytic/IAnalytic.h"
#include "framework/analytic/IAnalyticsSdk.h"
#include "platform/SceneObject.h"

namespace Quillon::Analytic {

class FBAnalytic : public Platform::Component<FBAnalytic>, public IAnalytic {
public:
    // Scene set-up: the SDK (not owned; a component beside this one, or a test's).
    IAnalyticsSdk* m_sdk = nullptr;

    void InitAnalytic() override;
    void OnApplicationPause(bool pauseStatus) override;
    bool CanInit() const;
    void OnInitComplete();

    bool StillTryingToInit() const { return m_stillTryingToInit; }

    void VisitSetup(Platform::SetupVisitor& v) override { v.Ref(m_sdk, "m_sdk"); }

private:
    void RequestInit(const char* logLine);

    bool m_stillTryingToInit = false;
};

}  // namespace Quillon::Analytic
