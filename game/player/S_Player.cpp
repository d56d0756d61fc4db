#include "game/player/S_Player.h"

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/cues/S_Cues.h"
#include "game/player/Tuning.h"
#include "game/state/S_Instance.h"

namespace {
constexpr eng::Color kHidden{1, 1, 1, 0};
constexpr eng::Color kShown{1, 1, 1, 1};

const ModeRules kNormal{
    .startupPose = true,
    .firstFrameGravity = 9,
    .log = ModeRules::Log::RankAtFirstFrame,
    .keepsGroundState = true,
    .contactEnd = ModeRules::ContactEnd::GroundStateAlways,
    .megaJumpGravity = 9,
};
} // namespace

S_Player::S_Player() : PlayerController(kNormal, S_Instance::N_AirSprite, S_Instance::N_FloorSprite) {}

void S_Player::describe(eng::Fields& f) {
    PlayerController::describe(f);
    f("isJumping", isJumping);
    f("vent", vent);
}

std::optional<bool> S_Player::objectTouchLeavingGround() {
    std::optional<bool> acted = objectTouch();
    if (acted.value_or(false)) isJumping = true;
    return acted;
}

void S_Player::touchStep() {
    if (!touchCounts() || isJumping) return;
    if (!objectTouchLeavingGround() && rb->velocity().y == FallingThreshold) Jump();
}

void S_Player::afterRun() {
    float vy = rb->velocity().y;
    if (vy < FallingThreshold && touching()) {
        if (collisionTag == "Ground") {
            // Standing on something while sinking (a slope, a platform giving way).
            if (!objectTouchLeavingGround() && !isJumping) Jump();
        } else if (!Falling) {
            setVerticalVelocity(0);
            if (Glider_ref) Glider_ref->setColor(kShown);
            rb->setGravityScale(vent ? tuning::kVentGravity : tuning::kGlideGravity);
            Falling = true;
            S_Cues::Play(gameObject(), Cue::Glide);
        }
    } else {
        if (Glider_ref) Glider_ref->setColor(kHidden);
        rb->setGravityScale(vent ? tuning::kVentGravity : tuning::kRunGravity);
        Falling = false;
    }
}

void S_Player::Jump() {
    setSprite(Air_Sprite);
    setVerticalVelocity(0);
    rb->addImpulse({rb->velocity().x, jumpSpeed});
    isJumping = true;
    S_Cues::Play(gameObject(), Cue::Jump);
}
