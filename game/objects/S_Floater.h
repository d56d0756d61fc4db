#pragma once
// Bobs its object up and down: every frame the height changes by
// sin(t x Speed - randomizer) x floatStrength, t the scaled game time, and the depth is set to
// 0. The change is per frame, not per second, so the bob's height grows with the frame rate
// (at 30 frames a second, Speed 5 and strength 0.1 a half wave moves about 1.2 units). The
// phase, a whole number 0 .. 9 drawn before the first frame, keeps floaters out of step. While
// the time scale is 0 (a revive screen) it stands still.
#include "engine/core/Component.h"

class S_Floater : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void start() override;
    void update() override;

    float floatStrength = 0.1f;
    float Speed = 5;

private:
    float randomizer = 0;
};
