#include "game/bot/LookAhead.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Waits before the press and lengths of the hold, in frames: a tap, a short and a long hold
// (a glide, a climb), and a hold to the end. Spaced wider further out, where the plan is
// less sure anyway.
constexpr std::array kWaits = {0, 2, 4, 7, 11};
constexpr std::array kHolds = {1, 3, 6, 10, 16, 25, -1};
// A press this many frames later still living as long means there is time to wait.
constexpr int kSlack = 4;
} // namespace

int planHorizon(const RunnerWorld& world) {
    return std::clamp(static_cast<int>(std::lround(1.0f / std::max(world.frameTime, 1e-3f))), 10, 40);
}

int framesAlive(const RunnerWorld& world, RunnerState state, int wait, int hold, int horizon) {
    for (int f = 0; f < horizon; ++f) {
        const bool touch = f >= wait && (hold < 0 || f < wait + hold);
        stepFrame(world, state, touch);
        if (state.dead) return f;
    }
    return horizon;
}

TouchChoice chooseTouch(const RunnerWorld& world, const RunnerState& state) {
    const int horizon = planHorizon(world);
    const bool steers = modeInfo(world.mode).steersByHolding;
    const int never = framesAlive(world, state, 0, 0, horizon);
    TouchChoice c;
    c.horizon = horizon;
    // Nothing seen coming, and nothing held to keep: staying off is the answer the plans below
    // would give, found without playing them (most frames of a run are like this).
    if (never == horizon && !(steers && state.held)) {
        c.lives = horizon;
        return c;
    }
    int pressNow = -1, later = never, laterWithSlack = never;
    for (int wait : kWaits)
        for (int hold : kHolds) {
            if (pressNow == horizon && later == horizon && (steers || laterWithSlack == horizon)) break;
            const int lives = framesAlive(world, state, wait, hold, horizon);
            if (wait == 0)
                pressNow = std::max(pressNow, lives);
            else
                later = std::max(later, lives);
            if (wait >= kSlack) laterWithSlack = std::max(laterWithSlack, lives);
        }
    if (pressNow != later)
        c.touch = pressNow > later;
    else if (steers)
        c.touch = state.held;
    else
        c.touch = laterWithSlack < later;
    c.lives = std::max(pressNow, later);
    c.dodging = c.touch && never < c.lives;
    return c;
}
