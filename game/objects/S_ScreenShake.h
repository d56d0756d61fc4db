#pragma once
// Shakes the camera "MainCamera" up and down for `Frames` frames after its first, by at most
// `Amplitude` world units, dying away, and leaves it where it was. It works after the
// camera's own follow (its lateUpdate runs after the camera's, which was created first) and
// moves only the camera's height, which the follow leaves alone. Frames at time scale 0 do
// not count, so a frozen run does not shake, unless `Unscaled` is set: the shake of the
// death itself, which happens as the run freezes.
#include "engine/core/Component.h"

class S_ScreenShake : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void start() override;
    void lateUpdate() override;

    int Frames = 6;
    float Amplitude = 0.15f;
    bool Unscaled = false;

protected:
    // Leaves the camera where it was when the effect goes before the shake is over.
    void onDisable() override;

private:
    void settle();
    eng::ObjectRef camera_;
    float applied_ = 0;  // the height added to the camera so far
    int done_ = 0;
};
