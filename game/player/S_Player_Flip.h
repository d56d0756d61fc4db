#pragma once
// The flip-mode controller ("Scene_F"): the character runs right under gravity 9 and cannot
// jump; the player's touch flips the course's switch cubes instead (they watch the touch
// themselves and call Death when one turns solid around the character). The controller runs,
// scores, wears the air sprite while falling, and handles contacts and deaths; a touch acts
// only on a barrel within reach or a downer's platform.
#include "game/player/PlayerController.h"

class S_Player_Flip : public PlayerController {
public:
    // Takes the selected skin's flip-mode sprites from the registry.
    S_Player_Flip();

private:
    void touchStep() override;
    struct Body;
};
