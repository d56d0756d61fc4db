#pragma once
// Everything the game adds to an engine before its first scene: its component types and the
// skin sprites that the first run wears. The save module is not bound here: a session binds
// it to its own data directory (SaveSystem::Bind), and an engine that only checks or proves
// rooms has no save.
namespace eng {
class Engine;
}

void registerGameTypes(eng::Engine& engine);
// Resolves the selected skin's sprites into the registry, as the menu does before a run, for
// a process that starts straight in a mode scene.
void resolveStartingSkin(eng::Engine& engine);
