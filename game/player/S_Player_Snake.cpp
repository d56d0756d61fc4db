#include "game/player/S_Player_Snake.h"

#include "engine/physics/Rigidbody2D.h"
#include "game/cues/S_Cues.h"
#include "game/player/Tuning.h"
#include "game/state/S_Instance.h"

namespace {
// A mega jump leaves gravity pulling up; no level object calls it in this mode.
const ModeRules kSnake{.startupPose = false, .firstFrameGravity = 9, .megaJumpGravity = -9};
} // namespace

S_Player_Snake::S_Player_Snake() : PlayerController(kSnake, S_Instance::S_AirSprite, S_Instance::S_FloorSprite) {}

void S_Player_Snake::touchStep() {
    if (touchCounts())
        Hover();
    else if (isTouchingScreen)
        SnakeTurn();
}

void S_Player_Snake::Hover() {
    // Gravity stays on: the physics pulls during the frame and the next hover zeroes the
    // velocity again, so the height drifts by at most one frame's fall.
    rb->setVelocity({0, 0});
    setSprite(Air_Sprite);
    isTouchingScreen = true;
    objectTouch();
}

void S_Player_Snake::SnakeTurn() {
    isTouchingScreen = false;
    // Any scale that is not negative turns upward.
    rb->setGravityScale(rb->gravityScale() < 0 ? tuning::kSnakeGravity : -tuning::kSnakeGravity);
    setSprite(Floor_Sprite);
    S_Cues::Play(gameObject(), Cue::Turn);
}
