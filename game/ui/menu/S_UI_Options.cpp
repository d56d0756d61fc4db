/*
 * Keeps three things in step for each audio switch: the button's picture, the registry's flag and
 * the mixer. Start copies the flags to the pictures; a press then goes the other way, from picture
 * to flag to save file, and last to the mixer.
 */
#include "game/ui/menu/S_UI_Options.h"

#include "engine/Engine.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/state/S_Instance.h"
#include "game/services/LinkOpener.h"
#include "game/ui/menu/MenuScreen.h"

namespace {
void setPicture(const eng::Ref<eng::Button>& button, const eng::Sprite* sprite) {
    if (button && button->image()) button->image()->setSprite(sprite);
}
} // namespace

void S_UI_Options::describe(eng::Fields& f) {
    f("UI_ref", UI_ref);
    f("UI_More_ref", UI_More_ref);
    f("ButtonMusic_ref", ButtonMusic_ref);
    f("ButtonSounds_ref", ButtonSounds_ref);
    f("MusicOn", MusicOn);
    f("MusicOff", MusicOff);
    f("SoundsOn", SoundsOn);
    f("SoundsOff", SoundsOff);
    f("masterMixer", masterMixer);
    f.method("BackClicked", &S_UI_Options::BackClicked);
    f.method("MusicClicked", &S_UI_Options::MusicClicked);
    f.method("SoundsClicked", &S_UI_Options::SoundsClicked);
    f.method("UpdateMusic", &S_UI_Options::UpdateMusic);
    f.method("UpdateSounds", &S_UI_Options::UpdateSounds);
    f.method("FendraClicked", &S_UI_Options::FendraClicked);
    f.method("DabroskClicked", &S_UI_Options::DabroskClicked);
}

void S_UI_Options::start() {
    // The picture has to match the flag from the start, because the next press reads the picture
    // and not the flag.
    setPicture(ButtonMusic_ref, S_Instance::musicOff ? MusicOff : MusicOn);
    setPicture(ButtonSounds_ref, S_Instance::soundsOff ? SoundsOff : SoundsOn);
}

// The flags are stored as "off", so the old "on" state is exactly the new flag. With MusicOn
// showing, wasOn is true, the picture becomes MusicOff and musicOff becomes true; the next press
// finds MusicOff and reverses both.
void S_UI_Options::flip(eng::Ref<eng::Button>& button, const eng::Sprite* on, const eng::Sprite* off, bool& settingOff) {
    const bool wasOn = button && button->image() && button->image()->sprite() == on;
    setPicture(button, wasOn ? off : on);
    settingOff = wasOn;
    S_Instance::Save();
}

void S_UI_Options::MusicClicked() {
    // The flag must be written first: applyMusic receives only the mixer, not the new setting.
    flip(ButtonMusic_ref, MusicOn, MusicOff, S_Instance::musicOff);
    UpdateMusic();
}

void S_UI_Options::SoundsClicked() {
    flip(ButtonSounds_ref, SoundsOn, SoundsOff, S_Instance::soundsOff);
    UpdateSounds();
}

void S_UI_Options::UpdateMusic() { MenuScreen::applyMusic(masterMixer); }
void S_UI_Options::UpdateSounds() { MenuScreen::applySounds(masterMixer); }
void S_UI_Options::BackClicked() { MenuScreen::replace(*this, UI_More_ref, UI_ref); }
void S_UI_Options::FendraClicked() { openSettingsLink(engine(), "linkStudioChannel"); }
void S_UI_Options::DabroskClicked() { openSettingsLink(engine(), "linkCreditChannel"); }
