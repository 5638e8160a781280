// Token buckets by key (a player id, an address): `perMinute` tokens a minute, up to
// `burst` saved. Sharded locks; a shard that grows past its bound forgets the keys
// whose bucket is full again, so a flood of new keys cannot grow memory for ever.
#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Scores {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // perMinute 0: no limit.
    RateLimiter(double perMinute, double burst, size_t maxKeys = 1 << 20);

    // Takes a token for the key; false when its bucket is empty.
    bool Allow(std::string_view key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0.0;
        Clock::time_point last;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    static constexpr size_t kShards = 32;

    double m_perSecond = 0.0;
    double m_burst = 1.0;
    size_t m_maxPerShard = 1;
    std::array<Shard, kShards> m_shards;
};

}  // namespace Scores
