#pragma once
// Keeps a seesaw (a body hinged at its pivot, tilted by whatever lands on it) within 20
// degrees of level: every frame its rotation, read as 0 .. 360 and taken above 180 as
// negative, is clamped to -20 .. 20 and written back.
#include "engine/core/Component.h"

class S_Balance : public eng::Component {
public:
    void update() override;
    // The clamp on its own: any angle in degrees to the signed angle within -20 .. 20.
    static float clampTilt(float degrees);
};
