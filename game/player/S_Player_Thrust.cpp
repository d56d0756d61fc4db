/*
 * Feeds the held touch to the shared thrust rule, which sets gravity and sprite through the
 * adapter, and sounds the thrust cue.
 */
#include "game/player/S_Player_Thrust.h"

#include "engine/core/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/cues/S_Cues.h"
#include "game/state/S_Instance.h"

S_Player_Thrust::S_Player_Thrust() : PlayerController(Mode::Thrust) {}

struct S_Player_Thrust::Body {
    S_Player_Thrust& c;
    bool counts() const { return c.touchCounts(); }
    std::optional<bool> objectTouch() { return c.objectTouch(); }
    bool platformZone() const { return c.Platform_fall; }
    void setGravity(float gravity) { c.rb->setGravityScale(gravity); }
    void thrust(float gravity) {
        c.rb->setGravityScale(gravity);
        c.setSprite(c.Air_Sprite);
    }
};

void S_Player_Thrust::touchStep() {
    // Tied to the press and not to the hold, so a finger held for 30 frames sounds once.
    if (touchCounts() && input().touchDown()) S_Cues::Play(gameObject(), Cue::Thrust);
    Body body{*this};
    touchrule::thrust(body);
}
