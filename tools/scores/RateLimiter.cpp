/*
 * Token buckets refill lazily: no timer runs, and Allow works out from the elapsed time what a key
 * has earned since its last call. The key's hash picks a shard, whose mutex is held until Allow
 * returns.
 */
#include "RateLimiter.h"

#include <algorithm>
#include <functional>

namespace Scores {

// With 12 a minute a key earns 0.2 tokens a second, one every five seconds. A burst below 1 is
// raised, since such a bucket could never hold a whole token.
RateLimiter::RateLimiter(double perMinute, double burst, size_t maxKeys)
    : m_perSecond(perMinute / 60.0), m_burst(std::max(1.0, burst)), m_maxPerShard(std::max<size_t>(1, maxKeys / kShards)) {}

bool RateLimiter::Allow(std::string_view key, Clock::time_point now) {
    if (m_perSecond <= 0.0) return true;
    Shard& shard = m_shards[std::hash<std::string_view>{}(key) % kShards];
    std::lock_guard<std::mutex> lock(shard.mutex);
    const auto refill = [&](Bucket& b) {
        const double seconds = std::chrono::duration<double>(now - b.last).count();
        b.tokens = std::min(m_burst, b.tokens + seconds * m_perSecond);
        b.last = now;
    };
    auto it = shard.buckets.find(std::string(key));
    if (it == shard.buckets.end()) {
        if (shard.buckets.size() >= m_maxPerShard) {
            // Dropping a full bucket loses nothing, because a returning key starts with a full one
            // again.
            std::erase_if(shard.buckets, [&](const auto& kv) {
                const double seconds = std::chrono::duration<double>(now - kv.second.last).count();
                return kv.second.tokens + seconds * m_perSecond >= m_burst;
            });
            if (shard.buckets.size() >= m_maxPerShard) return false;  // every key here is still spending: refuse newcomers
        }
        it = shard.buckets.emplace(std::string(key), Bucket{m_burst, now}).first;
    }
    refill(it->second);
    if (it->second.tokens < 1.0) return false;
    it->second.tokens -= 1.0;
    return true;
}

}  // namespace Scores
