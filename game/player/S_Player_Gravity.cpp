/*
 * Lets the shared gravity-mode touch rule read the character's ground state and pull, and carries
 * out the flip it asks for: sprite, ground state, drawing and gravity change together in one call.
 */
#include "game/player/S_Player_Gravity.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/cues/S_Cues.h"
#include "game/state/S_Instance.h"

namespace {
constexpr float kUpright = 20;
} // namespace

S_Player_Gravity::S_Player_Gravity() : PlayerController(Mode::Gravity) {}

struct S_Player_Gravity::Body {
    S_Player_Gravity& c;
    bool counts() const { return c.touchCounts(); }
    std::optional<bool> objectTouch() { return c.objectTouch(); }
    bool grounded() const { return c.collisionTag == "Ground"; }
    float gravity() const { return c.rb->gravityScale(); }
    void flip(float gravity) { c.GravityFlip(gravity); }
};

void S_Player_Gravity::touchStep() {
    Body body{*this};
    touchrule::gravity(body);
}

void S_Player_Gravity::GravityFlip(float gravity) {
    setSprite(Air_Sprite);
    // The next flip needs a new landing.
    collisionTag = "None";
    // A pull of 15 gives the drawing a y scale of 20 and one of -15 gives -20, which mirrors it; x
    // keeps its size and facing.
    const bool up = gravity > 0;
    const eng::Vec3 s = gameObject().localScale();
    gameObject().setLocalScale({s.x, up ? kUpright : -kUpright, 0});
    // The velocity is left alone: the new gravity alone carries the character across.
    rb->setGravityScale(gravity);
    S_Cues::Play(gameObject(), Cue::Flip);
}
