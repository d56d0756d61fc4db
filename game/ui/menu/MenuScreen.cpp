/*
 * Shared steps of the menu screens: swapping one screen for another, turning the two sound
 * switches into mixer levels, and writing numbers to labels that may be unset.
 */
#include "game/ui/menu/MenuScreen.h"

#include "engine/data/AudioMixer.h"
#include "engine/Engine.h"
#include "engine/data/Resources.h"
#include "engine/ui/Text.h"
#include "game/state/S_Instance.h"

namespace MenuScreen {

eng::GameObject* replace(eng::Component& from, const eng::Template* target, eng::ObjectRef& screen) {
    if (!target) {
        from.log().warning("menu: \"" + from.gameObject().name() + "\" has no screen to go to; staying here");
        return nullptr;
    }
    // The new screen is created before the old one is destroyed, so a failed instantiate still
    // leaves a screen to use.
    eng::GameObject* next = from.engine().instantiate(*target, {0, 0, 0}, 0);
    if (!next) return nullptr;  // the engine has logged why; the current screen stays
    from.engine().destroy(screen);
    return next;
}

void applyMusic(eng::AudioMixer* mixer) {
    if (mixer) mixer->setFloat("MusicVol", S_Instance::musicOff ? kMusicOffDb : kMusicOnDb);
}

// Sounds switched on sit at -20 dB, not at 0 dB like the music.
void applySounds(eng::AudioMixer* mixer) {
    if (mixer) mixer->setFloat("SFXVol", S_Instance::soundsOff ? kSoundsOffDb : kSoundsOnDb);
}

void show(const eng::Ref<eng::Text>& label, int value) {
    if (label) label->setText(std::to_string(value));
}

} // namespace MenuScreen
