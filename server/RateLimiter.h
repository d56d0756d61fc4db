#pragma once
// A token bucket per key (a player id, an address): `burst` requests at once, then one more
// every 60 / perMinute seconds. Thread-safe. Keys that have refilled are forgotten now and
// then, so a flood of new keys costs memory only for a minute or so.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace boards {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double perMinute, double burst) : perSecond_(perMinute / 60), burst_(burst) {}

    // Takes one token for `key`. Returns 0 when allowed, else the seconds until the next one.
    double take(const std::string& key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point at;
    };
    double perSecond_, burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    Clock::time_point lastPrune_{};
};

} // namespace boards
