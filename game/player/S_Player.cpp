#include "game/player/S_Player.h"

#include "engine/core/Engine.h"
#include "engine/data/Fields.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/state/S_Instance.h"

namespace {
bool standsOn(const std::string& tag) { return tag == "Ground" || tag == "Baril" || tag == "Platform"; }
constexpr eng::Color kHidden{1, 1, 1, 0};
constexpr eng::Color kShown{1, 1, 1, 1};

} // namespace

S_Player::S_Player() : PlayerController(S_Instance::N_AirSprite, S_Instance::N_FloorSprite) {}

void S_Player::describe(eng::Fields& f) {
    PlayerController::describe(f);
    f("isJumping", isJumping);
    f("vent", vent);
}

void S_Player::start() {
    uprightPose(9);
    speedLabelAndTimeScale();
}

void S_Player::update() {
    if (!isEnabled) return;
    if (!doOnce) {
        uprightPose(9);
        doOnce = true;
        log().info(S_Instance::GetUserRankProMode(false) ? "True" : "False");
        hatChoice();
    }
    tapHandling();
    movement();
    S_Instance::IncreaseSpeed(time());
    driftGuard();
    airTimeScoring();
    glide();
}

void S_Player::tapHandling() {
    if (!touching() || isJumping || S_Instance::PlayerSpeed == 0) return;
    if (canBlastBarrel()) {
        BarrelBlast();
        return;
    }
    if (Platform_fall)
        PlatformDrop();
    else if (rb->velocity().y == FallingThreshold)
        Jump();
}

void S_Player::glide() {
    float vy = rb->velocity().y;
    if (vy < FallingThreshold && touching()) {
        if (collisionTag == "Ground") {
            // Standing on something while sinking (a slope, a platform giving way).
            if (canBlastBarrel())
                BarrelBlast();
            else if (Platform_fall)
                PlatformDrop();
            else if (!isJumping)
                Jump();
        } else if (!Falling) {
            setVerticalVelocity(0);
            if (Glider_ref) Glider_ref->setColor(kShown);
            rb->setGravityScale(vent ? -3.0f : 0.5f);
            Falling = true;
        }
    } else {
        if (Glider_ref) Glider_ref->setColor(kHidden);
        rb->setGravityScale(vent ? -3.0f : 9.0f);
        Falling = false;
    }
}

void S_Player::Jump() {
    setSprite(Air_Sprite);
    setVerticalVelocity(0);
    rb->addImpulse({rb->velocity().x, jumpSpeed});
    isJumping = true;
}

void S_Player::BarrelBlast() {
    if (barrelBlast()) isJumping = true;
}

void S_Player::PlatformDrop() {
    if (platformDrop()) isJumping = true;
}

void S_Player::onCollisionEnter(const eng::Contact& contact) {
    if (!isEnabled) return;
    CollisionOther = contact.other;
    if (standsOn(contact.otherTag)) {
        collisionTag = "Ground";
        isJumping = false;
    }
    setSprite(Floor_Sprite);
    if (isFatal(contact)) Death();
}

void S_Player::onCollisionExit(const eng::Contact& contact) {
    if (standsOn(contact.otherTag)) collisionTag = "None";
}

void S_Player::MegaJump(float multiplicator) {
    if (!isEnabled) return;
    setSprite(Air_Sprite);
    rb->setGravityScale(9);
    setVerticalVelocity(0);
    rb->addImpulse({rb->velocity().x, jumpSpeed * multiplicator});
    isJumping = true;
}
