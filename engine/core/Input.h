#pragma once
// Input as the game sees it, sampled once per frame: touches as a level (is the screen touched
// now) and its edges (did a press begin or end this frame); the window's focus and its edges;
// the back key (Escape, a phone's back button) as presses in this frame.
//
// A press that went down on a button belongs to the UI (UiSystem takes it): it is no touch of
// the game's world, so touching() leaves it out, in the frame it went down and for as long as
// it is held, until the screen is let go entirely. screenPressed() counts every press.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// A press or release of the pointer (finger or left mouse button) at a point, in
// reference pixels (see DrawList.h). The UI uses these to find the button under it.
struct PointerEvent {
    enum class Kind { Down, Up };
    Kind kind = Kind::Down;
    Vec2 position;
};

// What the backend saw since the previous frame.
struct InputSample {
    int touchCount = 0;       // fingers on the screen now (the space bar counts as one)
    bool mouseLeft = false;   // left mouse button held now
    std::vector<PointerEvent> pointer;   // in the order they happened
    std::vector<std::string> clicks;     // scripted "click NAME" for this frame
    bool quit = false;        // the window was closed
    // The window has the player's attention: it has focus and is not minimised (on a phone,
    // the app is in the foreground).
    bool focused = true;
    // Presses of the back key since the previous frame: Escape, or a phone's back button.
    int backPresses = 0;
};

class Input {
public:
    int touchCount() const { return touchCount_; }
    // At least one finger on the screen or the left mouse button held, buttons' presses included.
    bool screenPressed() const { return touchCount_ > 0 || mouseLeft_; }
    // The screen is pressed, and not by a press a button took.
    bool touching() const { return screenPressed() && !uiHolds_; }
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
        if (!screenPressed()) uiHolds_ = false;
    }

    // UiSystem, after sampling: the press that went down this frame landed on a button.
    void takePress() { uiHolds_ = true; }
    // UiSystem, after sampling: a scripted click, pressed and released within this frame.
    void addTap() { touchCount_ = touchCount_ > 0 ? touchCount_ : 1; }

private:
    int touchCount_ = 0;
    bool mouseLeft_ = false;
    bool wasTouching_ = false;
    bool focused_ = true;
    bool wasFocused_ = true;
    int backPresses_ = 0;
    bool uiHolds_ = false;
};

} // namespace eng
