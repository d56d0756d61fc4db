#pragma once
// Touch input as the game sees it: sampled once per frame, a level (is the screen touched now)
// and its edges (did a press begin or end this frame).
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

    // Edges of this frame only: the window lost the focus; the back key (Escape) was pressed.
    bool focusLost() const { return focusLost_; }
    bool backPressed() const { return back_; }

    void sample(const InputSample& s) {
        wasTouching_ = touching();
        focusLost_ = s.focusLost;
        back_ = s.back;
        touchCount_ = s.touchCount;
        mouseLeft_ = s.mouseLeft;
    }

private:
    int touchCount_ = 0;
    bool mouseLeft_ = false;
    bool wasTouching_ = false;
    bool focusLost_ = false;
    bool back_ = false;
};

} // namespace eng
