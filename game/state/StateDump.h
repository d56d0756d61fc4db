#pragma once
// The --dump-state report: every registry field by its name, the active scene, the frame
// count, and the character's position and velocity when there is one. Same run, same bytes.
#include <string>

namespace eng {
class Engine;
}

std::string dumpState(eng::Engine& engine);
