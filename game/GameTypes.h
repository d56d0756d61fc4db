#pragma once
// Everything the game adds to an engine before its first scene: its component types and the
// skin sprites that the first run wears.
namespace eng {
class Engine;
}

void registerGameTypes(eng::Engine& engine);
// Resolves the selected skin's sprites into the registry, as the menu does before a run, for
// a process that starts straight in a mode scene.
void resolveStartingSkin(eng::Engine& engine);
