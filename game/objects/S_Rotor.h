#pragma once
// Spins its object clockwise (as the camera sees it) at 100 degrees per second of game time,
// so it follows the time scale and stops while it is 0.
#include "engine/core/Component.h"

class S_Rotor : public eng::Component {
public:
    void update() override;
};
