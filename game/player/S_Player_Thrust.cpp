#include "game/player/S_Player_Thrust.h"

#include "engine/core/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/cues/S_Cues.h"
#include "game/player/Tuning.h"
#include "game/state/S_Instance.h"

namespace {
const ModeRules kThrust{.startupPose = false, .firstFrameGravity = 9, .megaJumpGravity = 9};
} // namespace

S_Player_Thrust::S_Player_Thrust() : PlayerController(kThrust, S_Instance::T_AirSprite, S_Instance::T_FloorSprite) {}

void S_Player_Thrust::touchStep() {
    if (!touchCounts()) {
        rb->setGravityScale(tuning::kThrustFallGravity);
        return;
    }
    if (input().touchDown()) S_Cues::Play(gameObject(), Cue::Thrust);
    // Inside a downer zone the gravity keeps the previous frame's value.
    if (!Platform_fall) {
        rb->setGravityScale(tuning::kThrustGravity);
        setSprite(Air_Sprite);
    }
    objectTouch();
}
