#pragma once
// Calls that must happen later on the main thread, as an outside service answers: each runs
// in a frame after the one it was posted in, once `delay` real seconds have passed (real time,
// so answers keep coming while the game's time scale is 0). pump() runs the due ones, once
// per frame, in the order they were posted; calls posted while it runs wait for a later frame.
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {
class Time;
}

class DeferredCalls {
public:
    explicit DeferredCalls(const eng::Time& time) : time_(time) {}

    void post(double delay, std::function<void()> call);
    // Advances the real-time clock by this frame's real duration and runs what is due.
    void pump();
    // Runs every call now, due or not, and what they post in turn up to `rounds` times (the
    // end of the session, so that nothing waits for a frame that will not come).
    void runAll(int rounds);
    size_t pending() const { return calls_.size(); }

private:
    struct Call {
        uint64_t postedInFrame;
        double due;
        std::function<void()> run;
    };
    const eng::Time& time_;
    double clock_ = 0;
    std::vector<Call> calls_;
};
