#pragma once
// A small stand-in for the character's physics, for the look-ahead bot to try a few touch
// plans against what it sees before it picks one. It applies the mode controllers' own touch
// rules (Modes.h: the jump and glide, the gravity flip, thrust, the snake's hover and turn),
// adds the switch cubes every press swaps and a vent's updraft, and moves a box of the
// character's size through the seen boxes in the engine's equal physics steps: a box's top or
// underside stops the fall or the rise, its side or anything deadly kills. It is an estimate:
// a capsule rides over a lip a box would catch on, moving props move, and level objects other
// than barrels and platforms are left out. The bot plans again every frame, so a small error
// costs little.
#include <vector>

#include "game/bot/Sight.h"
#include "game/player/Modes.h"

// What does not change over a plan.
struct RunnerWorld {
    std::vector<SeenBox> boxes;
    Mode mode = Mode::Normal;
    float speed = 10;          // forward units per game second
    float frameTime = 1.0f / 30;  // game seconds per frame (the frame time times the time scale)
    float jumpVelocity = 20;   // jumpSpeed over the body's mass
    float fallingThreshold = 0;  // the controller's FallingThreshold
    float halfWidth = 0.35f, halfHeight = 0.5f;
    // The controller's zone flags when the plan begins: a touch then blasts the barrel within
    // reach, or drops through the platform of a downer zone, instead of the mode's own move.
    bool nearBarrel = false;
    bool platformZone = false;
};

// What one frame changes.
struct RunnerState {
    float x = 0, y = 0, vy = 0;
    float gravity = 9;      // the body's gravity scale
    int support = -1;       // the box stood on (on the floor, or on the ceiling under reversed gravity)
    bool jumping = false;   // the normal controller's isJumping
    bool gliding = false;   // the normal controller's Falling
    bool inVent = false;    // the normal controller's vent
    bool held = false;      // touched in the previous frame
    bool cubesSwapped = false;
    bool objectActed = false;  // a barrel blast or a platform drop happened in this plan
    bool dead = false;
};

// The box the character stands on now (its feet on a top, or its head on an underside when
// gravity pulls up), or -1.
int supportUnder(const RunnerWorld& world, const RunnerState& state);

// The frame's touch step alone, before any physics: a touch on a barrel or platform in reach,
// the cubes' swap on a new press, the mode's touch rule and the normal mode's glide.
void touchStep(const RunnerWorld& world, RunnerState& state, bool touch);

// One frame with the touch down or up, in the engine's order: the touch step, then the
// physics steps carrying the forward move.
void stepFrame(const RunnerWorld& world, RunnerState& state, bool touch);
