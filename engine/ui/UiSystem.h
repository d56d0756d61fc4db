#pragma once
// Screen-space UI: routes pointer presses to buttons, and scripted clicks too, through one
// path (Button::click), and draws every canvas on top of the world.
#include <string>

#include "engine/core/Input.h"
#include "engine/render/DrawList.h"

namespace eng {

class World;

class UiSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem();

    // Called once per frame, right after input is sampled.
    void handle(const InputSample& input);
    // Clicks the button on the active object named `name`; false (and a log line) if none.
    bool click(const std::string& name);
    // The back key: clicks the clickable cancel button drawn last (the screen on top), if
    // any. With none (a main menu) it does nothing, so a stray Escape never quits or leaves.
    bool pressBack();
    // Appends every active canvas, lowest sort order first.
    void draw(DrawList& list);

private:
    World& world_;
};

} // namespace eng
