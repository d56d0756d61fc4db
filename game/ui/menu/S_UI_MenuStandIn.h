#pragma once
// A plain "Menu" screen that stands in for the main menu until it is built: a title, the coin
// balance, the best score of the current mode and a play button.
//
// Set-up (start), as the main menu's: loads the save file when there is one (a damaged one
// is kept aside and the registry's values stay), stops the music, applies the sound and music
// switches to the mixer ("MusicVol" 0 or -100 dB, "SFXVol" -20 or -100 dB) and fills the
// labels. Play resets the run (adWatched false, coinPrice 50, Coins and Score 0, PlayerSpeed
// 10, StockedTimeScale 1.0, or 1.5 in pro mode), counts it in numParties, starts a music
// track and loads "Scene_N". Nothing here saves.
#include "engine/core/Component.h"

namespace eng {
class AudioMixer;
class Text;
}

class S_UI_MenuStandIn : public eng::Component {
public:
    void describe(eng::Fields& f) override;
    void start() override;
    void PlayClicked();

    eng::AudioMixer* Mixer = nullptr;
    eng::Ref<eng::Text> CoinsText;
    eng::Ref<eng::Text> BestScoreText;
};
