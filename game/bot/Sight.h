#pragma once
// What the look-ahead bot sees around the character: the shapes of the physics world inside an
// area, as axis-aligned boxes with what touching them does. Read between frames (the bot asks
// before the frame's input is used), so the world is not stepping. A turned shape is seen as
// the box around it, which errs towards caution.
#include <vector>

namespace eng {
class Engine;
class GameObject;
} // namespace eng

struct SeenBox {
    enum class Kind {
        Solid,     // ground, stone: stand on it, die running into its side
        Barrel,    // solid like stone, until a touch within reach blows it away
        Deadly,    // kills on any touch
        Platform,  // one-way: landed on from above, passed through from below and the sides
        Cube,      // a switch cube: solid or passable, and every new press swaps it
        Vent,      // a vent's updraft: passed through, it lifts the normal-mode runner
    };
    Kind kind = Kind::Solid;
    float left = 0, right = 0, bottom = 0, top = 0;
    bool solidNow = true;  // a cube's state now; the other kinds are always solid
};

// The boxes of every shape that overlaps the area, except the character's own. A merged ground
// run is one box. Switch cubes are seen through their trigger, which is there in both states;
// vents are seen by their trigger; triggers of any other kind (coins, zones, portals) are not.
std::vector<SeenBox> seeArea(eng::Engine& engine, const eng::GameObject& character, float left, float right,
                             float bottom, float top);
