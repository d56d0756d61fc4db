#pragma once
// The Options screen: the music and sound-effect switches and two credit links.
//
// Set-up shows each switch's picture from the registry and leaves the mixer alone (the main
// menu has applied both settings). A press decides from the switch's picture, flips the
// setting, saves, and applies it to the mixer, so a setting survives the menu's reload and
// the end of the process.
#include "engine/core/Component.h"
#include "engine/data/Sprite.h"

namespace eng {
class AudioMixer;
class Button;
struct Template;
} // namespace eng

class S_UI_Options : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void start() override;

    void BackClicked();
    void MusicClicked();
    void SoundsClicked();
    void UpdateMusic();
    void UpdateSounds();
    void FendraClicked();
    void DabroskClicked();

    eng::ObjectRef UI_ref;
    const eng::Template* UI_More_ref = nullptr;
    eng::Ref<eng::Button> ButtonMusic_ref;
    eng::Ref<eng::Button> ButtonSounds_ref;
    const eng::Sprite* MusicOn = nullptr;
    const eng::Sprite* MusicOff = nullptr;
    const eng::Sprite* SoundsOn = nullptr;
    const eng::Sprite* SoundsOff = nullptr;
    eng::AudioMixer* masterMixer = nullptr;

private:
    // One switch press: picture says on → off (and the reverse), then save and apply.
    void flip(eng::Ref<eng::Button>& button, const eng::Sprite* on, const eng::Sprite* off, bool& settingOff);
};
