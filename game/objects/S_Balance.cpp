#include "game/objects/S_Balance.h"

#include <algorithm>
#include <cmath>

float S_Balance::clampTilt(float degrees) {
    float z = std::fmod(degrees, 360.0f);
    if (z < 0) z += 360;
    if (z > 180) z -= 360;
    return std::clamp(z, -20.0f, 20.0f);
}

void S_Balance::update() {
    float now = gameObject().localRotation();
    float clamped = clampTilt(now);
    // Writing the same angle back would wake the body for nothing.
    if (clamped != now) gameObject().setLocalRotation(clamped);
}
