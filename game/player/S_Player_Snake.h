#pragma once
// The snake-mode controller ("Scene_S"): while a finger is held the character holds its
// height (its velocity is zeroed every frame); each release reverses the sign of gravity
// (9 down, -9 up), so a quick tap turns it around and a long press glides straight ahead.
// It starts downward. No level object addresses it.
#include "game/player/PlayerController.h"

class S_Player_Snake : public PlayerController {
public:
    // Takes the selected skin's snake-mode sprites from the registry.
    S_Player_Snake();

private:
    void touchStep() override;
    void Hover();
    void SnakeTurn(float gravity);
    struct Body;

    // The latest frame that ran the touch step was touched with the run running; the next
    // one that is not turns the character.
    bool isTouchingScreen = false;
};
