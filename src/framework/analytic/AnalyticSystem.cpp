/*
 * InitSystem rebuilds the adapter list from the object tree, so a pause that comes before it
 * reaches no adapter.
 */
#include "framework/analytic/AnalyticSystem.h"

namespace Quillon::Analytic {

void AnalyticSystem::InitSystem() {
    m_analytics.clear();
    if (Object()) Object()->GetComponentsInChildren(m_analytics, true);
    for (IAnalytic* a : m_analytics) a->InitAnalytic();
}

void AnalyticSystem::OnApplicationPause(bool pause) {
    for (IAnalytic* a : m_analytics) a->OnApplicationPause(pause);
}

}  // namespace Quillon::Analytic
