#include "game/services/DeferredCalls.h"

#include <utility>

#include "engine/core/Time.h"

namespace {
// Sums of frame durations land a hair short of a whole delay; this much counts as reached.
constexpr double kTolerance = 1e-9;
} // namespace

void DeferredCalls::post(double delay, std::function<void()> call) {
    calls_.push_back({time_.frameCount(), clock_ + delay, std::move(call)});
}

void DeferredCalls::pump() {
    clock_ += time_.unscaledDeltaTime();
    const uint64_t frame = time_.frameCount();
    std::vector<Call> due, waiting;
    for (Call& c : calls_) (c.postedInFrame < frame && c.due <= clock_ + kTolerance ? due : waiting).push_back(std::move(c));
    calls_ = std::move(waiting);
    for (Call& c : due) c.run();
}

void DeferredCalls::runAll(int rounds) {
    for (int i = 0; i < rounds && !calls_.empty(); ++i) {
        std::vector<Call> due = std::move(calls_);
        calls_.clear();
        for (Call& c : due) c.run();
    }
}
