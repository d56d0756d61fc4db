#pragma once
// Starting the game: the "Boot" scene holds what lives for the whole process (the music
// player, tagged "Music"; its components keep their objects across scene loads from their
// awake on). It is loaded once, then the first scene replaces it.
#include <string>

namespace eng {
class Engine;
}

// Loads "Boot", then `firstScene`, at once. Returns an empty string, or what failed.
std::string bootGame(eng::Engine& engine, const std::string& firstScene);
