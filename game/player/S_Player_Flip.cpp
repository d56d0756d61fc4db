#include "game/player/S_Player_Flip.h"

#include "engine/core/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/cues/S_Cues.h"
#include "game/state/S_Instance.h"

namespace {
const ModeRules kFlip{.startupPose = true, .firstFrameGravity = 9, .megaJumpGravity = 9};
} // namespace

S_Player_Flip::S_Player_Flip() : PlayerController(kFlip, S_Instance::F_AirSprite, S_Instance::F_FloorSprite) {}

void S_Player_Flip::touchStep() {
    if (touchCounts()) objectTouch();
    // Every cube of the course switches on this press; the switch is heard once.
    if (touchCounts() && input().touchDown()) S_Cues::Play(gameObject(), Cue::Toggle);
    // The falling sprite; the floor sprite comes back only with the next contact begin.
    if (rb->velocity().y < FallingThreshold) setSprite(Air_Sprite);
}
