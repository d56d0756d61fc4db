#pragma once
// The gravity-mode controller ("Scene_G"): the character runs right as in normal mode, and a
// touch while it stands on a surface inverts gravity, so it falls to the ceiling (drawn upside
// down) or back to the floor (upright). One flip per landing; a held finger flips again at
// each landing. Near a barrel the touch blasts it, inside a downer zone it drops through the
// platform instead. Every contact begin writes the contact normal's x to the log.
#include "game/player/PlayerController.h"

class S_Player_Gravity : public PlayerController {
public:
    // Takes the selected skin's gravity-mode sprites from the registry.
    S_Player_Gravity();

private:
    void touchStep() override;
    // Pulls at `gravity` (down when positive) with the drawing turned to match.
    void GravityFlip(float gravity);
    struct Body;
};
