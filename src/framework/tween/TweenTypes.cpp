#include "framework/tween/TweenTypes.h"

#include <algorithm>

namespace Quillon::Tween {

ITween::~ITween() {
    if (!m_watchers) return;
    // Taken first: a watcher that unwatches while being told finds nothing left.
    const std::vector<ITweenWatcher*> watchers = std::move(*m_watchers);
    m_watchers.reset();
    for (ITweenWatcher* w : watchers) w->OnTweenDestroyed(this);
}

void ITween::ReserveWatchers() {
    if (m_watchers) return;
    m_watchers = std::make_unique<std::vector<ITweenWatcher*>>();
    // Its owner watches at set-up, a player when it plays: room for both and more.
    m_watchers->reserve(4);
}

void ITween::Watch(ITweenWatcher* watcher) {
    ReserveWatchers();
    m_watchers->push_back(watcher);
}

void ITween::Unwatch(ITweenWatcher* watcher) {
    if (!m_watchers) return;
    // Removes one entry at most, so two Watch calls need two Unwatch calls.
    const auto it = std::find(m_watchers->begin(), m_watchers->end(), watcher);
    if (it != m_watchers->end()) m_watchers->erase(it);
}

}  // namespace Quillon::Tween
