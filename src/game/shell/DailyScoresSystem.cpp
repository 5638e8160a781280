/*
 * Builds the DailyScores at start from the world's services and drives its Update with a clock of
 * its own, the sum of the frame times.
 */
#include "game/shell/DailyScoresSystem.h"

#include "platform/Files.h"
#include "platform/World.h"

namespace Fernwick::Blocks {

void DailyScoresSystem::StartSystem(Quillon::Core::QuillonEngine&) {
    const Platform::Services& s = GetWorld().GetServices();
    m_scores = std::make_unique<DailyScores>(m_url, s.files ? s.files->DataFolder() : std::string(), s.web);
}

void DailyScoresSystem::UpdateSystem(float dt) {
    m_seconds += dt;
    if (m_scores) m_scores->Update(m_seconds);
}

}  // namespace Fernwick::Blocks
