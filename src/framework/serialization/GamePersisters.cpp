/*
 * Takes the gathered persisters through load, start, save and reset in list order, all with the
 * one serializer that remembers which files must not be overwritten.
 */
#include "framework/serialization/GamePersisters.h"

namespace Quillon::Serialization {

void GamePersisters::InitSystem() {
    m_persisters.clear();
    if (Object()) Object()->GetComponentsInChildren(m_persisters, true);
    for (IPersister* p : m_persisters) p->Init(m_serializer);
    for (IPersister* p : m_persisters) p->StartPersister(*this);
}

bool GamePersisters::SaveAll() {
    bool all = true;
    // Save stands left of &&, so one failure does not keep the later persisters from being
    // written.
    for (IPersister* p : m_persisters) all = p->Save(m_serializer) && all;
    return all;
}

void GamePersisters::OnApplicationPause(bool pause) {
    if (pause) SaveAll();
}

void GamePersisters::ResetPersisters() {
    for (IPersister* p : m_persisters) p->Reset(m_serializer);
}

}  // namespace Quillon::Serialization
