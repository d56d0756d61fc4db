#pragma once
// Plays an animation controller (see AnimationController.h for the file format) on its object
// and the children its tracks name. It begins in the controller's default state; every
// update() advances the state's time by the frame time (scaled, or unscaled with
// "unscaledTime", so a menu can animate while the game is paused) and sets every track's
// property to its value at that time. A state that ends moves on as its file says.
//
// Data: "controller" (the controller's name; a missing or broken controller stops the load
// with a message naming the state and the track), "unscaledTime" (default false).
//
// Track targets are looked up by path under this object the first time they are needed; a
// missing target, or a colour track on a target without a SpriteRenderer, Image or Text, is
// logged once and that track does nothing.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Graphic.h"

namespace eng {

class Animator : public Component {
public:
    void describe(Fields& f) override;
    void update() override;

    // Switches to the trigger's state, from its start, at once (the pose of its first moment
    // is set now). An unknown trigger logs a warning naming this object and the trigger and
    // changes nothing.
    void setTrigger(const std::string& name);
    // The state playing now ("" without a controller) and the seconds spent in it; a state
    // that holds its last pose stays at its duration.
    const std::string& currentState() const;
    float stateTime() const { return time_; }

    // Replaces the controller and starts over in its default state.
    void setController(AnimationController controller);
    const AnimationController& controller() const { return controller_; }
    bool unscaledTime() const { return unscaledTime_; }
    void setUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

private:
    struct Binding {
        ObjectRef object;
        Ref<Graphic> graphic;  // colour tracks only
    };

    void bind();
    void enter(int state, float time);
    void apply(int state, float time);

    AnimationController controller_;
    bool unscaledTime_ = false;
    int state_ = -1;  // -1: not begun; the default state then
    float time_ = 0;
    bool bound_ = false;
    std::vector<std::vector<Binding>> bindings_;  // per state, per track
};

} // namespace eng
