#pragma once
// A line at the bottom of the window, over every scene, while this session saves nothing
// (SaveSystem::refusal()): the player sees that progress is not being kept, and why, before
// playing a run that would be lost.
#include <string>

namespace eng {
class Engine;
}

// Creates the notice; it lives for the rest of the process.
void showSaveRefusal(eng::Engine& engine, const std::string& why);
