#pragma once
// Screen-space UI: routes pointer presses to buttons, and scripted clicks too, through one
// path (Button::click), and draws every canvas on top of the world. A press that goes down on
// a button is taken from the world's touches (Input::touching leaves it out).
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

class Button;
class World;

class UiSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem();

    // Called once per frame, right after input is sampled: the back key, the pointer's presses
    // and releases, then the scripted clicks. A scripted "click NAME" is a finger's tap at
    // the centre of the active object called NAME: a press and a release in this frame, seen
    // in the touch level as well (so the tap counter counts it), landing on whatever is drawn
    // there. A click that finds no such object, or whose press another object took, is said
    // once in the log.
    void handle(const InputSample& input);
    // Clicks the button on the active object named `name` at once, wherever it is drawn;
    // false (and a log line) if none. For tests and tools that name a button directly.
    bool click(const std::string& name);
    // The back key, for the screen on top: the last drawn canvas holding a button. Its
    // clickable cancel button is pressed; without one (a main menu) nothing is, and no screen
    // beneath is reached, so a stray Escape never quits or leaves.
    bool pressBack();
    // The button a press at this point would go to (see Button.h), or none.
    Button* buttonAt(Vec2 point) const;
    // Appends every active canvas, lowest sort order first.
    void draw(DrawList& list);

private:
    // One press or release; returns the button it clicked.
    Button* pointer(const PointerEvent& e);
    void scriptedClick(const std::string& name);

    World& world_;
};

} // namespace eng
