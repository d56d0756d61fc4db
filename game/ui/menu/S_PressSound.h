#pragma once
// Every button of a screen clicks when pressed: the menus, the heads-up display, the pause
// menu, the revive screens, the video overlay and the leaderboards. At set-up the component
// binds a call to each Button under its object (after the button's own calls) that plays the
// AudioSource on the object named "PressSound", which the boot scene keeps for the whole
// process: the click is not cut off when the press replaces the screen or loads another
// scene, and it plays through the mixer's "SFX" group, so the sound switch mutes it like
// every other effect. Without such an object the buttons are silent.
#include "engine/core/Component.h"

namespace eng {
class AudioSource;
}

class S_PressSound : public eng::Component {
public:
    void start() override;

private:
    void bind(eng::GameObject& object);
    eng::Ref<eng::AudioSource> source_;
};
