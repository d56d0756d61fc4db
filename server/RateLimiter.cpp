/*
 * Works out each key's tokens from the time passed since its last request, with no timer, under
 * one mutex.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace boards {

double RateLimiter::take(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    auto refilled = [&](const Bucket& b) {
        return std::min(burst_, b.tokens + std::chrono::duration<double>(now - b.at).count() * perSecond_);
    };
    // A full bucket behaves just like a new one, so erasing it loses nothing.
    if (now - lastPrune_ > std::chrono::seconds(60)) {
        for (auto it = buckets_.begin(); it != buckets_.end();)
            it = refilled(it->second) >= burst_ ? buckets_.erase(it) : std::next(it);
        lastPrune_ = now;
    }
    auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    b.tokens = refilled(b);
    b.at = now;
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return 0;
    }
    // At 6 per minute, an empty bucket gives 1 / 0.1 = 10 s.
    return perSecond_ > 0 ? (1 - b.tokens) / perSecond_ : 1e9;
}

} // namespace boards
