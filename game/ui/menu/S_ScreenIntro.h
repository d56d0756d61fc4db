#pragma once
// A menu screen's entrance: for its first quarter second the screen's parts grow from 90 % to
// full size about their own centres, so a change of screen reads as a change and not as a
// flicker. Counted in unscaled time, so it plays the same whatever the run left the time
// scale at. Presses work throughout; the layout only scales.
#include "engine/core/Component.h"

class S_ScreenIntro : public eng::Component {
public:
    static constexpr float kSeconds = 0.25f;
    static constexpr float kStartScale = 0.9f;

    void start() override;
    void update() override;
    bool done() const { return elapsed_ >= kSeconds; }

private:
    void apply(float scale);
    float elapsed_ = 0;
};
