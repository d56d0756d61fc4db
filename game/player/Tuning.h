#pragma once
// The movement modes' gravity scales and the head-on death test, in one place for the
// controllers that apply them and for whatever predicts them (the look-ahead bot's model).

namespace tuning {

// The character's running speed, in units per second of game time; a stopped run has 0.
constexpr float kRunSpeed = 10;

constexpr float kRunGravity = 9;          // normal mode: running, jumping, falling
constexpr float kGlideGravity = 0.5f;     // normal mode: the glider open
constexpr float kVentGravity = -3;        // in a vent's updraft, gliding or not
constexpr float kFlipGravity = 15;        // gravity mode, towards the floor or the ceiling
// Gravity mode's mega jump: this pull, and an impulse of base + per-speed x PlayerSpeed times
// the other modes' (so it grows with the running speed).
constexpr float kFlipMegaJumpGravity = 20;
constexpr float kFlipMegaJumpBase = 0.75f;
constexpr float kFlipMegaJumpPerSpeed = 0.025f;
constexpr float kThrustGravity = -9;      // thrust held: rising
constexpr float kThrustFallGravity = 9;   // thrust released
constexpr float kSnakeGravity = 9;        // the snake's turn, up or down
// A contact whose normal's x is below this met the character head-on (a death, except on a
// one-way "Platform").
constexpr float kHeadOnNormalX = -0.6f;

} // namespace tuning
