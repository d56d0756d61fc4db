/*
 * Links the shared normal-mode touch and glide rules to the character. The rules reach the
 * controller through a small adapter built on the stack for each call, which keeps no state of its
 * own: flags, velocity and gravity stay on the controller, so what the touch step changes is there
 * when the glide step ends the same frame.
 */
#include "game/player/S_Player.h"

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/cues/S_Cues.h"
#include "game/state/S_Instance.h"

namespace {
constexpr eng::Color kHidden{1, 1, 1, 0};
constexpr eng::Color kShown{1, 1, 1, 1};
} // namespace

S_Player::S_Player() : PlayerController(Mode::Normal) {}

void S_Player::describe(eng::Fields& f) {
    PlayerController::describe(f);
    f("isJumping", isJumping);
    f("vent", vent);
}

// The normal mode's touch rules on the character's body.
struct S_Player::Body {
    S_Player& c;
    bool counts() const { return c.touchCounts(); }
    bool touching() const { return c.touching(); }
    std::optional<bool> objectTouch() { return c.objectTouch(); }
    float vy() const { return c.rb->velocity().y; }
    float threshold() const { return c.FallingThreshold; }
    // Before the first contact the ground state holds no value, which compares unequal to any
    // text, so this is false then.
    bool grounded() const { return c.collisionTag == "Ground"; }
    bool jumping() const { return c.isJumping; }
    void setJumping(bool on) { c.isJumping = on; }
    void jump() { c.Jump(); }
    bool gliding() const { return c.Falling; }
    bool inVent() const { return c.vent; }
    void openGlider(float gravity) {
        c.setVerticalVelocity(0);
        if (c.Glider_ref) c.Glider_ref->setColor(kShown);
        c.rb->setGravityScale(gravity);
        c.Falling = true;
        S_Cues::Play(c.gameObject(), Cue::Glide);
    }
    void foldGlider(float gravity) {
        if (c.Glider_ref) c.Glider_ref->setColor(kHidden);
        c.rb->setGravityScale(gravity);
        c.Falling = false;
    }
};

void S_Player::touchStep() {
    Body body{*this};
    touchrule::normal(body);
}

void S_Player::afterRun() {
    Body body{*this};
    touchrule::normalGlide(body);
}

void S_Player::Jump() {
    setSprite(Air_Sprite);
    // Without this a sinking body would lose its fall speed from the jump, and jump heights would
    // differ.
    setVerticalVelocity(0);
    rb->addImpulse({rb->velocity().x, jumpSpeed});
    isJumping = true;
    S_Cues::Play(gameObject(), Cue::Jump);
}
