#pragma once
// Everything the game adds to an engine before its first scene: its component types and the
// skin sprites that the first run wears.
namespace eng {
class Engine;
}

void registerGameTypes(eng::Engine& engine);
// Resolves skin 0's normal-mode sprites into the registry, as the menu does before a run.
void resolveStartingSkin(eng::Engine& engine);
