#include "framework/tween/TweenTypes.h"

#include <algorithm>

namespace Quillon::Tween {

ITween::~ITween() {
    // Taken first: a watcher that unwatches while being told finds nothing left.
    const std::vector<ITweenWatcher*> watchers = std::move(m_watchers);
    for (ITweenWatcher* w : watchers) w->OnTweenDestroyed(this);
}

void ITween::Unwatch(ITweenWatcher* watcher) {
    const auto it = std::find(m_watchers.begin(), m_watchers.end(), watcher);
    if (it != m_watchers.end()) m_watchers.erase(it);
}

}  // namespace Quillon::Tween
