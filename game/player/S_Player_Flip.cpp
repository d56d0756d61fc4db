#include "game/player/S_Player_Flip.h"

#include "engine/core/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/cues/S_Cues.h"
#include "game/state/S_Instance.h"

S_Player_Flip::S_Player_Flip() : PlayerController(Mode::Flip) {}

struct S_Player_Flip::Body {
    S_Player_Flip& c;
    bool counts() const { return c.touchCounts(); }
    std::optional<bool> objectTouch() { return c.objectTouch(); }
};

void S_Player_Flip::touchStep() {
    Body body{*this};
    touchrule::flip(body);
    // Every cube of the course switches on this press; the switch is heard once.
    if (touchCounts() && input().touchDown()) S_Cues::Play(gameObject(), Cue::Toggle);
    // The falling sprite; the floor sprite comes back only with the next contact begin.
    if (rb->velocity().y < FallingThreshold) setSprite(Air_Sprite);
}
