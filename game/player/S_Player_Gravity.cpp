#include "game/player/S_Player_Gravity.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/cues/S_Cues.h"
#include "game/player/Tuning.h"
#include "game/state/S_Instance.h"

namespace {
// Stronger than the normal mode's 9, so a flip crosses the room quickly; a mega jump pulls
// down harder still, and its impulse grows with the running speed.
const ModeRules kGravity{
    .startupPose = false,
    .firstFrameGravity = 15,
    .log = ModeRules::Log::ContactNormalX,
    .keepsGroundState = true,
    .contactEnd = ModeRules::ContactEnd::GroundStateAndOtherWhileEnabled,
    .megaJumpGravity = 20,
    .megaJumpBase = 0.75f,
    .megaJumpPerSpeed = 0.025f,
};
constexpr float kUpright = 20;
} // namespace

S_Player_Gravity::S_Player_Gravity() : PlayerController(kGravity, S_Instance::G_AirSprite, S_Instance::G_FloorSprite) {}

void S_Player_Gravity::touchStep() {
    if (!touchCounts()) return;
    if (!objectTouch() && collisionTag == "Ground") GravityFlip();
}

void S_Player_Gravity::GravityFlip() {
    setSprite(Air_Sprite);
    // The next flip needs a new landing.
    collisionTag = "None";
    const bool up = rb->gravityScale() < 0;
    const eng::Vec3 s = gameObject().localScale();
    gameObject().setLocalScale({s.x, up ? kUpright : -kUpright, 0});
    // The velocity is left alone: the new gravity alone carries the character across.
    rb->setGravityScale(up ? tuning::kFlipGravity : -tuning::kFlipGravity);
    S_Cues::Play(gameObject(), Cue::Flip);
}
