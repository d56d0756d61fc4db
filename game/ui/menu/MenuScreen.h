#pragma once
// What every menu screen does the same way.
//
// Screen replacement: the target template is instantiated at the world origin with no
// rotation, then the current screen's root goes at the end of the frame. The new screen's
// set-up runs before the next frame's updates, once the old one is gone, so two screens never
// answer a press together. A missing target (a template field left empty) keeps the current
// screen and logs, rather than leaving the player on an empty scene.
//
// The two audio settings, as the mixer's "MusicVol" and "SFXVol" carry them.
#include <string>

#include "engine/core/Handle.h"

namespace eng {
class AudioMixer;
class Component;
struct Template;
class Text;
} // namespace eng

namespace MenuScreen {

inline constexpr float kMusicOnDb = 0, kMusicOffDb = -100;
inline constexpr float kSoundsOnDb = -20, kSoundsOffDb = -100;

// Returns the new screen's root, or null when nothing changed.
eng::GameObject* replace(eng::Component& from, const eng::Template* target, eng::ObjectRef& screen);

// "MusicVol" from musicOff and "SFXVol" from soundsOff; a missing mixer is skipped.
void applyMusic(eng::AudioMixer* mixer);
void applySounds(eng::AudioMixer* mixer);

// Plain decimal text of a 32-bit value, as every number on the menus is shown.
void show(const eng::Ref<eng::Text>& label, int value);

} // namespace MenuScreen
