#pragma once
// The menus' calls to the music player, the S_AudioManager on the object tagged "Music"
// that survives scene loads. It is reached by its registered name and its bound methods
// ("StopMusic", "PlayMusic"), the same way a button reaches a method, so the menus need no
// header of it. No player in the scene (a test scene, a build without music) is not an
// error worth stopping a menu for: the call logs once and does nothing.
namespace eng {
class Engine;
}

namespace MenuMusic {

// Calls `method` on the music player; false when there is none to call.
bool call(eng::Engine& engine, const char* method);

} // namespace MenuMusic
