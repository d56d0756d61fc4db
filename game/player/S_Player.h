#pragma once
// The normal-mode controller ("Scene_N"): the character runs right at PlayerSpeed, a touch
// jumps when it stands still on the ground (or blasts a barrel within reach, or drops through
// a platform in a downer zone), and holding the touch while sinking opens the glider.
#include "game/player/PlayerController.h"

class S_Player : public PlayerController {
public:
    // Takes the selected skin's normal-mode sprites from the registry, so the character wears
    // the skin chosen when the scene was loaded.
    S_Player();

    void describe(eng::Fields& f) override;

    bool isJumping = false;
    bool vent = false;
    bool Falling = false;

private:
    void touchStep() override;
    void afterRun() override;  // the glide
    void landed() override { isJumping = false; }
    void launched() override { isJumping = true; }
    void Jump();
    struct Body;
};
