/*
 * Start-up and the return to the foreground both take the same choice: request initialisation, or
 * report an activation when the SDK is ready. While a request is pending neither happens, and
 * OnInitComplete reports the activation once it succeeds.
 */
#include "framework/analytic/FBAnalytic.h"

#include "platform/Log.h"

namespace Quillon::Analytic {

using Platform::Log;

bool FBAnalytic::CanInit() const { return m_sdk && !m_sdk->IsInitialized() && !m_stillTryingToInit; }

void FBAnalytic::RequestInit(const char* logLine) {
    // Set before the request: an SDK that completes at once clears it again.
    m_stillTryingToInit = true;
    // The callback holds a bare this, so the component has to outlive a pending request.
    m_sdk->Init([this] { OnInitComplete(); });
    Log::Info(logLine);
}

void FBAnalytic::InitAnalytic() {
    if (CanInit()) {
        RequestInit("FB ** : INIT START");
    } else if (m_sdk && m_sdk->IsInitialized()) {
        m_sdk->ActivateApp();
        Log::Info("FB ** : ACTIVE STRART");
    }
}

void FBAnalytic::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) return;
    if (CanInit()) {
        RequestInit("FB ** : INIT PAUSE");
    } else if (m_sdk && m_sdk->IsInitialized()) {
        m_sdk->ActivateApp();
        Log::Info("FB ** : ACTIVE PAUSE");
    }
}

void FBAnalytic::OnInitComplete() {
    if (m_sdk && m_sdk->IsInitialized()) {
        m_sdk->ActivateApp();
    } else {
        Log::Warning("Failed to Initialize the Facebook SDK");
    }
    // Cleared on failure too, otherwise CanInit() would refuse every later attempt.
    m_stillTryingToInit = false;
}

}  // namespace Quillon::Analytic
