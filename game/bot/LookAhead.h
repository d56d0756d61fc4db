#pragma once
// The look-ahead bot's choice of touch for one frame. It plays a handful of touch plans through
// the runner model (each: stay off for a few frames, then hold for a few, then let go; and one
// that never touches) over about one game second, and takes the first frame of the plan that
// stays alive longest. Between plans that live equally long it keeps off the screen when a later
// press would do as well (a jump made early lands early), and in the modes a held touch steers
// (thrust, snake) it keeps the touch as it was. Deterministic: the same sight and state give the
// same choice.
#include "game/bot/RunnerModel.h"

struct TouchChoice {
    bool touch = false;
    // A press that dodges a death seen coming: never touching would die sooner.
    bool dodging = false;
    // Frames the chosen plan stays alive, out of `horizon`.
    int lives = 0;
    int horizon = 0;
};

// The frames a plan is played for: one game second, within 10 and 40 frames.
int planHorizon(const RunnerWorld& world);

// Frames that a plan lives: off for `wait` frames, then held for `hold` frames (all the rest
// when negative), then off; `horizon` when it outlives it.
int framesAlive(const RunnerWorld& world, RunnerState state, int wait, int hold, int horizon);

TouchChoice chooseTouch(const RunnerWorld& world, const RunnerState& state);
