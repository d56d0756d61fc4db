#pragma once
// The one owner of time. The engine feeds it the real duration of each frame; everything else
// reads the scaled frame time from here. No other code reads a clock.
#include <algorithm>
#include <cstdint>

namespace eng {

class Time {
public:
    // A stalled frame counts as at most this long, so a hitch (a window dragged, a debugger
    // stop) does not arrive as one long frame. The headless frame time may not exceed it.
    static constexpr float kMaximumDeltaTime = 0.1f;

    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = std::max(0.0f, scale); }

    // Scaled duration of the current frame, in game seconds.
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Game seconds since the start (the sum of every frame's deltaTime).
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    // Frames begun so far; 0 before the first, 1 during the first.
    uint64_t frameCount() const { return frameCount_; }

    void beginFrame(double realSeconds) {
        unscaledDeltaTime_ = std::min(static_cast<float>(realSeconds), kMaximumDeltaTime);
        deltaTime_ = unscaledDeltaTime_ * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += unscaledDeltaTime_;
        ++frameCount_;
    }

private:
    float timeScale_ = 1.0f;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    uint64_t frameCount_ = 0;
};

} // namespace eng
