#pragma once
// The main menu, the first screen of the "Menu" scene and the one every run returns to.
//
// Set-up (before its first frame, each time a menu screen is created): reloads the save when
// there is one, stops the music, applies both audio settings, shows the balance and the
// current mode's best score with its hat, and dresses "Player_png" in the selected skin. The
// buttons start a run (PlayClicked), toggle pro mode (ProModeClicked; the button's picture is
// the state) and open More (MoreClicked). Only the pro toggle and play change the registry
// here, and neither saves: promod is never saved, and the run count reaches the file with the
// run's end.
#include "engine/core/Component.h"
#include "engine/data/Sprite.h"

namespace eng {
class AudioMixer;
class Button;
class Text;
struct Template;
} // namespace eng

class S_UI_Menu : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void start() override;

    void PlayClicked();
    void ProModeClicked();
    void MoreClicked();
    // Resolves the selected skin into the registry and onto the picture.
    void RefreshSkin();

    eng::ObjectRef UI_ref;
    const eng::Template* UI_More_ref = nullptr;
    eng::Ref<eng::Text> totalCoinsCounter;
    eng::Ref<eng::Text> bestScoreText;
    eng::ObjectRef playerImage;
    const eng::Sprite* Hat1 = nullptr;
    const eng::Sprite* Hat2 = nullptr;
    eng::Ref<eng::Button> ProModeButton;
    const eng::Sprite* No_Skull_Image = nullptr;
    const eng::Sprite* Skull_Image = nullptr;
    eng::AudioMixer* masterMixer = nullptr;

private:
    // The button picture, best score and hat of one mode; set-up and the toggle share it.
    void showMode(bool pro);

    eng::ObjectRef Hat_ref;
};
