/*
 * Keeps the record current by asking for the game rather than being told of each move: SetLiveGame
 * stores a callback, and Save runs it through TakeLiveGame just before the serializer writes
 * m_data. The callback's answer decides whether the slot is replaced or removed. OnLoaded screens
 * a loaded record by version first and then game by game.
 */
#include "game/blocks/ResumePersister.h"

#include "platform/Log.h"

namespace Fernwick::Blocks {

bool ResumePersister::Save(IDataSerializer& serializer) {
    TakeLiveGame();
    return serializer.Save(m_data, GetPath());
}

void ResumePersister::SetLiveGame(const void* owner, int mode, std::string day,
                                  std::function<std::optional<KeptGame>()> state) {
    m_liveOwner = owner;
    m_liveMode = mode;
    m_liveDay = std::move(day);
    m_liveState = std::move(state);
}

void ResumePersister::ForgetOtherDays(int mode, const std::string& day) {
    std::erase_if(m_data.games, [&](const KeptGame& g) { return g.mode == mode && !g.day.empty() && g.day != day; });
}

// The owner check matters when a new game registers before the old one is gone: the old
// controller's late call no longer matches and leaves the new callback in place.
void ResumePersister::ClearLiveGame(const void* owner) {
    if (owner != m_liveOwner) return;
    m_liveOwner = nullptr;
    m_liveState = nullptr;
}

void ResumePersister::TakeLiveGame() {
    if (!m_liveOwner || !m_liveState) return;
    if (std::optional<KeptGame> game = m_liveState()) {
        KeepGame(m_data, std::move(*game));
    } else {
        ForgetGame(m_data, m_liveMode, m_liveDay);
    }
}

void ResumePersister::OnLoaded(IDataSerializer&) {
    if (m_data.version != kResumeVersion) {
        Platform::Log::Warning("resume : games of record version " + std::to_string(m_data.version) +
                               " cannot be resumed; they are dropped");
        m_data = ResumeData{};
        return;
    }
    if (const int dropped = DropUnusable(m_data))
        Platform::Log::Warning("resume : " + std::to_string(dropped) + " kept game(s) no game of ours writes; dropped");
}

}  // namespace Fernwick::Blocks
