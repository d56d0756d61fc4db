#pragma once
// Every button of a menu screen clicks when pressed. At set-up the component binds a call to
// each Button under its object (after the button's own calls) that plays the AudioSource on
// the scene object named "MenuSounds". That source belongs to the scene rather than to the
// screen, so the click is not cut off when the press replaces the screen, and it plays
// through the mixer's "SFX" group, so the sound switch mutes it like every other effect.
// Without such an object the buttons are silent.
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
