/*
 * Scales the screen's direct children from start size to full size with an ease-out, then stops
 * touching them.
 */
#include "game/ui/menu/S_ScreenIntro.h"

#include <algorithm>

#include "engine/Engine.h"

void S_ScreenIntro::start() { apply(kStartScale); }

void S_ScreenIntro::update() {
    if (done()) return;
    elapsed_ += time().unscaledDeltaTime();
    const float t = std::min(elapsed_ / kSeconds, 1.0f);
    const float eased = 1 - (1 - t) * (1 - t);  // fast, then settling
    // Halfway through, eased is 0.75 and the scale 0.975. The clamp on t ends it at full size.
    apply(kStartScale + (1 - kStartScale) * eased);
}

void S_ScreenIntro::apply(float scale) {
    for (eng::GameObject* child : gameObject().children()) child->setLocalScale({scale, scale, 1});
}
