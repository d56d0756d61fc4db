#include "game/player/S_Player_Snake.h"

#include "engine/physics/Rigidbody2D.h"
#include "game/cues/S_Cues.h"
#include "game/state/S_Instance.h"

S_Player_Snake::S_Player_Snake() : PlayerController(Mode::Snake) {}

struct S_Player_Snake::Body {
    S_Player_Snake& c;
    bool counts() const { return c.touchCounts(); }
    std::optional<bool> objectTouch() { return c.objectTouch(); }
    float gravity() const { return c.rb->gravityScale(); }
    bool held() const { return c.isTouchingScreen; }
    void hover() { c.Hover(); }
    void turn(float gravity) { c.SnakeTurn(gravity); }
};

void S_Player_Snake::touchStep() {
    Body body{*this};
    touchrule::snake(body);
}

void S_Player_Snake::Hover() {
    // Gravity stays on: the physics pulls during the frame and the next hover zeroes the
    // velocity again, so the height drifts by at most one frame's fall.
    rb->setVelocity({0, 0});
    setSprite(Air_Sprite);
    isTouchingScreen = true;
}

void S_Player_Snake::SnakeTurn(float gravity) {
    isTouchingScreen = false;
    rb->setGravityScale(gravity);
    setSprite(Floor_Sprite);
    S_Cues::Play(gameObject(), Cue::Turn);
}
