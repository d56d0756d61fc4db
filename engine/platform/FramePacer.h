#pragma once
// When the next frame may start, for a frame rate kept by sleeping. Deadlines advance by exact
// periods, so sleeping late one frame is made up by the next; after a real stall the frames
// start afresh rather than rush out to catch up.
//
// A new rate (a scene that asks for another, or the first drawn frame after a still spell)
// counts from the frame that met it: the next frame comes one of its periods later, not at
// once. Two frames presented back to back make the second wait in the swap for the display to
// take the first (14 ms under Xvfb against the 4 of a paced frame), and the first is hardly
// seen: every run used to open that way, the press of Play changing 60 a second for 30.
#include <chrono>

namespace eng {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // After a drawn frame, at `now`: when the next may start at `rate` frames a second. No
    // later than `now` when the rate is 0 or less (uncapped).
    Clock::time_point next(Clock::time_point now, int rate) {
        if (rate <= 0) {
            rate_ = 0;
            return now;
        }
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        if (rate != rate_) {
            rate_ = rate;
            deadline_ = now;
        }
        deadline_ += period;
        if (deadline_ < now - period) deadline_ = now;
        return deadline_;
    }

    // A frame that was not drawn waits for input instead; the next drawn one paces afresh.
    void stop() { rate_ = 0; }

private:
    int rate_ = 0;
    Clock::time_point deadline_{};
};

} // namespace eng
