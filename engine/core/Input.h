#pragma once
// Input as the game sees it, sampled once per frame: touches as a level (is the screen touched
// now) and its edges (did a press begin or end this frame); the window's focus and its edges;
// the back key (Escape, a phone's back button) as presses in this frame.
#include "engine/platform/Backend.h"

namespace eng {

class Input {
public:
    int touchCount() const { return touchCount_; }
    bool mouseButton() const { return mouseLeft_; }
    // At least one finger on the screen or the left mouse button held.
    bool touching() const { return touchCount_ > 0 || mouseLeft_; }
    bool touchDown() const { return touching() && !wasTouching_; }
    bool touchUp() const { return !touching() && wasTouching_; }

    bool focused() const { return focused_; }
    bool focusLost() const { return !focused_ && wasFocused_; }
    bool focusGained() const { return focused_ && !wasFocused_; }
    bool backPressed() const { return backPresses_ > 0; }

    void sample(const InputSample& s) {
        wasTouching_ = touching();
        touchCount_ = s.touchCount;
        mouseLeft_ = s.mouseLeft;
        wasFocused_ = focused_;
        focused_ = s.focused;
        backPresses_ = s.backPresses;
    }

private:
    int touchCount_ = 0;
    bool mouseLeft_ = false;
    bool wasTouching_ = false;
    bool focused_ = true;
    bool wasFocused_ = true;
    int backPresses_ = 0;
};

} // namespace eng
