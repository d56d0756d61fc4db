#pragma once
// The thrust-mode controller ("Scene_T"): while a finger is held the gravity is reversed
// (-9) and the character rises; released, gravity 9 brings it down. There is no jump and no
// ground state. Inside a downer zone a touch drops through the platform and does not thrust;
// near a barrel it thrusts and blasts the barrel in the same frame.
#include "game/player/PlayerController.h"

class S_Player_Thrust : public PlayerController {
public:
    // Takes the selected skin's thrust-mode sprites from the registry.
    S_Player_Thrust();

private:
    void touchStep() override;
    struct Body;
};
